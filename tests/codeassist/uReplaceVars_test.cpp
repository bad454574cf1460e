// Tests of the variables dialog of the code templates: its keys, the preview and the multi-line values.
#include "codeassist/uReplaceVars.h"

#include "codeassist/uReplaceVarsMultiline.h"
#include "editor/SrcEdit.h"
#include "platform/highlighters/SrcHvVarsHighlighter.h"
#include "platform/ui/ModalRunner.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include <memory>

namespace {

// Where the focus is before the key.
enum TStart { stRow0, stRow1, stOk, stCancel };
// What holds the focus afterwards.
enum TFocus { fcRow0, fcRow1, fcOk, fcCancel, fcClosed };

} // namespace

// Drives the real dialog through key presses and button clicks, then checks the focus, the values
// and the preview. The key and preview tests need a shown, active window. The multi-line test
// works on a dialog that is never shown and answers the inner dialog through the modal answerer.
class ReplaceVarsTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TformReplaceVars> Show(const QString &text = QStringLiteral("$var:a$ $var:b$")) {
    auto dialog = std::make_unique<TformReplaceVars>(nullptr, QStringList{"a", "b"}, text);
    dialog->show();
    // Keyboard focus exists only in an active window. On a timeout the result is null, so callers
    // have to check it before using the dialog.
    if (!QTest::qWaitForWindowActive(dialog.get()))
      return nullptr;
    return dialog;
  }

private Q_SLOTS:
  // Runs after every data row, even a failed one. The answerer captures local variables of its
  // test by reference and must not outlive them.
  void cleanup() { SetModalAnswerer(nullptr); }

  // A result of -1 marks rows where the dialog stays open. It is never compared, because the
  // result is read only when the expected focus is fcClosed.
  void keys_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("focus");
    QTest::addColumn<int>("result");
    QTest::newRow("tab: next row") << int(stRow0) << int(Qt::Key_Tab) << int(fcRow1) << -1;
    // Tab circles within the rows, and the next two rows show that it circles between the buttons
    // as well. It doesn't lead from one group to the other.
    QTest::newRow("tab: last row back to the first") << int(stRow1) << int(Qt::Key_Tab) << int(fcRow0) << -1;
    QTest::newRow("tab: ok to cancel") << int(stOk) << int(Qt::Key_Tab) << int(fcCancel) << -1;
    QTest::newRow("tab: cancel to ok") << int(stCancel) << int(Qt::Key_Tab) << int(fcOk) << -1;
    QTest::newRow("return on a row closes with ok") << int(stRow1) << int(Qt::Key_Return) << int(fcClosed)
                                                    << int(QDialog::Accepted);
    QTest::newRow("enter on a row closes with ok") << int(stRow0) << int(Qt::Key_Enter) << int(fcClosed)
                                                   << int(QDialog::Accepted);
    // Return on a button moves the focus instead of closing the dialog. Only Return or Enter on a
    // value row accepts it.
    QTest::newRow("return on cancel moves to ok") << int(stCancel) << int(Qt::Key_Return) << int(fcOk) << -1;
    QTest::newRow("return on ok moves to cancel") << int(stOk) << int(Qt::Key_Return) << int(fcCancel) << -1;
    QTest::newRow("esc on a row cancels") << int(stRow0) << int(Qt::Key_Escape) << int(fcClosed)
                                          << int(QDialog::Rejected);
    QTest::newRow("esc on ok cancels") << int(stOk) << int(Qt::Key_Escape) << int(fcClosed)
                                       << int(QDialog::Rejected);
  }

  void keys() {
    QFETCH(int, start);
    QFETCH(int, key);
    QFETCH(int, focus);
    QFETCH(int, result);
    auto dialog = Show();
    QVERIFY(dialog);
    // Indexed by both TStart and TFocus, so the first four values of the two enums must keep this
    // order. fcClosed would be index 4, past the end, and is handled before the array is used.
    QWidget *const widgets[] = {dialog->ValueEdit(0), dialog->ValueEdit(1), dialog->buttonOk, dialog->buttonCancel};
    // Editing starts on the first row.
    QTRY_COMPARE(QApplication::focusWidget(), widgets[stRow0]);
    QCOMPARE(dialog->CurrentItem(), 0);
    widgets[start]->setFocus();
    // Focus changes may arrive through the event loop, so the check is retried until it holds or
    // times out.
    QTRY_COMPARE(QApplication::focusWidget(), widgets[start]);
    // Typed on buttons as well, where it must change neither the focus nor the outcome of the next
    // key.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("v"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    if (focus == fcClosed) {
      // Closing only hides the dialog. The pointer still owns it, so its result and values can be
      // read afterwards.
      QVERIFY(!dialog->isVisible());
      QCOMPARE(dialog->result(), result);
    } else {
      QVERIFY(dialog->isVisible());
      QTRY_COMPARE(QApplication::focusWidget(), widgets[focus]);
      if (focus <= fcRow1)
        QCOMPARE(dialog->CurrentItem(), focus);
    }
    // A value typed into a row is kept when Return ends the edit.
    if (start <= stRow1)
      QCOMPARE(dialog->Values()[start], QStringLiteral("v"));
  }

  void previewShowsTheEditedVariable() {
    // The variable sits far down, behind a differently spelt occurrence, so the caret must move and scroll.
    QStringList lines(60, QStringLiteral("text"));
    lines[3] = QStringLiteral("$VAR:b$ $seltext$");
    lines[45] = QStringLiteral("  $var:b$");
    auto dialog = Show(QStringLiteral("$var:a$\r\n") + lines.join(QStringLiteral("\r\n")));
    QVERIFY(dialog);
    TSrcHvVarsSrc *highlighter = dialog->Highlighter();
    // The highlighter keeps its keyword in upper case and holds just the edited variable, so
    // moving to another row replaces the entry.
    QCOMPARE(highlighter->KeyWords(), QStringList{"$VAR:A$"});
    QCOMPARE(dialog->srcEdit->CaretXY(), BufferCoord(1, 1));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(highlighter->KeyWords(), QStringList{"$VAR:B$"});
    QCOMPARE(dialog->srcEdit->CaretXY(), BufferCoord(3, 47));
    // The caret line should sit in the middle of the view. With 20 visible lines this gives 47 -
    // 10 = 37, and a top line from 36 to 38 passes, which leaves room for rounding.
    const int middle = 47 - dialog->srcEdit->LinesInWindow() / 2;
    QVERIFY2(qAbs(dialog->srcEdit->TopLine() - middle) <= 1, qPrintable(QString::number(dialog->srcEdit->TopLine())));
    // Edited variable bold red, other variables red, the fixed placeholders navy.
    QCOMPARE(highlighter->KeyAttri()->Foreground(), clRed);
    QCOMPARE(highlighter->KeyAttri()->Style(), TFontStyles(fsBold));
    QCOMPARE(highlighter->IdentifierAttri()->Foreground(), clRed);
    QCOMPARE(highlighter->KeyEx1Attri()->Foreground(), clNavy);
    QCOMPARE(highlighter->KeyEx1Attri()->Style(), TFontStyles(0));
    // The fixed placeholders are recognised although KeyWords lists only the edited variable.
    QVERIFY(highlighter->IsKeyword(QStringLiteral("$seltext$")));
  }

  void multilineValue_data() {
    QTest::addColumn<int>("reply");
    QTest::addColumn<QString>("value");
    QTest::newRow("ok stores the line breaks") << 1 << "x$line_break$y";
    QTest::newRow("cancel keeps the value") << 2 << "a$line_break$b";
  }

  void multilineValue() {
    QFETCH(int, reply);
    QFETCH(QString, value);
    TformReplaceVars dialog(nullptr, {"a", "b"}, QStringLiteral("$var:a$$var:b$"));
    // Written to the table cell, not the editor. The next check proves that the row's editor
    // follows the cell.
    dialog.inspectorBar->item(1, 1)->setText(QStringLiteral("a$line_break$b"));
    QCOMPARE(dialog.ValueEdit(1)->text(), QStringLiteral("a$line_break$b"));
    QString shown;
    // Called in place of the modal loop, so the click below returns at once with the chosen reply.
    SetModalAnswerer([&](const TModalRequest &request) -> std::optional<TModalReply> {
      auto *multiline = qobject_cast<TformReplaceVarsMultiline *>(request.Dialog);
      // An unexpected dialog is cancelled. "shown" then stays empty and the comparison after the
      // click fails.
      if (!multiline)
        return TModalReply{2};
      shown = multiline->srcEditText->Text();
      // The text is changed in both rows, so the cancel row proves that an edit is really dropped.
      multiline->srcEditText->SetText(QStringLiteral("x\r\ny"));
      return TModalReply{reply};
    });
    // The row index is part of the button's object name, so this is the button of variable b.
    auto *button = dialog.findChild<QAbstractButton *>(QStringLiteral("buttonValue1"));
    QVERIFY(button);
    button->click();
    QCOMPARE(shown, QStringLiteral("a\r\nb"));
    QCOMPARE(dialog.Values(), (QStringList{QString(), value}));
    QCOMPARE(dialog.ValueEdit(1)->text(), value);
    QCOMPARE(dialog.CurrentItem(), 1);
  }
};

QTEST_MAIN(ReplaceVarsTest)
#include "uReplaceVars_test.moc"
