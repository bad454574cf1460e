// The frame the favourites and websites editors share: a group with a text and a one-entry-a-line editor.
#include "settings/uOptionsLineList.h"

#include "platform/text/ProgramFiles.h"
#include "services/widgets/hvDialogButtons.h"
#include "services/hvMultiLanguage.h"
#include "services/hvNamed.h"
#include "platform/ui/MessageBox.h"

#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Builds a modal dialog around a plain text editor with one entry per line, and holds the two
// functions that write a list file and report a failed write. A derived class calls Loaded at the
// end of its constructor and passes its entries through SetLines. OK runs its OkChanges, which
// decides whether the dialog closes, while Cancel ends with result 2.
TformOptionsLineList::TformOptionsLineList(const char *formName, const QString &caption, const char *editorName,
                                           const QString &groupCaption, const QString &text, QWidget *parent)
    : QDialog(parent) {
  setObjectName(QLatin1String(formName));
  setWindowTitle(caption);
  resize(460, 360);
  auto *layout = new QVBoxLayout(this);
  groupBox = Named<QGroupBox>(this, "groupBox");
  groupBox->setTitle(groupCaption);
  auto *groupLayout = new QVBoxLayout(groupBox);
  labelText = Named<QLabel>(groupBox, "labelText");
  labelText->setText(text);
  labelText->setWordWrap(true);
  editor = Named<QPlainTextEdit>(groupBox, editorName);
  editor->setLineWrapMode(QPlainTextEdit::NoWrap);
  groupLayout->addWidget(labelText);
  groupLayout->addWidget(editor, 1);
  layout->addWidget(groupBox, 1);
  layout->addLayout(OkCancelRow(this, buttonOk, buttonCancel));
  // Drops whatever OkCancelRow connected from these buttons to the dialog; a handler left on OK
  // could close it before OkChanges has saved.
  disconnect(buttonOk, &QPushButton::clicked, this, nullptr);
  disconnect(buttonCancel, &QPushButton::clicked, this, nullptr);
  connect(buttonOk, &QPushButton::clicked, this, [this] { OkChanges(); });
  connect(buttonCancel, &QPushButton::clicked, this, &TformOptionsLineList::DeleteChanges);
  multiLanguage = new ThvMultiLanguage(this);
  multiLanguage->setObjectName(QStringLiteral("multiLanguage"));
}

void TformOptionsLineList::Loaded() { multiLanguage->Loaded(); }

QStringList TformOptionsLineList::Lines() const { return SplitTextLines(editor->toPlainText()); }

void TformOptionsLineList::SetLines(const QStringList &lines) {
  // The closing line break puts the cursor line for a new entry below the last one: "a", "b"
  // becomes "a\nb\n". An empty list gives an empty editor, not a lone break.
  editor->setPlainText(lines.isEmpty() ? QString() : lines.join(u'\n') + u'\n');
}

QStringList TformOptionsLineList::SortedLines() {
  QStringList lines = Lines();
  SortLinesIgnoringCase(lines);
  SetLines(lines);
  return lines;
}

bool SaveListFile(QWidget *owner, const ThvMultiLanguage &texts, const QString &fileName, const QStringList &lines) {
  QString error;
  if (WriteProgramLines(fileName, lines, &error))
    return true;
  ReportSaveError(owner, texts, fileName, error);
  return false;
}

void ReportSaveError(QWidget *owner, const ThvMultiLanguage &texts, const QString &fileName, const QString &error) {
  ShowMessageBox(owner,
                 texts.GetString(QStringLiteral("SaveError"), QStringLiteral("Die Datei '%s' konnte nicht gespeichert werden."))
                         .replace(QStringLiteral("%s"), fileName) +
                     QStringLiteral("\r\n") + error,
                 texts.GetString(QStringLiteral("TitleError"), QStringLiteral("Fehler")), MB_ICONERROR);
}
