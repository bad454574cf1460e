// Tests of the project's notes window: its side file read and written, and its copy, export and print.
#include "workspace/uNotice.h"

#include "documents/NoticeBoard.h"
#include "platform/ini/MemIniFile.h"
#include "platform/text/ProgramFiles.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "services/uSettingsIni.h"
#include "services/uSettingsTable.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Stands between the six fields of a side file line: x, y, size index, colour, hint and text. Line
// breaks inside the text are stored as "$line_break$", so one note stays on one line.
const QString kSep = QStringLiteral("$~separator~$");

// Gives the raw bytes so that CR LF endings stay visible. A file that can't be opened reads as
// empty.
QByteArray ReadBytes(const QString &path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

// Opens a real TformNotice on a side file in a temporary folder and checks what it reads, writes,
// copies, exports and prints. init() replaces the outside world: settings, modal dialogs and
// clock. Open() then builds the window with a host whose callbacks record into the fixture. The
// window saves when it closes or is destroyed, so tests end it first and look at the files and
// settings afterwards.
class NoticeTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void init();
  void cleanup();
  void openingSkipsDamagedLines();
  void closingWritesNewestFirstAndGeometry();
  void closingCreatesMissingFile();
  void writeFailureWarnsAndStillCloses();
  void copyExportAndPrint();

private:
  QString Path(const QString &name) const { return FDir->filePath(name); }
  void Open();
  void WriteSideFile(const QStringList &lines);

  std::unique_ptr<QTemporaryDir> FDir;
  std::unique_ptr<TMemIniFile> FSettings;
  // A QPointer because the window deletes itself after close(); it turns null then, and cleanup()
  // can delete it regardless.
  QPointer<TformNotice> FWindow;
  QList<TModalRequest> FRequests;
  QStringList FPrinted;
};

void NoticeTest::init() {
  // Comes first, as Path() resolves names against this folder.
  FDir = std::make_unique<QTemporaryDir>();
  QVERIFY(QDir().mkpath(Path("web")));
  FSettings = std::make_unique<TMemIniFile>(Path("config.dat"));
  SettingsIni = FSettings.get();
  FRequests.clear();
  FPrinted.clear();
  SetModalAnswerer([this](const TModalRequest &request) -> std::optional<TModalReply> {
    FRequests << request;
    // A save dialog needs a file name in its reply; other requests are just confirmed.
    if (request.Kind == TModalRequest::SaveFile)
      return TModalReply{mrOk, {Path("export.txt")}};
    return TModalReply{mrOk};
  });
  // Fixes the time that goes into the hint of a note added without one.
  TNoticeBoard::SetClock([] { return QDateTime(QDate(2026, 5, 4), QTime(9, 30)); });
}

void NoticeTest::cleanup() {
  // The window goes first: its destruction still writes to SettingsIni and may raise a warning, so
  // both the settings and the answerer must be in place.
  delete FWindow;
  SetModalAnswerer(nullptr);
  SetAtomicWriteFault(nullptr);
  TNoticeBoard::SetClock([] { return QDateTime::currentDateTime(); });
  SettingsIni = nullptr;
  FSettings.reset();
}

void NoticeTest::Open() {
  TProjectToolHost host;
  host.ProjectName = QStringLiteral("Site");
  host.SideFile = Path("Site_notice.dat");
  host.FilesDir = Path("web/");
  host.ExplorerFolder = [this] { return Path("elsewhere"); };
  host.PrintList = [this](const QStringList &lines, const QString &title) {
    // The title becomes the first entry, so one comparison covers title and lines.
    FPrinted = QStringList{title} + lines;
    return true;
  };
  FWindow = new TformNotice(host, nullptr);
}

void NoticeTest::WriteSideFile(const QStringList &lines) { QVERIFY(WriteProgramLines(Path("Site_notice.dat"), lines)); }

void NoticeTest::openingSkipsDamagedLines() {
  // Lines one and four are valid. The second has "x" where a number belongs and the third has only
  // two fields; both are dropped without losing the notes around them.
  WriteSideFile({QStringList{"57", "33", "1", "2", "gestern", "Maße$line_break$prüfen"}.join(kSep),
                 QStringList{"x", "10", "0", "0", "h", "kaputt"}.join(kSep), QStringLiteral("nur$~separator~$zwei"),
                 QStringList{"200", "100", "3", "3", "heute", "zweite"}.join(kSep)});
  Open();
  const QList<TNoteFrame *> &notes = FWindow->panelNoticeNotes->Notes();
  QCOMPARE(notes.size(), 2);
  // Stored as 57, 33: the position is rounded down to tens.
  QCOMPARE(notes[0]->pos(), QPoint(50, 30));
  QCOMPARE(notes[0]->SizeIndex(), 1);
  QCOMPARE(notes[0]->Colour(), 2);
  QCOMPARE(notes[0]->memo->toPlainText(), QStringLiteral("Maße\nprüfen"));
  QCOMPARE(notes[0]->Hint(), QStringLiteral("gestern"));
  QCOMPARE(notes[1]->SizeIndex(), 3);
}

void NoticeTest::closingWritesNewestFirstAndGeometry() {
  WriteSideFile({QStringList{"10", "10", "0", "1", "alt", "eins"}.join(kSep)});
  Open();
  // The blank space around the text is trimmed while the inner break is kept, giving
  // "zwei$line_break$Zeilen". The empty hint is filled from the clock.
  FWindow->panelNoticeNotes->AddNote(120, 40, 2, 3, QStringLiteral("\n zwei\nZeilen \n"), QString());
  FWindow->resize(640, 480);
  FWindow->close();
  // The window is deleted through the event loop, not inside close(), so the test has to wait
  // before reading the file.
  QTRY_VERIFY(!FWindow);
  const QString hint = QLocale::system().toString(QDate(2026, 5, 4), QLocale::ShortFormat) + u' ' +
                       QLocale::system().toString(QTime(9, 30), QLocale::LongFormat);
  // The added note precedes the loaded one, which keeps its own hint "alt".
  const QString written = QStringList{"120", "40", "2", "3", hint, "zwei$line_break$Zeilen"}.join(kSep) + "\r\n" +
                          QStringList{"10", "10", "0", "1", "alt", "eins"}.join(kSep) + "\r\n";
  QCOMPARE(QString::fromUtf8(ReadBytes(Path("Site_notice.dat"))), written);
  QCOMPARE(FSettings->ReadInteger("Notice", "Width", 0), 640);
  QVERIFY(FSettings->ReadBool("Notice", "SetPos", false));
}

void NoticeTest::closingCreatesMissingFile() {
  Open();
  QVERIFY(FWindow->panelNoticeNotes->Notes().isEmpty());
  FWindow->panelNoticeNotes->AddNote(0, 0, 0, 3, QStringLiteral("behalten"), QStringLiteral("h"));
  // Destroying the window without close() saves too, and creates the side file that was missing on
  // opening.
  delete FWindow;
  const QString written = QStringList{"0", "0", "0", "3", "h", "behalten"}.join(kSep) + "\r\n";
  QCOMPARE(QString::fromUtf8(ReadBytes(Path("Site_notice.dat"))), written);
}

void NoticeTest::writeFailureWarnsAndStillCloses() {
  WriteSideFile({QStringList{"10", "10", "0", "1", "alt", "eins"}.join(kSep)});
  Open();
  FWindow->panelNoticeNotes->AddNote(0, 0, 0, 3, QStringLiteral("neu"), QStringLiteral("h"));
  // Fails just the side file's write.
  SetAtomicWriteFault([](const QString &name) { return name.endsWith(QStringLiteral("_notice.dat")); });
  FWindow->resize(500, 300);
  delete FWindow;
  QCOMPARE(FRequests.size(), 1);
  QCOMPARE(FRequests[0].Caption, QStringLiteral("Warnung"));
  QVERIFY(FRequests[0].Text.startsWith(QStringLiteral("Es konnten nicht alle Dateien korrekt gespeichert werden!")));
  // The geometry is kept although the notes could not be written.
  QCOMPARE(FSettings->ReadInteger("Notice", "Width", 0), 500);
}

void NoticeTest::copyExportAndPrint() {
  Open();
  FWindow->panelNoticeNotes->AddNote(0, 0, 0, 3, QStringLiteral("erste"), QStringLiteral("h"));
  FWindow->panelNoticeNotes->AddNote(0, 0, 0, 3, QStringLiteral("zweite → Zeile\nnoch eine"), QStringLiteral("h"));
  const QString rule(30, u'=');
  // Newest note first; each is followed by a blank line, the rule and another blank line. The
  // arrow has no Latin-1 code, so it would expose an export that isn't UTF-8.
  const QStringList text{"zweite → Zeile", "noch eine", "", rule, "", "erste", "", rule, ""};
  FWindow->barNoticeCopy->trigger();
  // Same lines for both targets, but the clipboard gets LF and the exported file CR LF.
  QCOMPARE(QApplication::clipboard()->text(), text.join('\n') + '\n');
  FWindow->barNoticeExport->trigger();
  // The explorer shows a folder outside the project, so the export starts in the files folder.
  QCOMPARE(FRequests.last().Directory, Path("web/"));
  QCOMPARE(ReadBytes(Path("export.txt")), (text.join("\r\n") + "\r\n").toUtf8());
  FWindow->barNoticePrint->trigger();
  // Printing puts the title and a four-line heading before the same text.
  QCOMPARE(FPrinted, QStringList({"Notizen des Projektes: Site", "Projekt: Site", "Notizen", rule, ""}) + text);
}

QTEST_MAIN(NoticeTest)
#include "Notice_test.moc"
