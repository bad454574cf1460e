// The own-highlighting editor and the relative form of the paths it stores.
#include "settings/uOwnHighlighting.h"

#include "editor/SrcEdit.h"
#include "platform/highlighters/SrcGeneralHighlighter.h"
#include "services/hvMultiLanguage.h"
#include "services/widgets/hvSaveDialog.h"
#include "services/FileHelpers.h"
#include "services/uPaths.h"
#include "settings/uOptionsLineList.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

QString PathRelativeToProgramDir(const QString &path) {
  if (path.isEmpty())
    return path;
  const QString file = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
  const QString dir = QDir::cleanPath(ProgramDir());
  if (file.startsWith(dir + QLatin1Char('/')))
    return file.mid(dir.size() + 1);
  return path;
}

namespace {

QLabel *NewLabel(QWidget *parent, const char *name, const QString &text) {
  auto *label = new QLabel(text, parent);
  label->setObjectName(QLatin1String(name));
  return label;
}

TSrcEdit *NewEditor(QWidget *parent, const char *name) {
  auto *edit = new TSrcEdit(parent);
  edit->setObjectName(QLatin1String(name));
  return edit;
}

QPushButton *NewButton(QWidget *parent, const char *name, const QString &caption) {
  auto *button = new QPushButton(caption, parent);
  button->setObjectName(QLatin1String(name));
  return button;
}

// The editor's lines; a text ending in a line break has no extra empty line.
QStringList EditorLines(const TSrcEdit *edit) {
  // The text "a\r\nb\r\n" splits into "a\r", "b\r" and an empty string. The loop strips the
  // carriage returns and the last entry is dropped, which leaves "a" and "b".
  QStringList lines = edit->Text().split(QLatin1Char('\n'));
  for (QString &line : lines)
    if (line.endsWith(QLatin1Char('\r')))
      line.chop(1);
  // At most one empty entry goes, so a blank line typed at the end of "a\n\n" survives as a
  // second, empty line. An empty editor splits into one empty string and so gives an empty list.
  if (!lines.isEmpty() && lines.last().isEmpty())
    lines.removeLast();
  return lines;
}

}  // namespace

// Builds the controls with no file loaded and FDefinitionFile empty. A caller that wants to start
// with a file has to call both SetDefinitionFile and LoadFromFile, since the first stores only the
// path and the second fills only the controls.
TformOwnHighlighting::TformOwnHighlighting(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("formOwnHighlighting"));
  setWindowTitle(QStringLiteral("Eigenes Highlighting"));
  auto *layout = new QVBoxLayout(this);
  pageControl = new QTabWidget(this);
  pageControl->setObjectName(QStringLiteral("pageControl"));
  layout->addWidget(pageControl);

  tabGeneral = new QWidget(pageControl);
  tabGeneral->setObjectName(QStringLiteral("tabGeneral"));
  auto *general = new QVBoxLayout(tabGeneral);
  labelName = NewLabel(tabGeneral, "labelName", QStringLiteral("Name des Highlighters:"));
  editName = new QLineEdit(tabGeneral);
  editName->setObjectName(QStringLiteral("editName"));
  groupBoxStrings = new QGroupBox(QStringLiteral("Strings"), tabGeneral);
  groupBoxStrings->setObjectName(QStringLiteral("groupBoxStrings"));
  auto *strings = new QVBoxLayout(groupBoxStrings);
  radioButtonStringSingle = new QRadioButton(QStringLiteral("Einfache Anführungszeichen"), groupBoxStrings);
  radioButtonStringSingle->setObjectName(QStringLiteral("radioButtonStringSingle"));
  radioButtonStringDouble = new QRadioButton(QStringLiteral("Doppelte Anführungszeichen"), groupBoxStrings);
  radioButtonStringDouble->setObjectName(QStringLiteral("radioButtonStringDouble"));
  strings->addWidget(radioButtonStringSingle);
  strings->addWidget(radioButtonStringDouble);
  groupBoxComments = new QGroupBox(QStringLiteral("Kommentar-Stil"), tabGeneral);
  groupBoxComments->setObjectName(QStringLiteral("groupBoxComments"));
  auto *comments = new QVBoxLayout(groupBoxComments);
  // These are the addresses of the members, so the loop below can create each box and store it in
  // its member. The order A to F must match the captions, CommentBox() and the indexes of
  // TSrcOwnHighlighting::Comments: index 2 is checkBoxCommentsC, is labelled "// comment" and is
  // read from and written to Comments[2].
  QCheckBox **boxes[6] = {&checkBoxCommentsA, &checkBoxCommentsB, &checkBoxCommentsC,
                          &checkBoxCommentsD, &checkBoxCommentsE, &checkBoxCommentsF};
  const char *const captions[6] = {"{ comment }", "/* comment */", "// comment", "(* comment *)", "# comment",
                                   "; comment"};
  for (int i = 0; i < 6; ++i) {
    *boxes[i] = new QCheckBox(QLatin1String(captions[i]), groupBoxComments);
    (*boxes[i])->setObjectName(QStringLiteral("checkBoxComments") + QChar(u'A' + i));
    comments->addWidget(*boxes[i]);
  }
  general->addWidget(labelName);
  general->addWidget(editName);
  general->addWidget(groupBoxStrings);
  general->addWidget(groupBoxComments);
  general->addStretch();
  pageControl->addTab(tabGeneral, QStringLiteral("Allgemein"));

  tabWords = new QWidget(pageControl);
  tabWords->setObjectName(QStringLiteral("tabWords"));
  auto *words = new QGridLayout(tabWords);
  labelWords1 = NewLabel(tabWords, "labelWords1", QStringLiteral("Reserved Words"));
  labelWords2 = NewLabel(tabWords, "labelWords2", QStringLiteral("Key Words 1"));
  labelWords3 = NewLabel(tabWords, "labelWords3", QStringLiteral("Key Words 2"));
  labelWords4 = NewLabel(tabWords, "labelWords4", QStringLiteral("Key Words 3"));
  srcEdit1 = NewEditor(tabWords, "srcEdit1");
  srcEdit2 = NewEditor(tabWords, "srcEdit2");
  srcEdit3 = NewEditor(tabWords, "srcEdit3");
  srcEdit4 = NewEditor(tabWords, "srcEdit4");
  words->addWidget(labelWords1, 0, 0);
  words->addWidget(labelWords2, 0, 1);
  words->addWidget(srcEdit1, 1, 0);
  words->addWidget(srcEdit2, 1, 1);
  words->addWidget(labelWords3, 2, 0);
  words->addWidget(labelWords4, 2, 1);
  words->addWidget(srcEdit3, 3, 0);
  words->addWidget(srcEdit4, 3, 1);
  pageControl->addTab(tabWords, QStringLiteral("Wörter"));

  tabPreview = new QWidget(pageControl);
  tabPreview->setObjectName(QStringLiteral("tabPreview"));
  auto *preview = new QVBoxLayout(tabPreview);
  srcEditPreview = NewEditor(tabPreview, "srcEditPreview");
  preview->addWidget(srcEditPreview);
  pageControl->addTab(tabPreview, QStringLiteral("Vorschau-Text"));

  groupBoxActive = new QGroupBox(QStringLiteral("Aktives Highlighting"), this);
  groupBoxActive->setObjectName(QStringLiteral("groupBoxActive"));
  auto *active = new QGridLayout(groupBoxActive);
  active->addWidget(NewLabel(groupBoxActive, "labelFilename", QStringLiteral("Aktives eigenes Highlighting")), 0, 0);
  editFilename = new QLineEdit(groupBoxActive);
  editFilename->setObjectName(QStringLiteral("editFilename"));
  // Read-only because the path changes only through loading, saving or clearing; typing here would
  // not change FDefinitionFile.
  editFilename->setReadOnly(true);
  buttonDir = NewButton(groupBoxActive, "buttonDir", QStringLiteral("..."));
  active->addWidget(editFilename, 1, 0);
  active->addWidget(buttonDir, 1, 1);
  layout->addWidget(groupBoxActive);

  auto *buttons = new QHBoxLayout;
  buttonNew = NewButton(this, "buttonNew", QStringLiteral("&Neu"));
  buttonSave = NewButton(this, "buttonSave", QStringLiteral("&Speichern"));
  buttonOk = NewButton(this, "buttonOk", QStringLiteral("&OK"));
  buttonCancel = NewButton(this, "buttonCancel", QStringLiteral("&Abbrechen"));
  buttons->addWidget(buttonNew);
  buttons->addWidget(buttonSave);
  buttons->addStretch();
  buttons->addWidget(buttonOk);
  buttons->addWidget(buttonCancel);
  layout->addLayout(buttons);
  // As the default button, OK also answers the Enter key pressed in a line edit.
  buttonOk->setDefault(true);

  multiLanguage = new ThvMultiLanguage(this);
  multiLanguage->setObjectName(QStringLiteral("multiLanguage"));
  multiLanguage->Loaded();
  // Radio buttons start unchecked. The two share a parent and so exclude each other, which means
  // checking one is enough to keep exactly one set from here on.
  radioButtonStringDouble->setChecked(true);

  connect(buttonNew, &QPushButton::clicked, this, &TformOwnHighlighting::buttonNewClick);
  connect(buttonSave, &QPushButton::clicked, this, &TformOwnHighlighting::buttonSaveClick);
  connect(buttonDir, &QPushButton::clicked, this, &TformOwnHighlighting::buttonLoadHighlightingClick);
  connect(buttonOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// The index runs from 0 to 5 and is not checked here; the loops that clear, load and read the
// boxes all stay within that range.
QCheckBox *TformOwnHighlighting::CommentBox(int index) const {
  QCheckBox *const boxes[6] = {checkBoxCommentsA, checkBoxCommentsB, checkBoxCommentsC,
                               checkBoxCommentsD, checkBoxCommentsE, checkBoxCommentsF};
  return boxes[index];
}

// Shared by loading and saving. A stored path such as hl/a.txt is expanded first, so the dialog is
// preset with the name a.txt and the absolute folder that holds it; without an active file both
// stay empty. A true result guarantees at least one entry in Files, which is why the callers can
// take first() without a test.
bool TformOwnHighlighting::ExecuteFileDialog(ThvOpenDialog &dialog) {
  const QString active = ExpandPathFromProgramDir(FDefinitionFile);
  dialog.FileName = FDefinitionFile.isEmpty() ? QString() : QFileInfo(active).fileName();
  dialog.InitialDir = FDefinitionFile.isEmpty() ? QString() : QFileInfo(active).absolutePath();
  dialog.Filter = multiLanguage->GetString(QStringLiteral("FilterString_All"), QStringLiteral("Alle Dateien")) +
                  QStringLiteral("|*.*");
  return dialog.Execute(this) && !dialog.Files.isEmpty();
}

// Besides the button, LoadFromFile uses this as its failure path, so a failed load also forgets
// the active file, even one set just before through SetDefinitionFile.
void TformOwnHighlighting::buttonNewClick() {
  FDefinitionFile.clear();
  editName->clear();
  for (int i = 0; i < 6; ++i)
    CommentBox(i)->setChecked(false);
  // Without this, the option lines of the file loaded before would end up in the next definition
  // that is saved.
  FOptionLines.clear();
  for (TSrcEdit *edit : {srcEdit1, srcEdit2, srcEdit3, srcEdit4, srcEditPreview})
    edit->ClearAll();
  editFilename->clear();
  radioButtonStringDouble->setChecked(true);
}

// On success FDefinitionFile is left alone, so the caller must set it to the same file. Otherwise
// the path shown in editFilename and the one handed back by DefinitionFile() would differ.
void TformOwnHighlighting::LoadFromFile(const QString &fileName) {
  TSrcOwnHighlighting definition;
  // The tests run from left to right, so the file is read only when the name is not blank and
  // names an existing regular file. Reading goes into a local object, and the controls are filled
  // only from a complete result.
  if (fileName.trimmed().isEmpty() || !QFileInfo(fileName).isFile() || !definition.LoadFromFile(fileName)) {
    buttonNewClick();
    return;
  }
  editFilename->setText(QFileInfo(fileName).absoluteFilePath());
  editName->setText(definition.Name);
  TSrcEdit *const lists[4] = {srcEdit1, srcEdit2, srcEdit3, srcEdit4};
  for (int i = 0; i < 4; ++i)
    lists[i]->SetText(definition.Words[i].join(QLatin1Char('\n')));
  // The stored preview ends its last line with a newline, which the editor would show as an extra
  // empty line. One is cut, so "a\nb\n" is shown as "a\nb", and Definition() puts it back.
  QString preview = definition.PreviewText;
  if (preview.endsWith(QLatin1Char('\n')))
    preview.chop(1);
  srcEditPreview->SetText(preview);
  FOptionLines = definition.OptionLines;
  (definition.SingleQuote ? radioButtonStringSingle : radioButtonStringDouble)->setChecked(true);
  for (int i = 0; i < 6; ++i)
    CommentBox(i)->setChecked(definition.Comments[i]);
}

// Reads the controls afresh on each call and changes nothing, so it also reflects edits that were
// never saved. A field added to the definition has to be handled here, in LoadFromFile and in
// buttonNewClick, or it is lost on saving or left over from the previous file.
TSrcOwnHighlighting TformOwnHighlighting::Definition() const {
  TSrcOwnHighlighting definition;
  definition.Name = editName->text();
  TSrcEdit *const lists[4] = {srcEdit1, srcEdit2, srcEdit3, srcEdit4};
  for (int i = 0; i < 4; ++i)
    definition.Words[i] = EditorLines(lists[i]);
  // Each line gets its own newline, so "a\nb" in the editor becomes "a\nb\n", the form
  // LoadFromFile expects. An empty editor gives an empty preview text.
  for (const QString &line : EditorLines(srcEditPreview))
    definition.PreviewText += line + QLatin1Char('\n');
  definition.SingleQuote = radioButtonStringSingle->isChecked();
  for (int i = 0; i < 6; ++i)
    definition.Comments[i] = CommentBox(i)->isChecked();
  definition.OptionLines = FOptionLines;
  return definition;
}

void TformOwnHighlighting::buttonLoadHighlightingClick() {
  ThvOpenDialog dialog(this);
  if (!ExecuteFileDialog(dialog))
    return;
  // The path is set before loading because a failed load clears it again through buttonNewClick.
  // Set afterwards, it would leave an unreadable file active above empty controls.
  FDefinitionFile = PathRelativeToProgramDir(dialog.Files.first());
  // Expanding the stored form makes the load independent of the current working directory.
  LoadFromFile(ExpandPathFromProgramDir(FDefinitionFile));
}

void TformOwnHighlighting::buttonSaveClick() {
  ThvSaveDialog dialog(this);
  if (!ExecuteFileDialog(dialog))
    return;
  const QString file = dialog.Files.first();
  QString error;
  // On failure the error is reported and the method returns with the active file and the controls
  // as they were, so the user can try another place.
  if (!Definition().SaveToFile(file, &error)) {
    ReportSaveError(this, *multiLanguage, file, error);
    return;
  }
  // Only a finished write makes the chosen file the active one. The stored form may be relative,
  // while the line edit shows the absolute path.
  FDefinitionFile = PathRelativeToProgramDir(file);
  editFilename->setText(QFileInfo(file).absoluteFilePath());
}
