// The editor of the user's external programs (data/programs.dat).
#include "settings/uOptionsPrograms.h"

#include "platform/text/LineRecord.h"
#include "platform/text/ProgramFiles.h"
#include "services/widgets/hvDialogButtons.h"
#include "services/hvMultiLanguage.h"
#include "services/hvNamed.h"
#include "services/widgets/hvOpenDialog.h"
#include "services/uExternalPrograms.h"
#include "settings/uOptionsLineList.h"
#include "settings/uSortedEntries.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

// Edits a working copy of the program list, held in FPrograms and kept in step with the list box
// by FEntries. Choosing a row parses its line into the edits and stores the row in FProgramIndex;
// DoProgramsOk joins the edits into a line again and reinserts it. OK takes over the pending
// entry, writes the file if FHost names one, passes the list to FHost.Apply and then closes with
// 1. FPrograms and listBoxPrograms must be initialised before FEntries, which is built from them.
TformOptionsPrograms::TformOptionsPrograms(const QStringList &programs, TOptionsProgramsHost host, QWidget *parent)
    : QDialog(parent),
      // Placed into the group box by the layout below.
      listBoxPrograms(Named(new QListWidget, "listBoxPrograms")),
      FEntries(FPrograms, listBoxPrograms, [](const QString &line) { return ParseExternalProgram(line).Name; }),
      FHost(std::move(host)) {
  setObjectName(QStringLiteral("TformOptionsPrograms"));
  setWindowTitle(QStringLiteral("Programme"));
  resize(520, 400);
  auto *layout = new QVBoxLayout(this);
  groupBox = Named<QGroupBox>(this, "groupBox");
  groupBox->setTitle(QStringLiteral("Eigene Verknüpfungen zu Programmen definieren"));
  auto *grid = new QGridLayout(groupBox);
  const auto label = [this](const char *name, const QString &text) {
    auto *result = Named<QLabel>(groupBox, name);
    result->setText(text);
    return result;
  };
  const auto button = [this](const char *name, const QString &text) {
    auto *result = Named<QPushButton>(groupBox, name);
    result->setText(text);
    // Keeps Enter in an edit from pressing one of these buttons instead of the dialog's default
    // button.
    result->setAutoDefault(false);
    return result;
  };
  labelPrograms = label("labelPrograms", QStringLiteral("Programme welche im Menü unter 'Extras | Programme' angezeigt werden"));
  labelProgramsName = label("labelProgramsName", QStringLiteral("Name:"));
  editProgramsName = Named<QLineEdit>(groupBox, "editProgramsName");
  labelProgramsPath = label("labelProgramsPath", QStringLiteral("Programm-Pfad:"));
  editProgramsPath = Named<QLineEdit>(groupBox, "editProgramsPath");
  buttonProgramsDlgOpen = button("buttonProgramsDlgOpen", QStringLiteral("..."));
  labelProgramsParameters = label("labelProgramsParameters", QStringLiteral("Parameter:"));
  editProgramsParameters = Named<QLineEdit>(groupBox, "editProgramsParameters");
  buttonFilename = button("buttonFilename", QStringLiteral("$filename$"));
  buttonWebname = button("buttonWebname", QStringLiteral("$webname$"));
  // The placeholder buttons take no focus, so the parameters edit keeps its selection.
  buttonFilename->setFocusPolicy(Qt::NoFocus);
  buttonWebname->setFocusPolicy(Qt::NoFocus);
  labelWorkingDirectory = label("labelWorkingDirectory", QStringLiteral("Arbeitsverzeichnis (optional):"));
  editWorkingDirectory = Named<QLineEdit>(groupBox, "editWorkingDirectory");
  buttonWorkingDirectory = button("buttonWorkingDirectory", QStringLiteral("..."));
  buttonProgramsAdd = button("buttonProgramsAdd", QStringLiteral("&Hinzufügen"));
  buttonProgramsDelete = button("buttonProgramsDelete", QStringLiteral("&Löschen"));
  labelProgramsName->setBuddy(editProgramsName);
  labelProgramsPath->setBuddy(editProgramsPath);
  labelProgramsParameters->setBuddy(editProgramsParameters);
  labelWorkingDirectory->setBuddy(editWorkingDirectory);

  grid->addWidget(labelPrograms, 0, 0, 1, 4);
  grid->addWidget(listBoxPrograms, 1, 0, 9, 1);
  grid->addWidget(labelProgramsName, 1, 1, 1, 3);
  grid->addWidget(editProgramsName, 2, 1, 1, 3);
  grid->addWidget(labelProgramsPath, 3, 1, 1, 3);
  grid->addWidget(editProgramsPath, 4, 1, 1, 2);
  grid->addWidget(buttonProgramsDlgOpen, 4, 3);
  grid->addWidget(labelProgramsParameters, 5, 1, 1, 3);
  grid->addWidget(editProgramsParameters, 6, 1, 1, 3);
  grid->addWidget(buttonFilename, 7, 1);
  grid->addWidget(buttonWebname, 7, 2);
  grid->addWidget(labelWorkingDirectory, 8, 1, 1, 3);
  grid->addWidget(editWorkingDirectory, 9, 1, 1, 2);
  grid->addWidget(buttonWorkingDirectory, 9, 3);
  auto *listButtons = new QHBoxLayout;
  listButtons->addWidget(buttonProgramsAdd);
  listButtons->addWidget(buttonProgramsDelete);
  listButtons->addStretch();
  grid->addLayout(listButtons, 10, 0, 1, 4);
  grid->setColumnStretch(0, 1);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(2, 1);
  layout->addWidget(groupBox, 1);
  layout->addLayout(OkCancelRow(this, buttonOk, buttonCancel));
  // The handlers OkCancelRow may have attached to the dialog are removed, because OkChanges must
  // be able to keep it open when the file cannot be written.
  disconnect(buttonOk, &QPushButton::clicked, this, nullptr);
  disconnect(buttonCancel, &QPushButton::clicked, this, nullptr);

  dlgOpen = new ThvOpenDialog(this);
  dlgOpen->setObjectName(QStringLiteral("dlgOpen"));
  // A host without a filter still gets one that shows all files.
  dlgOpen->Filter = FHost.ApplicationsFilter.isEmpty() ? QStringLiteral("Alle Dateien|*") : FHost.ApplicationsFilter;

  multiLanguage = new ThvMultiLanguage(this);
  multiLanguage->setObjectName(QStringLiteral("multiLanguage"));
  multiLanguage->Loaded();

  // Filled before the list's signals are connected below, so a row change during loading does not
  // reach DoProgramsChoose. The editor therefore opens with nothing chosen and its fields
  // disabled.
  FEntries.Load(programs);
  EnableEditing(false);

  // A click on the row that is already current changes no row, so itemClicked is connected besides
  // currentRowChanged. A click on another row can run DoProgramsChoose twice, which just loads the
  // same entry again.
  connect(listBoxPrograms, &QListWidget::itemClicked, this, &TformOptionsPrograms::DoProgramsChoose);
  connect(listBoxPrograms, &QListWidget::currentRowChanged, this, &TformOptionsPrograms::DoProgramsChoose);
  listBoxPrograms->installEventFilter(this);
  // The two placeholder buttons are not watched: they take no focus, so pressing one does not
  // count as leaving the parameters edit.
  for (QWidget *widget : std::initializer_list<QWidget *>{editProgramsName, editProgramsPath, editProgramsParameters,
                                                          editWorkingDirectory, buttonProgramsDlgOpen,
                                                          buttonWorkingDirectory})
    widget->installEventFilter(this);
  connect(buttonProgramsAdd, &QPushButton::clicked, this, &TformOptionsPrograms::DoProgramsAdd);
  connect(buttonProgramsDelete, &QPushButton::clicked, this, &TformOptionsPrograms::DoProgramsDelete);
  connect(buttonProgramsDlgOpen, &QPushButton::clicked, this, &TformOptionsPrograms::DoProgramsOpenDlg);
  connect(buttonWorkingDirectory, &QPushButton::clicked, this, &TformOptionsPrograms::DoProgramsDirectory);
  connect(buttonFilename, &QPushButton::clicked, this, &TformOptionsPrograms::buttonFilenameClick);
  connect(buttonWebname, &QPushButton::clicked, this, &TformOptionsPrograms::buttonWebnameClick);
  connect(buttonOk, &QPushButton::clicked, this, &TformOptionsPrograms::OkChanges);
  connect(buttonCancel, &QPushButton::clicked, this, &TformOptionsPrograms::DeleteChanges);
}

// DoProgramsAdd and DoProgramsOpenDlg share this text; the latter recognises an unnamed entry by
// comparing with it, so both must get the same translation.
QString TformOptionsPrograms::NewProgramName() const {
  return multiLanguage->GetString(QStringLiteral("NewProgram"), QStringLiteral("Neues Programm"));
}

// Switches the controls that act on a chosen entry. Add, OK and Cancel are left alone, as they
// work without one.
void TformOptionsPrograms::EnableEditing(bool enabled) {
  for (QWidget *widget : std::initializer_list<QWidget *>{
           buttonProgramsDelete, buttonProgramsDlgOpen, buttonWorkingDirectory, editProgramsName, editProgramsPath,
           editProgramsParameters, editWorkingDirectory, buttonFilename, buttonWebname})
    widget->setEnabled(enabled);
}

bool TformOptionsPrograms::eventFilter(QObject *watched, QEvent *event) {
  // The base class sees the event just when EntryEditorEvent has not handled it.
  return EntryEditorEvent(
             watched, event, listBoxPrograms, [this] { DoProgramsAdd(); }, [this] { DoProgramsDelete(); },
             [this] { DoProgramsOk(); }) ||
         QDialog::eventFilter(watched, event);
}

void TformOptionsPrograms::DoProgramsChoose() {
  const int index = FEntries.Chosen();
  // Without a chosen row the edits and FProgramIndex keep their values.
  if (index < 0)
    return;
  EnableEditing(true);
  FProgramIndex = index;
  const TExternalProgram entry = ParseExternalProgram(FPrograms[index]);
  editProgramsName->setText(entry.Name);
  editProgramsPath->setText(entry.Program);
  editProgramsParameters->setText(entry.Parameters);
  editWorkingDirectory->setText(entry.Folder);
}

void TformOptionsPrograms::DoProgramsAdd() {
  // Three separators make four fields: the name, then an empty program path, parameters and
  // working directory.
  FEntries.Insert(NewProgramName() + kRecordSeparator + kRecordSeparator + kRecordSeparator);
  DoProgramsChoose();
}

// Replaces the chosen record with the contents of the edits. It runs through the event filter's
// callback and again from OkChanges, so it must tolerate being called with no entry chosen or with
// nothing changed.
void TformOptionsPrograms::DoProgramsOk() {
  if (FProgramIndex < 0 || FProgramIndex >= FPrograms.size())
    return;
  QString name = editProgramsName->text();
  // A blank name would leave an empty row in the list, so the program's file name without its last
  // suffix stands in: "tools/my.editor.exe" gives "my.editor". If the path is empty too, the name
  // ends up empty.
  if (name.trimmed().isEmpty())
    name = QFileInfo(editProgramsPath->text()).completeBaseName();
  // The field order has to match what ParseExternalProgram reads: name, program, parameters,
  // folder. Joining comes before RemoveAt, because a row change caused by the removal can
  // overwrite the edits.
  const QString line = QStringList{name, editProgramsPath->text(), editProgramsParameters->text(),
                                   editWorkingDirectory->text()}
                           .join(kRecordSeparator);
  // Removed and inserted rather than replaced in place, since a new name can change the sort
  // position. DoProgramsChoose then updates FProgramIndex to where the record went.
  FEntries.RemoveAt(FProgramIndex);
  FEntries.Insert(line);
  DoProgramsChoose();
}

void TformOptionsPrograms::DoProgramsOpenDlg() {
  const QFileInfo current(editProgramsPath->text());
  // The dialog starts in the folder of the present program, with its file name filled in; a
  // relative path is resolved against the current directory.
  dlgOpen->InitialDir = editProgramsPath->text().isEmpty() ? QString() : current.absolutePath();
  dlgOpen->FileName = current.fileName();
  dlgOpen->FilterIndex = 1;
  // The callback is optional and is asked at each opening, so folders added in the meantime show
  // up.
  dlgOpen->Folders = FHost.FavoriteFolders ? FHost.FavoriteFolders() : QStringList();
  if (!dlgOpen->Execute(this) || dlgOpen->Files.isEmpty())
    return;
  const QString chosen = dlgOpen->Files.first();
  editProgramsPath->setText(chosen);
  const QString name = editProgramsName->text();
  // A name the user typed is kept. With "tools/editor.exe" chosen, an empty name or the untouched
  // caption for new entries becomes "editor", while "My tool" stays.
  if (name.trimmed().isEmpty() || name == NewProgramName())
    editProgramsName->setText(QFileInfo(chosen).completeBaseName());
}

void TformOptionsPrograms::DoProgramsDirectory() {
  const QString folder = ChooseEntryFolder(this, *multiLanguage, editWorkingDirectory->text());
  // An empty result leaves the edit unchanged. A chosen folder goes into the edit alone;
  // DoProgramsOk brings it into FPrograms.
  if (!folder.isEmpty())
    editWorkingDirectory->setText(folder);
}

void TformOptionsPrograms::DoProgramsDelete() {
  if (!FEntries.DeleteCurrent())
    return;
  EnableEditing(false);
  editProgramsPath->clear();
  editProgramsParameters->clear();
  // Cleared before the next choice, so that DoProgramsOk cannot write the edits over the entry
  // that moved into the deleted one's place.
  FProgramIndex = -1;
  // The first remaining entry is loaded and editing enabled again; with an empty list the fields
  // stay disabled.
  if (FEntries.ChooseFirst())
    DoProgramsChoose();
}

void TformOptionsPrograms::InsertPlaceholder(const QString &placeholder) {
  // Inserts at the cursor and replaces a selection: "-o X" with X selected becomes "-o
  // $filename$". The focus goes to the edit afterwards so that typing can continue there.
  editProgramsParameters->insert(placeholder);
  editProgramsParameters->setFocus();
}

void TformOptionsPrograms::buttonFilenameClick() { InsertPlaceholder(QStringLiteral("$filename$")); }

void TformOptionsPrograms::buttonWebnameClick() { InsertPlaceholder(QStringLiteral("$webname$")); }

void TformOptionsPrograms::OkChanges() {
  // Needed because OK can be triggered while an edit still has the focus and its text is not yet
  // in FPrograms.
  DoProgramsOk();
  // With an empty file name nothing is written and the list goes straight to Apply. After a failed
  // write the dialog stays open, Apply is not called and the entries remain for another try.
  if (!FHost.FileName.isEmpty() && !SaveListFile(this, *multiLanguage, FHost.FileName, FPrograms))
    return;
  if (FHost.Apply)
    FHost.Apply(FPrograms);
  done(1);
}
