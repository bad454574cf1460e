// Tests of the hex viewer's dialog and grid: opening, errors, huge and shrinking files, keys, mouse, copy, colours.
#include "plugins/brimcell/HexEditor.h"
#include "plugins/brimcell/dllform.h"
#include "plugins/frame/dllform.h"
#include "support/FileListTexts.h"

#include <QApplication>
#include <QAction>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QMessageBox>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <cerrno>
#include <cstring>

using namespace brimcell;

namespace {

// Returns the path, or a null string if the file could not be opened or was written short. The
// file is closed on return, so a viewer opened next sees all the data.
QString WriteFile(const QTemporaryDir &dir, const QString &name, const QByteArray &data) {
  const QString path = dir.filePath(name);
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
    return QString();
  return path;
}

// Each byte holds its own offset modulo 256, so a value read back tells where it came from: offset
// 39 gives 0x27, and offset 256 is 0 again.
QByteArray Counting(int size) {
  QByteArray data(size, 0);
  for (int i = 0; i < size; ++i)
    data[i] = char(i);
  return data;
}

// The text of the error box that `action` brings up, answered at once.
QString ErrorShownBy(TForm1 &form, const std::function<void()> &action) {
  QString shown;
  // Queued before the action runs, because a modal box blocks the caller in its own event loop.
  // The timer fires inside that loop, reads the text and closes the box; queued afterwards, it
  // would never get its turn.
  QTimer::singleShot(0, &form, [&shown] {
    if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
      shown = box->text();
      box->accept();
    }
  });
  // Comes back once the box has been answered, so `shown` is filled by then. It stays empty if no
  // message box was up.
  GuardHandler(&form, action);
  return shown;
}

}  // namespace

// Each test creates its own dialog and works on files in a folder that init() renews, so names
// such as rows.bin can be used again. Most checks go through the dialog's public members; keys and
// clicks are sent to the grid itself.
class BrimcellTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void init();
  void secondFileReplacesTheCaptionsFilePart();
  void openDialogCancelChangesNothing();
  void openDialogListsInTheProgramsLanguage();
  void failedOpenReportsAndKeepsTheView_data();
  void failedOpenReportsAndKeepsTheView();
  void emptyFileShowsAnEmptyGrid();
  void hugeSparseFileReachesItsEndAtOnce();
  void shrunkFileDoesNotCrash();
  void keysMoveAndSelect_data();
  void keysMoveAndSelect();
  void mouseSetsCursorAndSelects();
  void charactersShownAsWindows1252_data();
  void charactersShownAsWindows1252();
  void evenColumnsAreGreen();
  void filterInQtForm();
  void captionsAreGerman();

private:
  // Held by pointer so that init() can replace it, which deletes the previous folder and its
  // files.
  std::unique_ptr<QTemporaryDir> FDir;
};

// Runs before each test and each data row. The two plugin results are set to stale values so that
// a test can see the dialog's constructor clear them.
void BrimcellTest::init() {
  FDir = std::make_unique<QTemporaryDir>();
  PluginResultText = QStringLiteral("old");
  PluginResultType = 1;
}

void BrimcellTest::secondFileReplacesTheCaptionsFilePart() {
  const QString first = WriteFile(*FDir, "first.txt", "one");
  const QString second = WriteFile(*FDir, "second.bin", Counting(40));
  TForm1 form;
  // Creating the dialog empties the result: a viewer hands nothing back.
  QCOMPARE(PluginResultText, QString());
  QCOMPARE(PluginResultType, 0);
  QCOMPARE(form.windowTitle(), QStringLiteral("Hex-Betrachter"));
  // trigger() blocks while the file dialog is open, so the answer must be queued first. accept()
  // is protected in QFileDialog and is therefore invoked by name.
  QTimer::singleShot(0, &form, [&form, first] {
    form.dlgOpen->selectFile(first);
    QMetaObject::invokeMethod(form.dlgOpen, "accept");
  });
  form.barHexOpen->trigger();
  QCOMPARE(form.windowTitle(), QStringLiteral("Hex-Betrachter - [first.txt]"));
  form.OpenFile(second);
  // The bracketed part is replaced, not appended to the one before it.
  QCOMPARE(form.windowTitle(), QStringLiteral("Hex-Betrachter - [second.bin]"));
  QCOMPARE(form.barStatus->currentMessage(), second);
  QCOMPARE(form.hexEditor->DataSize(), 40);
  uchar byte = 0;
  // 39 is the last valid offset of the 40 bytes. ByteAt() reports success as its result and hands
  // the byte back through the reference.
  QVERIFY(form.hexEditor->ByteAt(39, byte));
  QCOMPARE(byte, uchar(39));
}

void BrimcellTest::openDialogCancelChangesNothing() {
  TForm1 form;
  QCOMPARE(form.dlgOpen->directory().absolutePath(), QStringLiteral("/"));
  QTimer::singleShot(0, &form, [&form] { form.dlgOpen->reject(); });
  form.barHexOpen->trigger();
  QCOMPARE(form.windowTitle(), QStringLiteral("Hex-Betrachter"));
  // An empty name means that no file has been opened.
  QCOMPARE(form.hexEditor->FileName(), QString());
}

// The host's language decides how sizes and dates read, not the system's.
void BrimcellTest::openDialogListsInTheProgramsLanguage() {
  const QLocale program = UseProgramLocaleOtherThanSystem();
  // Restores the default locale even when a failed check leaves the test early; otherwise the
  // following tests would run under the altered one.
  const auto restore = qScopeGuard([] { QLocale::setDefault(QLocale::system()); });
  QVERIFY(WriteFileListFolder(FDir->path()));
  // Created after the locale switch, so that the dialog is built in the program's language.
  TForm1 form;
  form.dlgOpen->setDirectory(FDir->path());
  // A file and a folder are both compared.
  QCOMPARE(ShownSizeAndDate(*form.dlgOpen, QStringLiteral("data.html")),
           SizeAndDateIn(program, FDir->filePath(QStringLiteral("data.html"))));
  QCOMPARE(ShownSizeAndDate(*form.dlgOpen, QStringLiteral("sub")),
           SizeAndDateIn(program, FDir->filePath(QStringLiteral("sub"))));
}

void BrimcellTest::failedOpenReportsAndKeepsTheView_data() {
  QTest::addColumn<QString>("path");
  QTest::addColumn<int>("error");
  QTest::newRow("directory") << "folder" << EISDIR;
  // kept.bin is a regular file, so looking up a name beneath it fails with ENOTDIR, not ENOENT.
  QTest::newRow("path through a file") << "kept.bin/inner" << ENOTDIR;
  QTest::newRow("missing file") << "missing.bin" << ENOENT;
}

void BrimcellTest::failedOpenReportsAndKeepsTheView() {
  QFETCH(QString, path);
  QFETCH(int, error);
  QVERIFY(QDir(FDir->path()).mkdir(QStringLiteral("folder")));
  const QString kept = WriteFile(*FDir, "kept.bin", "keep");
  TForm1 form;
  // A successful open comes first, so that there is a view to keep when the second one fails.
  form.OpenFile(kept);
  const QString bad = FDir->filePath(path);
  const QString shown = ErrorShownBy(form, [&form, bad] { form.OpenFile(bad); });
  // The reason is taken from strerror() here too, so the check holds whatever language the system
  // reports errors in. Both values go into one arg() call, so a "%2" inside the path would not be
  // replaced.
  QCOMPARE(shown, QStringLiteral("Die Datei %1 kann nicht geöffnet werden.\r\n(%2.)").arg(bad, QString::fromLocal8Bit(std::strerror(error))));
  QCOMPARE(form.windowTitle(), QStringLiteral("Hex-Betrachter - [kept.bin]"));
  QCOMPARE(form.barStatus->currentMessage(), kept);
  QCOMPARE(form.hexEditor->FileName(), kept);
  QCOMPARE(form.hexEditor->DataSize(), 4);
}

void BrimcellTest::emptyFileShowsAnEmptyGrid() {
  TForm1 form;
  form.OpenFile(WriteFile(*FDir, "empty.txt", QByteArray()));
  QCOMPARE(form.hexEditor->DataSize(), 0);
  uchar byte = 0;
  // Even offset 0 is out of range when there are no bytes.
  QVERIFY(!form.hexEditor->ByteAt(0, byte));
  QTest::keyClick(form.hexEditor, Qt::Key_End, Qt::ControlModifier);
  // With no data, "last byte" would work out as size - 1 = -1; the cursor has to stay at 0.
  QCOMPARE(form.hexEditor->GetCursorPosition(), 0);
  QCOMPARE(form.hexEditor->HexText(), QString());
  // Nothing but the offset gutter's face is drawn: no row at all.
  const QImage image = form.hexEditor->viewport()->grab().toImage();
  const QColor base = form.hexEditor->palette().color(QPalette::Base);
  // Samples the right half only, to keep clear of the gutter on the left.
  for (int x = image.width() / 2; x < image.width(); ++x)
    QCOMPARE(image.pixelColor(x, 5), base);
}

void BrimcellTest::hugeSparseFileReachesItsEndAtOnce() {
  // 4294967301 bytes, just past what 32 bits can count, so an offset or size cut to 32 bits would
  // give a small wrong number.
  const qint64 size = 4LL * 1024 * 1024 * 1024 + 5;
  const QString path = FDir->filePath(QStringLiteral("huge.bin"));
  {
    // The file is extended without writing data, so it takes hardly any disk space where sparse
    // files are supported. The enclosing block closes it before the viewer opens it.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.resize(size - 4));
    QVERIFY(file.seek(size - 4));
    QCOMPARE(file.write("END!"), 4);
  }
  TForm1 form;
  // Shown so that the viewport has its real size, on which VisibleRows() depends.
  form.show();
  QElapsedTimer timer;
  timer.start();
  form.OpenFile(path);
  QTest::keyClick(form.hexEditor, Qt::Key_End, Qt::ControlModifier);
  // grab() paints at once, so the measured time includes drawing the last rows.
  form.hexEditor->viewport()->grab();
  QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));
  QCOMPARE(form.hexEditor->GetCursorPosition(), size - 1);
  // Rounds up to whole rows: 268435456 full ones and one of 5 bytes make 268435457, and the last
  // of them must be the bottom visible row.
  QCOMPARE(form.hexEditor->TopRow() + form.hexEditor->VisibleRows(), (size + 15) / 16);
  // Without a selection, HexText() gives the byte under the cursor, here "!" = 0x21.
  QCOMPARE(form.hexEditor->HexText(), QStringLiteral("21"));
  QTest::keyClick(form.hexEditor, Qt::Key_Left, Qt::ShiftModifier);
  QTest::keyClick(form.hexEditor, Qt::Key_Left, Qt::ShiftModifier);
  // Two steps back with Shift cover three bytes, since both ends count: "N", "D" and "!".
  QCOMPARE(form.hexEditor->HexText(), QStringLiteral("4E 44 21"));
  QTest::keyClick(form.hexEditor, Qt::Key_Home, Qt::ControlModifier);
  QCOMPARE(form.hexEditor->TopRow(), 0);
}

void BrimcellTest::shrunkFileDoesNotCrash() {
  const QString path = WriteFile(*FDir, "shrinking.bin", Counting(300000));
  TForm1 form;
  form.show();
  form.OpenFile(path);
  // Cut to 10 bytes while the viewer has it open, so the size it read on opening no longer holds.
  QVERIFY(QFile::resize(path, 10));
  QTest::keyClick(form.hexEditor, Qt::Key_End, Qt::ControlModifier);
  form.hexEditor->viewport()->grab();
  uchar byte = 0;
  QVERIFY(!form.hexEditor->ByteAt(299999, byte));
  // The cursor's byte cannot be read any more, so the text is empty instead of holding an invented
  // value.
  QCOMPARE(form.hexEditor->HexText(), QString());
  // The bytes that are left must still be readable after the failed reads.
  QVERIFY(form.hexEditor->ByteAt(9, byte));
  QCOMPARE(byte, uchar(9));
}

void BrimcellTest::keysMoveAndSelect_data() {
  QTest::addColumn<QList<QKeyCombination>>("keys");
  QTest::addColumn<qint64>("cursor");
  QTest::addColumn<QString>("copied");
  using K = QList<QKeyCombination>;
  const auto shift = Qt::ShiftModifier;
  QTest::newRow("right") << K{Qt::Key_Right} << qint64(1) << "01";
  QTest::newRow("down a row") << K{Qt::Key_Down} << qint64(16) << "10";
  QTest::newRow("left at the start stays") << K{Qt::Key_Left} << qint64(0) << "00";
  QTest::newRow("up at the top stays") << K{Qt::Key_Up} << qint64(0) << "00";
  QTest::newRow("end of row") << K{Qt::Key_End} << qint64(15) << "0F";
  // The cursor goes 0, 16, 32, 33. The fourth key would lead to 49, past the last byte 39, so it
  // does nothing and does not jump to the end.
  QTest::newRow("down past the last byte stays") << K{Qt::Key_Down, Qt::Key_Down, Qt::Key_Right, Qt::Key_Down}
                                                     << qint64(33) << "21";
  QTest::newRow("end of data") << K{QKeyCombination(Qt::ControlModifier, Qt::Key_End)} << qint64(39) << "27";
  // The selection starts at 1, where the cursor stood when Shift was first held, and includes both
  // ends.
  QTest::newRow("shift selects both ends")
      << K{Qt::Key_Right, QKeyCombination(shift, Qt::Key_Right), QKeyCombination(shift, Qt::Key_Right)} << qint64(3)
      << "01 02 03";
  // From 16 back to 15: the bytes are copied in file order, whichever way the selection was made.
  QTest::newRow("selection backwards") << K{Qt::Key_Down, QKeyCombination(shift, Qt::Key_Left)} << qint64(15)
                                       << "0F 10";
  // Shift+Right selects 0 and 1. The plain key then moves from 1 to 2 and leaves only that byte to
  // copy.
  QTest::newRow("plain key drops the selection")
      << K{QKeyCombination(shift, Qt::Key_Right), Qt::Key_Right} << qint64(2) << "02";
}

void BrimcellTest::keysMoveAndSelect() {
  QFETCH(QList<QKeyCombination>, keys);
  QFETCH(qint64, cursor);
  QFETCH(QString, copied);
  TForm1 form;
  form.OpenFile(WriteFile(*FDir, "rows.bin", Counting(40)));
  for (const QKeyCombination key : keys)
    QTest::keyClick(form.hexEditor, key.key(), key.keyboardModifiers());
  QCOMPARE(form.hexEditor->GetCursorPosition(), cursor);
  // Two rows in succession expect "00", so text left over from the one before could hide a failed
  // copy.
  QApplication::clipboard()->clear();
  QTest::keyClick(form.hexEditor, Qt::Key_C, Qt::ControlModifier);
  QCOMPARE(QApplication::clipboard()->text(), copied);
}

void BrimcellTest::mouseSetsCursorAndSelects() {
  TForm1 form;
  form.show();
  form.OpenFile(WriteFile(*FDir, "rows.bin", Counting(40)));
  QWidget *view = form.hexEditor->viewport();
  // Rows are one font height tall and start at the top, so row r has its middle at r * row + row /
  // 2.
  const int row = form.hexEditor->fontMetrics().height();
  // Find the hex cell of byte 18 (row 1, column 2) by scanning the row from the left.
  QPoint target;
  // The loop ends at the first x that puts the cursor on 18. isNull() means (0, 0), and y is never
  // 0 here, so a found point cannot be taken for a missing one.
  for (int x = 0; x < view->width() && target.isNull(); ++x) {
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(x, row + row / 2));
    if (form.hexEditor->GetCursorPosition() == 18)
      target = QPoint(x, row + row / 2);
  }
  QVERIFY(!target.isNull());
  QTest::mouseClick(view, Qt::LeftButton, Qt::ShiftModifier, QPoint(target.x(), row * 2 + row / 2));
  QCOMPARE(form.hexEditor->SelStart(), 18);
  // One row further down is 16 bytes on: 18 + 16 = 34.
  QCOMPARE(form.hexEditor->SelEnd(), 34);
  QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, target);
  // -1 stands for "no selection"; a plain click drops it.
  QCOMPARE(form.hexEditor->SelStart(), -1);
  // A click below the last row lands on the last byte.
  QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(target.x(), row * 10));
  QCOMPARE(form.hexEditor->GetCursorPosition(), 39);
}

void BrimcellTest::charactersShownAsWindows1252_data() {
  QTest::addColumn<int>("byte");
  QTest::addColumn<QString>("shown");
  // The rows cover each kind of byte: a plain letter, control characters shown as a dot, values
  // that Windows-1252 maps elsewhere (0x80 to U+20AC), the undefined ones, also dots, and 0xE4,
  // which keeps its Latin-1 value.
  QTest::newRow("letter") << 0x41 << "A";
  QTest::newRow("line feed") << 0x0A << ".";
  QTest::newRow("delete") << 0x7F << ".";
  QTest::newRow("euro") << 0x80 << QString(QChar(0x20AC));
  QTest::newRow("undefined 0x81") << 0x81 << ".";
  QTest::newRow("undefined 0x9D") << 0x9D << ".";
  QTest::newRow("y diaeresis") << 0x9F << QString(QChar(0x0178));
  QTest::newRow("a umlaut") << 0xE4 << QString(QChar(0xE4));
}

void BrimcellTest::charactersShownAsWindows1252() {
  QFETCH(int, byte);
  QFETCH(QString, shown);
  QCOMPARE(QString(THexEditor::DisplayChar(uchar(byte))), shown);
}

void BrimcellTest::evenColumnsAreGreen() {
  TForm1 form;
  form.show();
  // All 16 bytes are the same, so a difference in colour can only come from the column.
  form.OpenFile(WriteFile(*FDir, "eights.bin", QByteArray(16, char(0x88))));
  const QImage image = form.hexEditor->viewport()->grab().toImage();
  const int middle = form.hexEditor->fontMetrics().height() / 2;
  int green = 0, black = 0;
  for (int x = 0; x < image.width(); ++x) {
    const QColor c = image.pixelColor(x, middle);
    // The limits pick clearly green and clearly black pixels; the blended edges of glyphs may fall
    // in neither group.
    if (c.green() > 90 && c.red() < 60 && c.blue() < 60)
      ++green;
    if (c.green() < 40 && c.red() < 40 && c.blue() < 40)
      ++black;
  }
  QVERIFY(green > 0);
  QVERIFY(black > 0);
  // The offset gutter has the button face.
  QCOMPARE(image.pixelColor(1, middle), form.hexEditor->palette().color(QPalette::Button));
}

void BrimcellTest::filterInQtForm() {
  const QStringList filters = OpenFilters();
  QCOMPARE(filters.size(), 12);
  // Only the first two words are compared, which leaves out the pattern list that follows them.
  QCOMPARE(filters[0].section(u' ', 0, 1), QStringLiteral("Kompatible Dateien"));
  QCOMPARE(filters[1], QStringLiteral("Alle Dateien (*)"));
  QCOMPARE(filters[2], QStringLiteral("Projekt-Dateien (*.hvp)"));
  QCOMPARE(filters[4], QStringLiteral("HTML (*.html *.htm *.xhtml *.shtml *.tpl)"));
  QCOMPARE(filters.last(), QStringLiteral("Bild-Dateien (*.gif *.jpg *.jpeg *.bmp *.png)"));
}

void BrimcellTest::captionsAreGerman() {
  TForm1 form;
  // The caption is the name the program lists the viewer under, not the library's file name.
  QCOMPARE(form.windowTitle(), QStringLiteral("Hex-Betrachter"));
  QCOMPARE(form.barHexOpen->text(), QStringLiteral("Datei öffnen"));
  QCOMPARE(form.barHexOpen->toolTip(), QStringLiteral("Datei öffnen"));
  // value() yields an empty string when the list is too short, so that case fails the comparison
  // and does not crash.
  QCOMPARE(form.dlgOpen->nameFilters().value(1), QStringLiteral("Alle Dateien (*)"));
}

QTEST_MAIN(BrimcellTest)
#include "Brimcell_test.moc"
