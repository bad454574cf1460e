// The options dialog's local-folder group: local folders served by a web server and their addresses (data/locals.dat).
#include "settings/uOptionsLocals.h"

#include "platform/text/LineRecord.h"
#include "services/hvMultiLanguage.h"
#include "services/hvNamed.h"
#include "settings/uOptionsLineList.h"
#include "settings/uSortedEntries.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {
// A line without separators is all folder and has no address.
QString Field(const QString &line, int index) { return line.split(kRecordSeparator).value(index); }
}  // namespace

// Edits a sorted list of folder and address records one at a time, with FEntries keeping FLocals
// and the list box in step. Choosing a row copies its fields into the edits and notes its position
// in FLocalsIndex; DoLocalsOk writes the edits back to that position's record. LoadLocals starts a
// session and SaveLocals ends it by writing the file. FEntries is built from FLocals and
// listBoxLocals, so both must stay declared before it.
TOptionsLocalsGroup::TOptionsLocalsGroup(QWidget *parent)
    : QGroupBox(parent), listBoxLocals(Named<QListWidget>(this, "listBoxLocals")),
      FEntries(FLocals, listBoxLocals, [](const QString &line) { return Field(line, 0); }) {
  setObjectName(QStringLiteral("groupBoxLocals"));
  setTitle(QStringLiteral("Lokales Verzeichnis in URL umwandeln (Lokaler Webserver)"));
  auto *grid = new QGridLayout(this);
  labelLocalsDir = Named<QLabel>(this, "labelLocalsDir");
  labelLocalsDir->setText(QStringLiteral("Lokales Verzeichnis:"));
  editLocalsDir = Named<QLineEdit>(this, "editLocalsDir");
  labelLocalsDir->setBuddy(editLocalsDir);
  labelLocalsURL = Named<QLabel>(this, "labelLocalsURL");
  labelLocalsURL->setText(QStringLiteral("URL (das lokale Verzeichnis wird in diese URL umgewandelt):"));
  labelLocalsURL->setWordWrap(true);
  editLocalsURL = Named<QLineEdit>(this, "editLocalsURL");
  labelLocalsURL->setBuddy(editLocalsURL);
  const auto button = [this](const char *name, const QString &text) {
    auto *result = Named<QPushButton>(this, name);
    result->setText(text);
    // Without this, Enter in an edit could press one of these buttons, since push buttons inside a
    // dialog are auto-default.
    result->setAutoDefault(false);
    return result;
  };
  buttonLocalsDir = button("buttonLocalsDir", QStringLiteral("..."));
  buttonLocalsAdd = button("buttonLocalsAdd", QStringLiteral("&Hinzufügen"));
  buttonLocalsDelete = button("buttonLocalsDelete", QStringLiteral("&Löschen"));
  grid->addWidget(listBoxLocals, 0, 0, 5, 1);
  grid->addWidget(labelLocalsDir, 0, 1, 1, 2);
  grid->addWidget(editLocalsDir, 1, 1);
  grid->addWidget(buttonLocalsDir, 1, 2);
  grid->addWidget(labelLocalsURL, 2, 1, 1, 2);
  grid->addWidget(editLocalsURL, 3, 1, 1, 2);
  auto *buttons = new QHBoxLayout;
  buttons->addWidget(buttonLocalsAdd);
  buttons->addWidget(buttonLocalsDelete);
  buttons->addStretch();
  grid->addLayout(buttons, 5, 0, 1, 3);
  grid->setColumnStretch(0, 1);
  grid->setColumnStretch(1, 1);

  multiLanguage = new ThvMultiLanguage(this);
  multiLanguage->setObjectName(QStringLiteral("multiLanguage"));
  multiLanguage->Loaded();
  EnableEditing(false);

  // Both signals are needed: currentRowChanged covers the keyboard, and itemClicked covers a click
  // on the row that is already current.
  connect(listBoxLocals, &QListWidget::itemClicked, this, &TOptionsLocalsGroup::DoLocalsChoose);
  connect(listBoxLocals, &QListWidget::currentRowChanged, this, &TOptionsLocalsGroup::DoLocalsChoose);
  listBoxLocals->installEventFilter(this);
  for (QWidget *widget : std::initializer_list<QWidget *>{editLocalsDir, editLocalsURL, buttonLocalsDir})
    widget->installEventFilter(this);
  connect(buttonLocalsAdd, &QPushButton::clicked, this, &TOptionsLocalsGroup::DoLocalsAdd);
  connect(buttonLocalsDelete, &QPushButton::clicked, this, &TOptionsLocalsGroup::DoLocalsDelete);
  connect(buttonLocalsDir, &QPushButton::clicked, this, &TOptionsLocalsGroup::DoLocalsDir);
}

// The Add button is left out because it needs no chosen entry.
void TOptionsLocalsGroup::EnableEditing(bool enabled) {
  for (QWidget *widget : std::initializer_list<QWidget *>{buttonLocalsDelete, buttonLocalsDir, editLocalsDir, editLocalsURL})
    widget->setEnabled(enabled);
}

bool TOptionsLocalsGroup::eventFilter(QObject *watched, QEvent *event) {
  return EntryEditorEvent(
             watched, event, listBoxLocals, [this] { DoLocalsAdd(); }, [this] { DoLocalsDelete(); },
             [this] { DoLocalsOk(); }) ||
         QGroupBox::eventFilter(watched, event);
}

void TOptionsLocalsGroup::LoadLocals(const QStringList &localFolders) {
  FEntries.Load(localFolders);
  // Reset after Load, because a row change during filling may already have chosen an entry. With
  // -1, DoLocalsOk cannot write the emptied edits over a loaded record.
  FLocalsIndex = -1;
  EnableEditing(false);
  editLocalsDir->clear();
  editLocalsURL->clear();
}

void TOptionsLocalsGroup::DoLocalsChoose() {
  const int index = FEntries.Chosen();
  if (index < 0)
    return;
  EnableEditing(true);
  FLocalsIndex = index;
  editLocalsDir->setText(Field(FLocals[index], 0));
  editLocalsURL->setText(Field(FLocals[index], 1));
}

void TOptionsLocalsGroup::DoLocalsAdd() {
  // A new record has three fields: the caption as folder, an empty address and "0".
  FEntries.Insert(multiLanguage->GetString(QStringLiteral("NewLocal"), QStringLiteral("Neues lokales Verzeichnis")) +
                  kRecordSeparator + kRecordSeparator + QStringLiteral("0"));
  DoLocalsChoose();
}

void TOptionsLocalsGroup::DoLocalsOk() {
  // Covers both the state with no entry chosen and an index beyond the end of a shortened list.
  if (FLocalsIndex < 0 || FLocalsIndex >= FLocals.size())
    return;
  // The line is put together before RemoveAt, since a row change during removal can run
  // DoLocalsChoose and refill the edits. The third field is written as "0" whatever the loaded
  // line held there.
  const QString line = QStringList{editLocalsDir->text(), editLocalsURL->text(), QStringLiteral("0")}.join(kRecordSeparator);
  FEntries.RemoveAt(FLocalsIndex);
  // A changed folder can belong elsewhere in the sorted list, so the record is inserted anew and
  // its index fetched again. With folders a, b, c and index 0, renaming a to bb gives b, bb, c and
  // the record sits at 1.
  FEntries.Insert(line);
  DoLocalsChoose();
}

void TOptionsLocalsGroup::DoLocalsDelete() {
  if (!FEntries.DeleteCurrent())
    return;
  EnableEditing(false);
  editLocalsDir->clear();
  editLocalsURL->clear();
  // The old index would now point at a neighbour or past the end, so it is dropped before another
  // entry is chosen. If the list is empty, editing stays disabled.
  FLocalsIndex = -1;
  if (FEntries.ChooseFirst())
    DoLocalsChoose();
}

void TOptionsLocalsGroup::DoLocalsDir() {
  const QString folder = ChooseEntryFolder(this, *multiLanguage, editLocalsDir->text());
  if (!folder.isEmpty())
    editLocalsDir->setText(folder);
}

bool TOptionsLocalsGroup::SaveLocals(const QString &fileName, QStringList &localFolderList) {
  // Text in an edit that still has the focus may not have reached FLocals yet. With no entry
  // chosen this changes nothing.
  DoLocalsOk();
  if (!SaveListFile(this, *multiLanguage, fileName, FLocals))
    return false;
  localFolderList = FLocals;
  return true;
}
