// Tests of the to-do window: reading and writing its side file, counters, editing, filter, search and outputs.
#include "workspace/uTodo.h"

#include "platform/ini/MemIniFile.h"
#include "platform/text/ProgramFiles.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "services/uSettingsIni.h"
#include "services/uSettingsTable.h"
#include "workspace/uTodoEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace {

// Runs the to-do window on a copy of a fixture file and checks the rows, labels, written bytes,
// clipboard and print lines. init copies the fixture, installs the settings and an answerer for
// modal dialogs, and opens the window; each test then acts on its widgets, actions or methods.
// Dialogs are recorded in FRequests and answered by FAnswer, or with mrOk if that gives no reply.
// Closing or deleting the window saves its state, so cleanup destroys it before the settings and
// the answerer go. ReadBytes returns an empty array for a file that cannot be opened.
QByteArray ReadBytes(const QString &path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// HV_TEST_FIXTURES has to be a string literal from the build, because it is joined with its
// neighbour at compile time.
QString Fixture(const QString &name) { return QStringLiteral(HV_TEST_FIXTURES "/todo/") + name; }

}  // namespace

class TodoTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void init();
  void cleanup();
  void openingSkipsDamagedLinesAndCounts();
  void doneRowsAreStruckOutAndMarkedRowsRed();
  void exportsEqualTheFixtures_data();
  void exportsEqualTheFixtures();
  void closingWritesRowsInListOrderAndSortColumn();
  void missingFileStaysMissing();
  void writeFailureWarnsAndStillCloses();
  void editorAddsRowKeepingSeparator();
  void editingKeepsCheckMarkAndDescription();
  void duplicateAndDelete();
  void searchMarksMatches_data();
  void searchMarksMatches();
  void filterMarksRowsAndCountsThem();
  void groupedPrintSortsAndPersistsColumn();
  void changelogCopyExportAndPrint();

private:
  QString Path(const QString &name) const { return FDir->filePath(name); }
  void Open();
  QStringList Captions() const;

  std::unique_ptr<QTemporaryDir> FDir;
  std::unique_ptr<TMemIniFile> FSettings;
  // The window can delete itself when closed. The pointer then turns null, so the delete in
  // cleanup does nothing instead of freeing it twice.
  QPointer<TformTodo> FWindow;
  QList<TModalRequest> FRequests;
  // An empty optional means "not mine" and lets the default reply through, so a test needs to
  // handle only the dialogs it cares about.
  std::function<std::optional<TModalReply>(const TModalRequest &)> FAnswer;
  QStringList FPrinted;
};

void TodoTest::init() {
  FDir = std::make_unique<QTemporaryDir>();
  QVERIFY(QDir().mkpath(Path("web/lib")));
  // The tests work on a copy because closing the window rewrites the side file.
  QVERIFY(QFile::copy(Fixture("Site_todo.dat"), Path("Site_todo.dat")));
  FSettings = std::make_unique<TMemIniFile>(Path("config.dat"));
  // SettingsIni is a plain global pointer and FSettings keeps the ownership, so cleanup has to
  // clear the pointer before it frees the object.
  SettingsIni = FSettings.get();
  FRequests.clear();
  FPrinted.clear();
  FAnswer = nullptr;
  // Installed before the window opens, so that no dialog can wait for a user in an unattended run.
  SetModalAnswerer([this](const TModalRequest &request) -> std::optional<TModalReply> {
    FRequests << request;
    if (FAnswer)
      if (auto reply = FAnswer(request))
        return reply;
    return TModalReply{mrOk};
  });
  Open();
}

void TodoTest::cleanup() {
  // Goes first, since destroying the window still stores the sort column and may show a warning.
  // Both need the settings and the answerer in place.
  delete FWindow;
  SetModalAnswerer(nullptr);
  SetAtomicWriteFault(nullptr);
  SettingsIni = nullptr;
  FSettings.reset();
}

// Some tests call this a second time after deleting the window, to see what a restart finds in the
// same folder and settings.
void TodoTest::Open() {
  TProjectToolHost host;
  host.ProjectName = QStringLiteral("Site");
  host.SideFile = Path("Site_todo.dat");
  host.FilesDir = Path("web/");
  host.ExplorerFolder = [this] { return Path("web/lib"); };
  host.PrintList = [this](const QStringList &lines, const QString &title) {
    // The title becomes element 0, so the printed lines start at index 1 in the checks.
    FPrinted = QStringList{title} + lines;
    return true;
  };
  // Without a parent the window belongs to the test, which deletes it itself.
  FWindow = new TformTodo(host, nullptr);
}

QStringList TodoTest::Captions() const {
  QStringList captions;
  for (int i = 0; i < FWindow->listView->topLevelItemCount(); ++i)
    captions << FWindow->listView->topLevelItem(i)->text(0);
  return captions;
}

void TodoTest::openingSkipsDamagedLinesAndCounts() {
  QCOMPARE(Captions(), (QStringList{"Pfeil → Menü „übersetzen“ ", "Preis \"netto\" ", "Suche & Filter zweite Zeile "}));
  // Column 3 holds the version, and row 2 is the third valid line of the file.
  QCOMPARE(FWindow->Row(2)->text(3), QStringLiteral("1.9"));
  QCOMPARE(FWindow->Row(2)->Entry.Description, QStringLiteral("Suche & Filter\r\nzweite Zeile\r\n"));
  QCOMPARE(FWindow->groupBoxTodo->title(), QStringLiteral("Todo-Liste (3 Einträge)"));
  QCOMPARE(FWindow->labelChecked->text(), QStringLiteral("2 erledigte Einträge (67%)"));
  QCOMPARE(FWindow->labelUnchecked->text(), QStringLiteral("1 ausstehende Einträge (33%)"));
  QCOMPARE(FWindow->labelFilterA->text(), QStringLiteral("Keine Filterung"));
  // Deleting needs a current row, so the button stays disabled until one is chosen.
  QVERIFY(!FWindow->buttonDelete->isEnabled());
  FWindow->listView->setCurrentItem(FWindow->Row(2));
  QVERIFY(FWindow->buttonDelete->isEnabled());
  QCOMPARE(FWindow->labelCategoryValue->text(), QStringLiteral("Web"));
  // A single "&" in a label would mark a shortcut key and vanish from view. Doubling it makes the
  // label show one, while the entry itself keeps the plain text.
  QCOMPARE(FWindow->labelDescriptionValue->text(), QStringLiteral("Suche && Filter zweite Zeile "));
  QCOMPARE(FWindow->labelStatusValue->text(), QStringLiteral("Erledigt"));
  // Unticking recounts and refreshes the details.
  FWindow->Row(2)->setCheckState(0, Qt::Unchecked);
  QCOMPARE(FWindow->labelChecked->text(), QStringLiteral("1 erledigte Einträge (33%)"));
  QCOMPARE(FWindow->labelStatusValue->text(), QStringLiteral("Ausstehend"));
}

void TodoTest::doneRowsAreStruckOutAndMarkedRowsRed() {
  const TTodoItem *done = FWindow->Row(0), *pending = FWindow->Row(1);
  QVERIFY(done->font(0).strikeOut());
  QCOMPARE(done->foreground(0).color(), QColor(Qt::gray));
  QVERIFY(!pending->font(0).strikeOut());
  // No brush means that the row has no colour of its own and follows the palette.
  QCOMPARE(pending->foreground(0).style(), Qt::NoBrush);
  // Filter kind 0 is the user. The mark adds an underline and replaces the gray by red, but the
  // strike-out of a done row stays visible.
  FWindow->SetFilter(0, QStringLiteral("anna"));
  QVERIFY(done->font(0).strikeOut());
  QVERIFY(done->font(0).underline());
  QCOMPARE(done->foreground(0).color(), QColor(Qt::red));
  QVERIFY(!pending->font(0).underline());
}

void TodoTest::exportsEqualTheFixtures_data() {
  QTest::addColumn<QString>("item");
  QTest::addColumn<QString>("copyItem");
  QTest::addColumn<QString>("expected");
  // The actions are found by object name, so renaming one of them breaks its row. Each pair holds
  // the export to a file and the copy of the same format.
  QTest::newRow("text") << "popupTodoTodoExportText" << "popupTodoTodoCopyText" << "list.txt.expected";
  QTest::newRow("CSV") << "popupTodoTodoExportCSV" << "popupTodoTodoCopyCSV" << "list.csv.expected";
  QTest::newRow("HTML table") << "popupTodoTodoExportHTML" << "popupTodoTodoCopyHTML" << "list.html.expected";
}

void TodoTest::exportsEqualTheFixtures() {
  QFETCH(QString, item);
  QFETCH(QString, copyItem);
  QFETCH(QString, expected);
  const QString target = Path("out.txt");
  FAnswer = [&target](const TModalRequest &request) -> std::optional<TModalReply> {
    if (request.Kind == TModalRequest::SaveFile)
      return TModalReply{mrOk, {target}};
    // Returning the request's own value accepts the suggestion shown in the input dialog
    // unchanged.
    if (request.Kind == TModalRequest::Input)
      return TModalReply{mrOk, {}, 1, request.Value};
    return std::nullopt;
  };
  FWindow->findChild<QAction *>(item)->trigger();
  const QByteArray wanted = ReadBytes(Fixture(expected));
  // Without this check a missing fixture would read as empty and equal an export that wrote
  // nothing.
  QVERIFY(!wanted.isEmpty());
  QCOMPARE(ReadBytes(target), wanted);
  // The explorer's folder lies inside the files folder, so the dialog starts there.
  QCOMPARE(FRequests.last().Directory, Path("web/lib"));

  FWindow->findChild<QAction *>(copyItem)->trigger();
  // The clipboard gets the same text as the file, only trimmed at both ends and without the meta
  // line that tells a browser the encoding.
  QString copied = QString::fromUtf8(wanted).trimmed();
  copied.remove(QStringLiteral("<meta charset=\"utf-8\">\r\n"));
  QCOMPARE(QApplication::clipboard()->text(), copied);
}

void TodoTest::closingWritesRowsInListOrderAndSortColumn() {
  // The first click on the version column sorts it descending and the second turns it to
  // ascending. Then 1.9 comes before 1.10, and of the two entries with 1.9 the done one stands
  // first.
  FWindow->ColumnClick(3);
  QCOMPARE(FWindow->SortDescending, true);
  FWindow->ColumnClick(3);
  QCOMPARE(Captions().first(), QStringLiteral("Suche & Filter zweite Zeile "));
  FWindow->close();
  // Closing deletes the window from the event loop, so the test has to wait for the pointer to
  // turn null.
  QTRY_VERIFY(!FWindow);
  const QString s = QStringLiteral("$~separator~$");
  // The file holds the three valid rows in the order shown, and nothing of the damaged lines
  // skipped on reading. "Preis" has no changelog part and ends after the done field, while "Fix"
  // keeps an empty text behind its last separator. The empty string at the end of the list
  // produces the final line break.
  QCOMPARE(QString::fromUtf8(ReadBytes(Path("Site_todo.dat"))),
           QStringList({QStringList{"Suche & Filter$line_break$zweite Zeile$line_break$", "anna", "Web", "1.9", "1",
                                    "-1", "Fix", ""}
                            .join(s),
                        QStringList{"Preis \"netto\"$line_break$", "bert", "<Kasse>", "1.9", "5", "0"}.join(s),
                        QStringList{"Pfeil → Menü „übersetzen“$line_break$", "anna", "Web; Shop", "1.10", "2", "-1",
                                    "[+] Hinzufügt", "Übersetzung"}
                            .join(s),
                        QString()})
               .join("\r\n"));
  QCOMPARE(ReadSettingInt(*FSettings, "Todo", "ColumnToSort"), 3);
}

void TodoTest::missingFileStaysMissing() {
  // The window has to go before the file is removed, so that nothing it saves on the way out can
  // bring the file back.
  delete FWindow;
  QVERIFY(QFile::remove(Path("Site_todo.dat")));
  Open();
  QCOMPARE(FWindow->listView->topLevelItemCount(), 0);
  QCOMPARE(FWindow->labelChecked->text(), QStringLiteral("0 erledigte Einträge (0%)"));
  // Even with a row added, closing must not create a side file that was not there at the start.
  FWindow->AddRow(TTodoRow());
  delete FWindow;
  QVERIFY(!QFile::exists(Path("Site_todo.dat")));
}

void TodoTest::writeFailureWarnsAndStillCloses() {
  // Only names ending in "_todo.dat" fail, so the settings can still be saved, and the last check
  // relies on that.
  SetAtomicWriteFault([](const QString &name) { return name.endsWith(QStringLiteral("_todo.dat")); });
  // The click changes the sort column and the row order, so there is something new to save.
  FWindow->ColumnClick(4);
  delete FWindow;
  QCOMPARE(FRequests.size(), 1);
  QCOMPARE(FRequests[0].Caption, QStringLiteral("Warnung"));
  QVERIFY(FRequests[0].Text.startsWith(QStringLiteral("Es konnten nicht alle Dateien korrekt gespeichert werden!")));
  // The failed write leaves the old file byte for byte as it was, damaged lines included.
  QCOMPARE(ReadBytes(Path("Site_todo.dat")), ReadBytes(Fixture("Site_todo.dat")));
  QCOMPARE(ReadSettingInt(*FSettings, "Todo", "ColumnToSort"), 4);
}

void TodoTest::editorAddsRowKeepingSeparator() {
  int round = 0;
  QStringList changeTypes, preset;
  // Plays the user in the editor dialog: it first collects what the dialog offers and presets,
  // then fills in the fields and confirms. Other dialogs get the default reply.
  FAnswer = [&](const TModalRequest &request) -> std::optional<TModalReply> {
    auto *editor = qobject_cast<TformTodoEdit *>(request.Dialog);
    if (!editor)
      return std::nullopt;
    ++round;
    for (int i = 0; i < editor->comboBoxChangelog->count(); ++i)
      changeTypes << editor->comboBoxChangelog->itemText(i);
    preset = {editor->comboBoxChangelog->currentText(), editor->comboBoxUser->currentText(),
              QString::number(editor->editPriority->value())};
    editor->memoDescription->setPlainText(QStringLiteral("Neu\nzweite"));
    editor->comboBoxUser->setEditText(QStringLiteral("carl"));
    editor->comboBoxVersion->setEditText(QStringLiteral("0.1"));
    // The separator is text like any other: the side file escapes it.
    editor->editChangelog->setText(QStringLiteral("a$~separator~$b"));
    editor->comboBoxChangelog->setEditText(QStringLiteral("[+] Hinzufügt"));
    return TModalReply{mrOk};
  };
  // With the list sorted by version, the new entry with 0.1 has to move to the top, which the
  // index check below confirms.
  FWindow->SortColumn = 3;
  FWindow->DoAdd();
  QCOMPARE(round, 1);
  // Sorted, the standard types first as the file's own "Fix" follows them, and none twice.
  QCOMPARE(changeTypes, (QStringList{"[&] Nicht in Changelog aufnehmen", "[*] Geändert", "[+] Hinzufügt",
                                     "[-] Entfernt", "Fix"}));
  QCOMPARE(preset, (QStringList{"[&] Nicht in Changelog aufnehmen", QString(), "1"}));
  // The editor was the only dialog, so the separator inside the changelog text caused no question
  // or warning.
  QCOMPARE(FRequests.size(), 1);
  QCOMPARE(FWindow->listView->topLevelItemCount(), 4);
  TTodoItem *added = FWindow->SelectedRow();
  QVERIFY(added);
  QCOMPARE(FWindow->listView->indexOfTopLevelItem(added), 0);
  QCOMPARE(added->text(0), QStringLiteral("Neu zweite "));
  // The memo works with plain line feeds. The entry stores CR LF and ends with one, so
  // "Neu\nzweite" becomes two terminated lines.
  QCOMPARE(added->Entry.Description, QStringLiteral("Neu\r\nzweite\r\n"));
  QCOMPARE(added->Entry.ChangelogType, QStringLiteral("[+] Hinzufügt"));
  QCOMPARE(added->Entry.ChangelogText, QStringLiteral("a$~separator~$b"));
  QCOMPARE(added->checkState(0), Qt::Unchecked);
  QCOMPARE(FWindow->groupBoxTodo->title(), QStringLiteral("Todo-Liste (4 Einträge)"));
}

void TodoTest::editingKeepsCheckMarkAndDescription() {
  FAnswer = [](const TModalRequest &request) -> std::optional<TModalReply> {
    auto *editor = qobject_cast<TformTodoEdit *>(request.Dialog);
    if (!editor)
      return std::nullopt;
    // The row's values are preset; "no changelog" shows as the "not in changelog" type.
    if (editor->memoDescription->toPlainText() != QStringLiteral("Preis \"netto\"") ||
        editor->comboBoxCategory->currentText() != QStringLiteral("<Kasse>") ||
        editor->comboBoxChangelog->currentText() != QStringLiteral("[&] Nicht in Changelog aufnehmen") ||
        editor->editPriority->value() != 5)
      return TModalReply{mrCancel};
    editor->comboBoxUser->setEditText(QStringLiteral("dora"));
    return TModalReply{mrOk};
  };
  // Both ticks are turned around first, so the check below sees the state in the window and not
  // the one loaded from the file.
  FWindow->Row(0)->setCheckState(0, Qt::Unchecked);
  FWindow->Row(1)->setCheckState(0, Qt::Checked);
  FWindow->listView->setCurrentItem(FWindow->Row(1));
  FWindow->popupTodoEdit->trigger();
  TTodoItem *edited = FWindow->SelectedRow();
  QCOMPARE(edited->text(1), QStringLiteral("dora"));
  QCOMPARE(edited->checkState(0), Qt::Checked);
  QCOMPARE(edited->Entry.Description, QStringLiteral("Preis \"netto\"\r\n"));
  // The type shown for "no changelog" was not touched in the editor, so it is stored as "$nil$"
  // again and no changelog part appears.
  QCOMPARE(edited->Entry.ChangelogType, QStringLiteral("$nil$"));
  QCOMPARE(FWindow->labelUserValue->text(), QStringLiteral("dora"));
}

void TodoTest::duplicateAndDelete() {
  FWindow->listView->setCurrentItem(FWindow->Row(0));
  FWindow->DoDuplicate();
  QCOMPARE(FWindow->listView->topLevelItemCount(), 4);
  TTodoItem *copy = FWindow->SelectedRow();
  QCOMPARE(copy->text(0), QStringLiteral("Pfeil → Menü „übersetzen“ "));
  // The copy takes over the texts but starts as pending, although its source is done. That makes 2
  // done of 4, or 50%.
  QCOMPARE(copy->checkState(0), Qt::Unchecked);
  QCOMPARE(copy->Entry.ChangelogText, QStringLiteral("Übersetzung"));
  QCOMPARE(FWindow->labelChecked->text(), QStringLiteral("2 erledigte Einträge (50%)"));

  // Any answer to the delete question but Yes keeps the row.
  QTest::keyClick(FWindow->listView, Qt::Key_Delete);
  QCOMPARE(FWindow->listView->topLevelItemCount(), 4);
  FAnswer = [](const TModalRequest &request) -> std::optional<TModalReply> {
    if (request.Kind == TModalRequest::ModalDialog)
      return TModalReply{mrYes};
    return std::nullopt;
  };
  QTest::keyClick(FWindow->listView, Qt::Key_Delete);
  QCOMPARE(FWindow->listView->topLevelItemCount(), 3);
  // After the deletion a row is selected again, so the keyboard can go on from there.
  QCOMPARE(FWindow->SelectedRow(), FWindow->Row(0));
  QCOMPARE(FWindow->groupBoxTodo->title(), QStringLiteral("Todo-Liste (3 Einträge)"));
}

void TodoTest::searchMarksMatches_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("message");
  // The message quotes the search text in lower case, and its count is the number of marked rows.
  QTest::addColumn<QList<bool>>("marked");
  QTest::newRow("found in user, any case")
      << "ANNA" << "'anna' wurde 2 mal gefunden!\r\nDie entsprechenden Einträge wurden farbig markiert."
      << QList<bool>{true, false, true};
  QTest::newRow("found in the change type") << "fix" << "'fix' wurde 1 mal gefunden!\r\nDie entsprechenden "
                                                         "Einträge wurden farbig markiert."
                                             << QList<bool>{false, false, true};
  // "$nil$" is only a marker for a missing changelog part, so a search must not find the letters
  // inside it.
  QTest::newRow("no changelog part is no \"nil\"") << "nil" << "'nil' wurde nicht gefunden!"
                                                   << QList<bool>{false, false, false};
  QTest::newRow("empty") << "" << "Der Suchstring ist leer" << QList<bool>{false, false, false};
}

void TodoTest::searchMarksMatches() {
  QFETCH(QString, text);
  QFETCH(QList<bool>, marked);
  FAnswer = [&text](const TModalRequest &request) -> std::optional<TModalReply> {
    if (request.Kind == TModalRequest::Input)
      return TModalReply{mrOk, {}, 1, text};
    return std::nullopt;
  };
  // A filter is set beforehand to show that a search replaces it: FilterKind goes back to -1 and
  // no row keeps its filter mark.
  FWindow->SetFilter(1, QStringLiteral("Web"));
  FWindow->buttonSearch->click();
  QTEST(FRequests.last().Text, "message");
  // An empty search text only brings the message, so the marks are not checked for it.
  if (!text.isEmpty()) {
    QCOMPARE(FWindow->FilterKind, -1);
    for (int i = 0; i < 3; ++i) {
      QCOMPARE(FWindow->Row(i)->Entry.SearchMatch, marked[i]);
      QVERIFY(!FWindow->Row(i)->Entry.FilterMatch);
    }
  }
}

void TodoTest::filterMarksRowsAndCountsThem() {
  QCOMPARE(FWindow->FilterValues(0), (QStringList{"anna", "bert"}));
  // Filter kinds count from 0 for user, 1 for category and 2 for version, one less than the list
  // columns. Version 1.9 occurs in two rows but is listed once, and the order is numeric.
  QCOMPARE(FWindow->FilterValues(2), (QStringList{"1.9", "1.10"}));
  // Stands in for opening the sub-menu, whose entries are expected from this signal on.
  Q_EMIT FWindow->popupTodoFilterUser->aboutToShow();
  QCOMPARE(FWindow->popupTodoFilterUser->actions().size(), 2);
  FWindow->popupTodoFilterUser->actions().at(0)->trigger();
  QCOMPARE(FWindow->labelFilterA->text(), QStringLiteral("Filterung: Benutzer: anna (2 Einträge)"));
  // The percentages refer to the filtered rows: both entries of anna are done, so it is 2 of 2 and
  // not 2 of 3.
  QCOMPARE(FWindow->labelFilterB->text(),
           QStringLiteral("2 erledigte Einträge (100%) / 0 ausstehende Einträge (0%)"));
  QVERIFY(FWindow->Row(0)->Entry.FilterMatch);
  QVERIFY(!FWindow->Row(1)->Entry.FilterMatch);
  FWindow->popupTodoFilterNone->trigger();
  QCOMPARE(FWindow->labelFilterA->text(), QStringLiteral("Keine Filterung"));
  QVERIFY(FWindow->labelFilterB->text().isEmpty());
  QVERIFY(!FWindow->Row(0)->Entry.FilterMatch);
}

void TodoTest::groupedPrintSortsAndPersistsColumn() {
  // The index is the column to group by, here 4 for the priority. Printing also sorts the window
  // by it, and that choice is kept when the window closes.
  FWindow->popupTodoPrint[4]->trigger();
  QCOMPARE(FWindow->SortColumn, 4);
  QCOMPARE(FPrinted.mid(0, 7),
           (QStringList{"Todo-Liste des Projektes: Site", "Projekt: Site", "Todo-Liste (3 Einträge)",
                        "2 erledigte Einträge (67%)   1 ausstehende Einträge (33%)", QString(30, '='), QString(),
                        "Priorität: 1 (1 Einträge)"}));
  // Six lines of title and heading come first, then three for the group. The priority stands in
  // the fourth line of an entry, which gives index 6 + 3 + 3 = 12.
  QCOMPARE(FPrinted.value(12), QStringLiteral("Priorität: 1   Status: Erledigt"));
  delete FWindow;
  QCOMPARE(ReadSettingInt(*FSettings, "Todo", "ColumnToSort"), 4);
  Open();
  QCOMPARE(FWindow->SortColumn, 4);
  // Index 0 prints without groups, so the first entry follows the heading at once and the total is
  // 6 + 3 * 6 lines.
  FWindow->popupTodoPrint[0]->trigger();
  QCOMPARE(FPrinted.value(6), QStringLiteral("Benutzer: anna"));
  QCOMPARE(FPrinted.size(), 6 + 3 * 6);
}

void TodoTest::changelogCopyExportAndPrint() {
  FWindow->popupTodoChangelogCopy->trigger();
  // The pending entry is missing, so 1.9 counts one. The "Fix" entry has no changelog text and
  // shows its description instead.
  QCOMPARE(QApplication::clipboard()->text(),
           QStringLiteral("Version: 1.10 (1 Einträge)\r\n==============================\r\n[+] Übersetzung\r\n\r\n"
                          "Version: 1.9 (1 Einträge)\r\n==============================\r\n[Fix] Suche & Filter "
                          "zweite Zeile"));
  // Making the changelog sorts the window itself by version, newest first, and the list stays that
  // way.
  QCOMPARE(FWindow->SortColumn, 3);
  QVERIFY(FWindow->SortDescending);
  const QString target = Path("changelog.txt");
  FAnswer = [&target](const TModalRequest &request) -> std::optional<TModalReply> {
    if (request.Kind == TModalRequest::SaveFile)
      return TModalReply{mrOk, {target}};
    return std::nullopt;
  };
  FWindow->popupTodoChangelogExport->trigger();
  // The file equals the copied text plus one final line break, in UTF-8.
  QCOMPARE(ReadBytes(target), (QApplication::clipboard()->text() + "\r\n").toUtf8());
  FWindow->popupTodoChangelogPrint->trigger();
  // The heading lists the change types in use between two rulers, so the first version group
  // starts at index 8.
  QCOMPARE(FPrinted.mid(0, 8), (QStringList{"Changelog des Projektes: Site", "Projekt: Site", "Changelog des Projektes",
                                            QString(30, '='), "[+] Hinzufügt", "Fix", QString(30, '='), QString()}));
  QCOMPARE(FPrinted.value(8), QStringLiteral("Version: 1.10 (1 Einträge)"));
}

// The window and the clipboard need a full QApplication, which this macro creates.
QTEST_MAIN(TodoTest)
#include "Todo_test.moc"
