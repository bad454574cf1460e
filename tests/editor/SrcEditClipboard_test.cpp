// Tests of the control's clipboard (plain text and the block with the selection mode),
// text drag between controls and dropped files.
#include "editor/SrcEdit.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QtTest>

// The control with its drag handlers open to synthetic events (Qt delivers drops only
// while its own drag manager runs one).
class TDropEdit : public TSrcEdit {
public:
  using TSrcEdit::TSrcEdit;
  using TSrcEdit::dragMoveEvent;
  using TSrcEdit::dropEvent;
};

namespace {

// A null argument leaves its format out, so a test can offer text alone, a block alone or both.
// The clipboard takes ownership of the data, which is why it is not deleted here, and the new data
// replaces everything put there before.
void SetClipboard(const QString *text, const QByteArray *block) {
  auto *data = new QMimeData;
  if (text)
    data->setText(*text);
  if (block)
    data->setData(SrcEditClipboardFormat(), *block);
  QGuiApplication::clipboard()->setMimeData(data);
}

// Gives the raw bytes, or an empty array when the clipboard holds no such format.
QByteArray ClipboardBlock() { return QGuiApplication::clipboard()->mimeData()->data(SrcEditClipboardFormat()); }

// The pixel inside the text cell of buffer position (char, line).
QPoint CellPoint(TCustomSrcEdit &edit, int ch, int line) {
  // The conversion goes through display columns, so a tab or a wrapped row before the character
  // would be counted. One pixel is added each way to land inside the cell and not on its corner.
  return edit.RowColumnToPixels(edit.BufferToDisplayPos(BufferCoord(ch, line))) + QPoint(1, 1);
}

// Calls the handler directly with data made by the source, through which the target can find the
// editor the text came from. The event only points to the data, so the data has to live until the
// handler returns.
void Drop(TDropEdit &target, TCustomSrcEdit &source, QPoint at, Qt::KeyboardModifiers modifiers) {
  std::unique_ptr<QMimeData> data(source.CreateDragData());
  QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, modifiers);
  target.dropEvent(&drop);
}

} // namespace

// The system clipboard is shared by all these tests and keeps its contents between them. A test
// that depends on certain contents puts them there first, by SetClipboard or by copying from an
// editor.
class SrcEditClipboardTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void blockDecoding_data();
  void blockDecoding();
  void copyWritesTextAndBlock();
  void copyOfNothingLeavesClipboard();
  void cutAndReadOnly();
  void pastePlainText();
  void pasteRefusesForeignMode();
  void pasteReplacingSelectionIsOneUndo();
  void columnBlockComesBackAsColumn();
  void dropBetweenEditors_data();
  void dropBetweenEditors();
  void dropWithinEditor_data();
  void dropWithinEditor();
  void dropOntoReadOnlyIsRefused();
  void droppedFilesKeptWhole();
};

void SrcEditClipboardTest::blockDecoding_data() {
  QTest::addColumn<QByteArray>("block");
  QTest::addColumn<bool>("ok");
  QTest::addColumn<int>("mode");
  QTest::addColumn<QString>("text");

  // A block is one byte for the mode, the text in UTF-8 and a closing NUL. The size is given
  // because the bytes contain NULs, where a plain literal would end: 1 + 6 + 1 = 8.
  QTest::newRow("normal") << QByteArray("\0ab\r\ncd\0", 8) << true << 0 << "ab\r\ncd";
  QTest::newRow("line") << QByteArray("\1x\0", 3) << true << 1 << "x";
  QTest::newRow("column") << QByteArray("\2a\r\nb\0", 6) << true << 2 << "a\r\nb";
  QTest::newRow("no NUL: read to the end") << QByteArray("\0abc", 4) << true << 0 << "abc";
  // Whatever follows the first NUL after the mode byte is ignored, even if it looks like text.
  QTest::newRow("text ends at the first NUL") << QByteArray("\0ab\0junk\0", 9) << true << 0 << "ab";
  // Two bytes for the first letter and three for the second, with the mode and the NUL, make 7.
  QTest::newRow("UTF-8 text") << QByteArray("\0\xC3\xA4\xE2\x82\xAC\0", 7) << true << 0 << QString::fromUtf8("ä€");
  // A single mode byte is a sound block with empty text, while no bytes at all is a refusal,
  // because the mode is missing.
  QTest::newRow("mode only") << QByteArray("\0", 1) << true << 0 << "";
  QTest::newRow("empty block") << QByteArray() << false << 0 << "";
  // 3 is the first value after the column mode, so it checks the upper limit of the modes.
  QTest::newRow("unknown mode") << QByteArray("\3abc\0", 5) << false << 0 << "";
  // As a signed char this byte is -1, which a check for values above 2 alone would let through.
  // The literal is split because "abc" would otherwise be read as more digits of the hex escape.
  QTest::newRow("high mode byte") << QByteArray("\xFF" "abc\0", 5) << false << 0 << "";
}

void SrcEditClipboardTest::blockDecoding() {
  QFETCH(QByteArray, block);
  QFETCH(bool, ok);
  QFETCH(int, mode);
  QFETCH(QString, text);
  // Starts with a mode other than normal, so the rows expecting 0 show that the decoder really
  // writes it.
  TSrcSelectionMode m = smLine;
  QString t;
  QCOMPARE(SrcEditDecodeClipboardBlock(block, m, t), ok);
  // After a refusal only the returned value counts; the mode and the text are not looked at.
  if (!ok)
    return;
  QCOMPARE(int(m), mode);
  QCOMPARE(t, text);
  // What we write reads back the same.
  TSrcSelectionMode m2 = smNormal;
  QString t2;
  QVERIFY(SrcEditDecodeClipboardBlock(SrcEditEncodeClipboardBlock(m, t), m2, t2));
  QCOMPARE(m2, m);
  QCOMPARE(t2, t);
}

void SrcEditClipboardTest::copyWritesTextAndBlock() {
  TSrcEdit edit;
  edit.SetText(QStringLiteral("abcd\r\nefgh"));
  edit.SetCaretXY(BufferCoord(2, 1));
  // The selection starts at the caret set above, so moving its end gives "bcd", the break and
  // "ef".
  edit.SetBlockEnd(BufferCoord(3, 2));
  edit.SetReadOnly(true); // copying works on read-only editors too
  edit.CopyToClipboard();
  QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("bcd\r\nef"));
  QCOMPARE(ClipboardBlock(), QByteArray("\0bcd\r\nef\0", 9));
  QCOMPARE(edit.Text(), QStringLiteral("abcd\r\nefgh"));
}

void SrcEditClipboardTest::copyOfNothingLeavesClipboard() {
  const QString before = QStringLiteral("kept");
  SetClipboard(&before, nullptr);
  TSrcEdit edit;
  edit.SetText(QStringLiteral("abcd"));
  edit.SetCaretXY(BufferCoord(2, 1));
  // With nothing selected, neither copying nor cutting may touch the clipboard: the earlier text
  // stays and no empty block is put beside it.
  edit.CopyToClipboard();
  edit.CutToClipboard();
  QCOMPARE(QGuiApplication::clipboard()->text(), before);
  QVERIFY(!QGuiApplication::clipboard()->mimeData()->hasFormat(SrcEditClipboardFormat()));
  QCOMPARE(edit.Text(), QStringLiteral("abcd"));
}

void SrcEditClipboardTest::cutAndReadOnly() {
  TSrcEdit edit;
  edit.SetText(QStringLiteral("abcd"));
  edit.SetCaretXY(BufferCoord(2, 1));
  edit.SetBlockEnd(BufferCoord(4, 1));
  edit.SetReadOnly(true);
  edit.CutToClipboard();
  QCOMPARE(edit.Text(), QStringLiteral("abcd"));
  // Pasting is refused because the editor is read-only, whatever the clipboard holds.
  QVERIFY(!edit.CanPaste());
  edit.PasteFromClipboard();
  QCOMPARE(edit.Text(), QStringLiteral("abcd"));

  edit.SetReadOnly(false);
  edit.CutToClipboard();
  QCOMPARE(edit.Text(), QStringLiteral("ad"));
  QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("bc"));
  QVERIFY(edit.CanPaste());
  // The cut left the caret where "bc" had been, so pasting restores the text and ends with the
  // caret after it, at 4.
  edit.PasteFromClipboard();
  QCOMPARE(edit.Text(), QStringLiteral("abcd"));
  QCOMPARE(edit.CaretXY(), BufferCoord(4, 1));
}

void SrcEditClipboardTest::pastePlainText() {
  const QString text = QStringLiteral("xy\r\nz");
  SetClipboard(&text, nullptr);
  TSrcEdit edit;
  edit.SetText(QStringLiteral("abcd"));
  edit.SetCaretXY(BufferCoord(3, 1));
  QVERIFY(edit.CanPaste());
  edit.PasteFromClipboard();
  QCOMPARE(edit.Text(), QStringLiteral("abxy\r\nzcd"));
  QCOMPARE(edit.CaretXY(), BufferCoord(2, 2));
}

void SrcEditClipboardTest::pasteRefusesForeignMode() {
  // Another program's block with a mode this control does not know: the plain text is used.
  const QString text = QStringLiteral("plain");
  // The literal is split after the mode byte because "b" would otherwise count as a digit of the
  // hex escape.
  const QByteArray block("\x07" "block\0", 7);
  SetClipboard(&text, &block);
  TSrcEdit edit;
  edit.PasteFromClipboard();
  QCOMPARE(edit.Text(), QStringLiteral("plain"));

  // The block is preferred when it is sound.
  const QByteArray good("\0block\0", 7);
  // Text and block differ on purpose, so the result tells which of the two was pasted.
  SetClipboard(&text, &good);
  edit.SetText(QString());
  edit.PasteFromClipboard();
  QCOMPARE(edit.Text(), QStringLiteral("block"));

  // A broken block without plain text beside it is a failed paste.
  SetClipboard(nullptr, &block);
  QVERIFY_THROWS_EXCEPTION(ESrcEditError, edit.PasteFromClipboard());
  // The exception must not leave a count above zero behind in the undo list.
  QCOMPARE(edit.UndoList()->BlockCount(), 0);
}

void SrcEditClipboardTest::pasteReplacingSelectionIsOneUndo() {
  TSrcEdit source;
  source.SetText(QStringLiteral("one\r\ntwo"));
  source.SelectAll();
  source.CopyToClipboard();

  TSrcEdit edit;
  edit.SetText(QStringLiteral("abcdef"));
  edit.SetCaretXY(BufferCoord(5, 1));
  // The end is set before the caret, so the paste also has to replace a selection made backwards:
  // characters 2 to 4, "bcd".
  edit.SetBlockEnd(BufferCoord(2, 1));
  edit.PasteFromClipboard();
  QCOMPARE(edit.Text(), QStringLiteral("aone\r\ntwoef"));
  // Removing the old text and inserting the new one count as one step. A single undo brings back
  // the text and the selection with it.
  edit.Undo();
  QCOMPARE(edit.Text(), QStringLiteral("abcdef"));
  QCOMPARE(edit.SelText(), QStringLiteral("bcd"));
}

void SrcEditClipboardTest::columnBlockComesBackAsColumn() {
  TSrcEdit source;
  source.SetText(QStringLiteral("abcd\r\nef\r\nijkl"));
  // With this option SelText leaves out the filling of short rows. The copy has to keep it all the
  // same, or the rows would lose their common width.
  source.SetOptions(source.Options() | eoTrimTrailingSpaces);
  source.SetSelectionMode(smColumn);
  source.SetCaretXY(BufferCoord(2, 1));
  source.SetBlockEnd(BufferCoord(4, 3));
  source.CopyToClipboard();
  QCOMPARE(ClipboardBlock().left(1), QByteArray("\2", 1));
  // The short middle row keeps its filling space; plain text holds the rows by CR LF.
  QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("bc\r\nf \r\njk"));

  TSrcEdit target;
  target.SetText(QStringLiteral("123\r\n456\r\n789"));
  target.SetCaretXY(BufferCoord(2, 1));
  // The target was never put in column mode; the block's mode byte decides. Each row goes in at
  // column 2 of its own line, and the filling after "f" moves "56" as far right as the ends of the
  // other lines.
  target.PasteFromClipboard();
  QCOMPARE(target.Text(), QStringLiteral("1bc23\r\n4f 56\r\n7jk89"));
}

void SrcEditClipboardTest::dropBetweenEditors_data() {
  QTest::addColumn<int>("modifiers");
  QTest::addColumn<QString>("sourceText");
  QTest::addColumn<QString>("targetText");
  // Between two editors a drop without modifiers copies; only Shift takes the text out of the
  // source.
  QTest::newRow("copy") << int(Qt::NoModifier) << "abcd" << "xybcz";
  QTest::newRow("Ctrl copies too") << int(Qt::ControlModifier) << "abcd" << "xybcz";
  QTest::newRow("Shift moves") << int(Qt::ShiftModifier) << "ad" << "xybcz";
}

void SrcEditClipboardTest::dropBetweenEditors() {
  QFETCH(int, modifiers);
  QFETCH(QString, sourceText);
  QFETCH(QString, targetText);

  QWidget window;
  TDropEdit source(&window), target(&window);
  source.setGeometry(0, 0, 300, 200);
  target.setGeometry(0, 200, 300, 200);
  window.show();
  source.SetText(QStringLiteral("abcd"));
  source.SetCaretXY(BufferCoord(2, 1));
  source.SetBlockEnd(BufferCoord(4, 1));
  target.SetText(QStringLiteral("xyz"));

  // Character 3 is "z", so the text goes in before it.
  Drop(target, source, CellPoint(target, 3, 1), Qt::KeyboardModifiers(modifiers));
  QCOMPARE(source.Text(), sourceText);
  QCOMPARE(target.Text(), targetText);
}

// "abcdefgh" with "cd" selected, dropped at `at` (a char of line 1).
void SrcEditClipboardTest::dropWithinEditor_data() {
  QTest::addColumn<int>("at");
  QTest::addColumn<bool>("ctrl");
  QTest::addColumn<QString>("expected");
  // Within one editor a drop without modifiers moves. The selection covers characters 3 and 4, so
  // 3 and 5 are its edges and 4 lies inside; a move to any of these changes nothing.
  QTest::newRow("move right after its own end") << 5 << false << "abcdefgh";
  QTest::newRow("move onto its own start") << 3 << false << "abcdefgh";
  QTest::newRow("move into itself") << 4 << false << "abcdefgh";
  // At an edge a copy does make sense and doubles the text, while a copy into the middle of the
  // selection is ignored like a move.
  QTest::newRow("copy right after its own end") << 5 << true << "abcdcdefgh";
  QTest::newRow("copy at its own start") << 3 << true << "abcdcdefgh";
  QTest::newRow("copy into itself") << 4 << true << "abcdefgh";
  // The place is counted in the text before the move: 7 is before "g". Taking out "cd" shifts that
  // place to 5, which has to be allowed for when inserting.
  QTest::newRow("move forward") << 7 << false << "abefcdgh";
  QTest::newRow("move backward") << 1 << false << "cdabefgh";
}

void SrcEditClipboardTest::dropWithinEditor() {
  QFETCH(int, at);
  QFETCH(bool, ctrl);
  QFETCH(QString, expected);

  TDropEdit edit;
  edit.resize(300, 200);
  edit.show();
  edit.SetText(QStringLiteral("abcdefgh"));
  edit.SetCaretXY(BufferCoord(3, 1));
  edit.SetBlockEnd(BufferCoord(5, 1));
  Drop(edit, edit, CellPoint(edit, at, 1), ctrl ? Qt::ControlModifier : Qt::NoModifier);
  QCOMPARE(edit.Text(), expected);
}

void SrcEditClipboardTest::dropOntoReadOnlyIsRefused() {
  QWidget window;
  TDropEdit source(&window), target(&window);
  source.setGeometry(0, 0, 300, 200);
  target.setGeometry(0, 200, 300, 200);
  window.show();
  source.SetText(QStringLiteral("abcd"));
  source.SelectAll();
  target.SetText(QStringLiteral("xyz"));
  target.SetReadOnly(true);

  std::unique_ptr<QMimeData> data(source.CreateDragData());
  QDragMoveEvent over(CellPoint(target, 2, 1), Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton,
                      Qt::NoModifier);
  // Accepted beforehand, so the check below passes only if the handler itself turns the event
  // down.
  over.accept();
  target.dragMoveEvent(&over);
  QVERIFY(!over.isAccepted());
  // Shift asks for a move. The refusal must also keep the source whole, or the text would be lost
  // from both editors.
  Drop(target, source, CellPoint(target, 2, 1), Qt::ShiftModifier);
  QCOMPARE(target.Text(), QStringLiteral("xyz"));
  QCOMPARE(source.Text(), QStringLiteral("abcd"));

  // A writable target accepts, the cursor telling copy (Ctrl) from move.
  target.SetReadOnly(false);
  data.reset(source.CreateDragData());
  QDragMoveEvent copyOver(CellPoint(target, 2, 1), Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton,
                          Qt::ControlModifier);
  target.dragMoveEvent(&copyOver);
  QVERIFY(copyOver.isAccepted());
  QCOMPARE(copyOver.dropAction(), Qt::CopyAction);

  // Data of a drag that is no longer current names no editor.
  std::unique_ptr<QMimeData> newer(target.CreateDragData());
  QCOMPARE(TCustomSrcEdit::DragSourceOf(data.get()), nullptr);
  QCOMPARE(TCustomSrcEdit::DragSourceOf(newer.get()), &target);
}

void SrcEditClipboardTest::droppedFilesKeptWhole() {
  TDropEdit edit;
  edit.resize(300, 200);
  edit.show();
  // A very long name, letters outside ASCII, a space and a "#", which in a URL would begin the
  // fragment, must all survive the way through the URL and back.
  const QString longName = QStringLiteral("/tmp/") + QString(300, u'n') + QStringLiteral(" ä€ #1.php");
  const QStringList files = {longName, QStringLiteral("/tmp/b c.html")};
  QList<QUrl> urls;
  for (const QString &f : files)
    urls << QUrl::fromLocalFile(f);
  QMimeData data;
  data.setUrls(urls);

  QStringList got;
  QPoint where;
  edit.OnDropFiles = [&](TCustomSrcEdit *, int x, int y, const QStringList &list) {
    got = list;
    where = QPoint(x, y);
  };
  // Without eoDropFiles the handler must not be called, so the list stays empty.
  QDropEvent withoutOption(QPointF(10, 12), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  edit.dropEvent(&withoutOption);
  QVERIFY(got.isEmpty());

  edit.SetOptions(edit.Options() | eoDropFiles);
  QDropEvent drop(QPointF(10, 12), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  edit.dropEvent(&drop);
  // The names arrive in the order they were dropped, with the position of the event passed on
  // unchanged.
  QCOMPARE(got, files);
  QCOMPARE(where, QPoint(10, 12));
}

QTEST_MAIN(SrcEditClipboardTest)
#include "SrcEditClipboard_test.moc"
