// Tests of the keys every tool window shares: Escape closes the print preview,
// the help, the image viewer and the file comparison like any dialog.
#include "platform/ini/MemIniFile.h"
#include "platform/ui/ModalRunner.h"
#include "settings/uHelpOwn.h"
#include "settings/uPrintPreview.h"
#include "tools/uDiff.h"
#include "tools/uImageViewer.h"

#include <QMenu>
#include <QPointer>
#include <QToolButton>
#include <QtTest>

#include <functional>

using TWindowMaker = std::function<QWidget *(TMemIniFile &)>;
Q_DECLARE_METATYPE(TWindowMaker)

class ToolWindowKeysTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void cleanup();
  void escapeClosesTheWindow_data();
  void escapeClosesTheWindow();
  void escapeInAnOpenMenuClosesOnlyTheMenu();

private:
  TMemIniFile FSettings;
};

void ToolWindowKeysTest::cleanup() {
  delete formImageViewer;
  delete formHelpOwn;
  SetModalAnswerer(nullptr);
}

void ToolWindowKeysTest::escapeClosesTheWindow_data() {
  QTest::addColumn<TWindowMaker>("make");
  QTest::addColumn<QString>("focus");
  QTest::newRow("print preview") << TWindowMaker([](TMemIniFile &) { return new TformPrintPreview; })
                                 << "editPrint";
  QTest::newRow("help") << TWindowMaker([](TMemIniFile &settings) {
    return new TformHelpOwn(settings, QStringLiteral("de"), nullptr);
  }) << "barBrowserSearchEdit";
  QTest::newRow("image viewer") << TWindowMaker([](TMemIniFile &settings) {
    return new TformImageViewer(settings, TImageViewerHost());
  }) << "scrollBox";
  QTest::newRow("file comparison") << TWindowMaker([](TMemIniFile &settings) {
    return new TformDiff(settings, TDiffHost());
  }) << "PaneA";
}

// The key goes to the focused control and reaches the window only when the
// control leaves it unused.
void ToolWindowKeysTest::escapeClosesTheWindow() {
  QFETCH(TWindowMaker, make);
  QFETCH(QString, focus);
  QPointer<QWidget> window = make(FSettings);
  window->show();
  QVERIFY(QTest::qWaitForWindowExposed(window));
  auto *target = window->findChild<QWidget *>(focus);
  QVERIFY(target);
  target->setFocus();
  QTest::keyClick(target, Qt::Key_Escape);
  QTRY_VERIFY(!window || !window->isVisible());
  delete window;
}

// A popup takes the Escape first; the window stays.
void ToolWindowKeysTest::escapeInAnOpenMenuClosesOnlyTheMenu() {
  auto *window = new TformDiff(FSettings, TDiffHost());
  QPointer<TformDiff> guard(window);
  window->show();
  QVERIFY(QTest::qWaitForWindowExposed(window));
  auto *menu = window->findChild<QMenu *>(QStringLiteral("barDiffOpenAMenu"));
  QVERIFY(menu);
  menu->popup(window->mapToGlobal(QPoint(10, 10)));
  QTRY_VERIFY(menu->isVisible());
  QTest::keyClick(menu, Qt::Key_Escape);
  QTRY_VERIFY(!menu->isVisible());
  QVERIFY(guard && window->isVisible());
  delete guard;
}

QTEST_MAIN(ToolWindowKeysTest)
#include "ToolWindowKeys_test.moc"
