// Tests of the frame every plug-in library shares: its exports, result globals, input decoding and handler guard.
#include "plugins/frame/dllform.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>

extern "C" {
bool pluginSetHandle(void *handle) noexcept;
int32_t pluginInterfaceVersion() noexcept;
const char *pluginStart(const char *text, int32_t selStart, int32_t selLength) noexcept;
int32_t pluginRueckgabetyp() noexcept;
}

namespace {

// What the dialog of this test does on a start.
std::function<void(QWidget *, const TPluginInput &)> Dialog;

}  // namespace

// The frame calls this function from pluginStart but leaves its definition to each library. Here
// it forwards to Dialog, so each test can put its own behaviour behind a start; with Dialog empty
// a start does nothing.
void RunPluginDialog(QWidget *parent, const TPluginInput &input) {
  if (Dialog)
    Dialog(parent, input);
}

class PluginFrameTest : public QObject {
  Q_OBJECT
public:
  // What a start returned before any application object existed.
  QByteArray FWithoutAppText;
  bool FWithoutAppNull = false;
  // Starts at a value the test rejects, so a type that was never recorded cannot pass.
  int32_t FWithoutAppType = -1;
  bool FWithoutAppRan = false;

private Q_SLOTS:
  // Qt Test calls this before each test and each data row. The lambdas capture locals of their
  // test by reference, so none may stay installed after it.
  void init() { Dialog = nullptr; }
  void versionAndTypeBeforeAnyStart();
  void withoutApplicationNothingRuns();
  void resultHandedBackAndKept();
  void everyStartResetsTheResult();
  void inputDecoded_data();
  void inputDecoded();
  void exceptionEndsRunWithNothing();
  void handleBecomesParent();
  void handlerErrorShownAndDialogStaysOpen();
};

// main() has already made one start without an application, so the type 0 seen here also shows
// that this start left nothing behind. Asking twice shows that reading the type does not change
// it.
void PluginFrameTest::versionAndTypeBeforeAnyStart() {
  QCOMPARE(pluginInterfaceVersion(), 1);
  QCOMPARE(pluginRueckgabetyp(), 0);
  QCOMPARE(pluginRueckgabetyp(), 0);
}

// Only checks what main() recorded, because by now an application object exists.
void PluginFrameTest::withoutApplicationNothingRuns() {
  QVERIFY(!FWithoutAppNull);
  QCOMPARE(FWithoutAppText, QByteArray());
  QCOMPARE(FWithoutAppType, 0);
  QVERIFY(!FWithoutAppRan);
}

void PluginFrameTest::resultHandedBackAndKept() {
  Dialog = [](QWidget *, const TPluginInput &) {
    PluginResultText = QStringLiteral("ä\r\nb");
    PluginResultType = 1;
  };
  const char *result = pluginStart("x", 0, 0);
  QVERIFY(result);
  QCOMPARE(QByteArray(result), QByteArray("\xc3\xa4\r\nb"));
  QCOMPARE(pluginRueckgabetyp(), 1);
  QCOMPARE(pluginRueckgabetyp(), 1);
  // The pointer must stay readable after the type was asked for, since the host reads both after
  // one start.
  QCOMPARE(QByteArray(result), QByteArray("\xc3\xa4\r\nb"));
}

void PluginFrameTest::everyStartResetsTheResult() {
  // No dialog is installed here, so only pluginStart itself can have cleared these values.
  PluginResultText = QStringLiteral("left over");
  PluginResultType = 2;
  const char *result = pluginStart("", 0, 0);
  QVERIFY(result);
  QCOMPARE(*result, '\0');
  QCOMPARE(pluginRueckgabetyp(), 0);
}

void PluginFrameTest::inputDecoded_data() {
  QTest::addColumn<QByteArray>("text");
  QTest::addColumn<int>("selStart");
  QTest::addColumn<QString>("expectedText");
  QTest::addColumn<int>("expectedSelStart");
  QTest::newRow("ascii") << QByteArray("ab\r\ncd") << 4 << "ab\r\ncd" << 4;
  // The host counts UTF-8 bytes, the plug-in UTF-16 units: two umlauts of two bytes each make byte
  // 4 into position 2.
  QTest::newRow("behind umlauts") << QByteArray("\xc3\xa4\xc3\xb6x") << 4 << QString::fromUtf8("äöx") << 2;
  // An offset within a character moves back to its start, so byte 1 of "ä" gives 0.
  QTest::newRow("inside a character") << QByteArray("\xc3\xa4x") << 1 << QString::fromUtf8("äx") << 0;
  // The emoji fills bytes 1 to 4 and two UTF-16 units. Byte 3 goes back to position 1, never to 2,
  // which would split the pair.
  QTest::newRow("inside a surrogate pair") << QByteArray("a\xf0\x9f\x98\x80z") << 3 << QString::fromUtf8("a😀z") << 1;
  // Byte 5 lies behind the emoji: one unit for "a" and two for the pair make 3.
  QTest::newRow("behind a surrogate pair") << QByteArray("a\xf0\x9f\x98\x80z") << 5 << QString::fromUtf8("a😀z") << 3;
  QTest::newRow("negative") << QByteArray("abc") << -7 << "abc" << 0;
  // Limited to the length of the decoded text, 3 units, and not to its 4 bytes.
  QTest::newRow("past the end") << QByteArray("ab\xc3\xa4") << 99 << QString::fromUtf8("abä") << 3;
}

void PluginFrameTest::inputDecoded() {
  QFETCH(QByteArray, text);
  QFETCH(int, selStart);
  QFETCH(QString, expectedText);
  QFETCH(int, expectedSelStart);
  TPluginInput seen;
  // Copies the input, as the reference is only good during the call.
  Dialog = [&seen](QWidget *, const TPluginInput &input) { seen = input; };
  pluginStart(text.constData(), selStart, 0);
  QCOMPARE(seen.Text, expectedText);
  QCOMPARE(seen.SelStart, expectedSelStart);
  // A missing text is an empty one.
  pluginStart(nullptr, 5, 0);
  // The variable still holds the row's text unless the dialog ran again, and no row has an empty
  // text, so this also proves the second run.
  QCOMPARE(seen.Text, QString());
  QCOMPARE(seen.SelStart, 0);
}

void PluginFrameTest::exceptionEndsRunWithNothing() {
  Dialog = [](QWidget *, const TPluginInput &) {
    // The result is set before the throw, so the frame has to discard a half-finished one. The
    // exception must also be caught inside pluginStart, which is noexcept and would otherwise end
    // the process.
    PluginResultText = QStringLiteral("half");
    PluginResultType = 1;
    throw std::runtime_error("broken");
  };
  const char *result = pluginStart("text", 0, 0);
  QVERIFY(result);
  QCOMPARE(QByteArray(result), QByteArray());
  QCOMPARE(pluginRueckgabetyp(), 0);
}

void PluginFrameTest::handleBecomesParent() {
  // A marker that is neither null nor a widget and is never dereferenced. Finding null afterwards
  // proves that the dialog function ran.
  QWidget *seen = reinterpret_cast<QWidget *>(1);
  Dialog = [&seen](QWidget *parent, const TPluginInput &) { seen = parent; };
  pluginStart("", 0, 0);
  QCOMPARE(seen, nullptr);
  {
    // The inner block destroys the window while the library still has it as its handle.
    QWidget host;
    QVERIFY(pluginSetHandle(&host));
    pluginStart("", 0, 0);
    QCOMPARE(seen, &host);
  }
  // A host window that is gone is no parent.
  pluginStart("", 0, 0);
  QCOMPARE(seen, nullptr);
  QVERIFY(!pluginSetHandle(nullptr));
}

void PluginFrameTest::handlerErrorShownAndDialogStaysOpen() {
  QString shown;
  bool stillOpen = false;
  Dialog = [&](QWidget *parent, const TPluginInput &) {
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("frame"));
    auto *button = new QPushButton(&dialog);
    QObject::connect(button, &QPushButton::clicked, &dialog, [&dialog] {
      GuardHandler(&dialog, [] { throw EPluginError(QStringLiteral("Cannot open x.")); });
    });
    // Three nested timers drive the run. This one fires in the dialog's loop and queues the next
    // before it clicks, because click() blocks while the message box is open. The second then runs
    // inside the box's loop, notes its title and text and accepts it. The last sees whether the
    // dialog survived and closes it, so that exec() returns.
    QTimer::singleShot(0, button, [&, button] {
      QTimer::singleShot(0, &dialog, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (box) {
          shown = box->windowTitle() + u'|' + box->text();
          box->accept();
        }
        QTimer::singleShot(0, &dialog, [&] {
          stillOpen = dialog.isVisible();
          dialog.close();
        });
      });
      button->click();
    });
    dialog.exec();
  };
  const char *result = pluginStart("", 0, 0);
  // Title and text are joined to check both at once: the title comes from the dialog, the text
  // from the error.
  QCOMPARE(shown, QStringLiteral("frame|Cannot open x."));
  QVERIFY(stillOpen);
  QCOMPARE(QByteArray(result), QByteArray());
  QCOMPARE(pluginRueckgabetyp(), 0);
}

// Written out instead of using QTEST_MAIN, because one start has to happen before the QApplication
// exists. Its outcome is stored in the test object and checked later by
// withoutApplicationNothingRuns.
int main(int argc, char **argv) {
  PluginFrameTest test;
  Dialog = [&test](QWidget *, const TPluginInput &) { test.FWithoutAppRan = true; };
  const char *result = pluginStart("text", 0, 0);
  // Null is noted separately, as the byte array below is empty in both cases.
  test.FWithoutAppNull = result == nullptr;
  test.FWithoutAppText = result ? QByteArray(result) : QByteArray();
  test.FWithoutAppType = pluginRueckgabetyp();
  QApplication app(argc, argv);
  return QTest::qExec(&test, argc, argv);
}

#include "PluginFrame_test.moc"
