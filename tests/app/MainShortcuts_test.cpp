// Tests that every key of the main window's commands reaches exactly one command.
#include "app/uMain.h"
#include "platform/text/ProgramFiles.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "services/uPaths.h"
#include "support/MainWindowFixture.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QtTest>

namespace {

// A document window as far as the main window looks at it.
class TShortcutDocumentStandIn : public QWidget, public TMainDocument {
public:
  QString DocumentFileName() const override { return QStringLiteral("/tmp/standin.html"); }
  bool NotesShown() const override { return false; }
  bool EditorModified() const override { return false; }
  bool EditorReadOnly() const override { return false; }
  bool InsertMode() const override { return true; }
  void SetInsertMode(bool) override {}
};

QWidget *AddDocument(TformMain &main) {
  auto *document = new TShortcutDocumentStandIn;
  document->setFocusPolicy(Qt::StrongFocus);
  QMdiSubWindow *window = main.mdiArea->addSubWindow(document);
  window->show();
  main.mdiArea->setActiveSubWindow(window);
  return document;
}

// Every key that a command of the window (its documents' windows included)
// listens to, with the names of the commands; keys of menu entries that only
// show the command's key are left out.
QMap<QString, QStringList> KeyOwners(const TformMain &main) {
  QMap<QString, QStringList> owners;
  for (QAction *action : main.findChildren<QAction *>()) {
    // Skips actions that cannot take a key at the moment. Since disabled ones drop out, the result
    // depends on the state of the window when this is called.
    if (action->shortcutContext() == Qt::WidgetShortcut || !action->isEnabled())
      continue;
    // Commands of another window (the quick menu) listen only while it is active.
    const auto *owner = qobject_cast<const QWidget *>(action->parent());
    // An action whose parent is no widget gives a null owner and is kept; a widget parent must lie
    // in the main window.
    if (owner && owner->window() != &main)
      continue;
    // Uses shortcuts() and not shortcut(), so that additional keys of a command are found as well.
    for (const QKeySequence &key : action->shortcuts())
      if (!key.isEmpty())
        owners[key.toString()] << (action->objectName().isEmpty() ? action->text() : action->objectName());
  }
  return owners;
}

}  // namespace

class MainShortcutsTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void init();
  void cleanup();
  void noKeyBoundTwice_data();
  void noKeyBoundTwice();
  void ctrlWClosesTheDocument();

private:
  TMainWindowFixture FFixture;
};

// Answers message boxes with OK, so that a start or a close cannot wait for a click.
void MainShortcutsTest::init() {
  QVERIFY(FFixture.Prepare(TMainWindowFixture::TUserFolder::Empty));
  SetModalAnswerer([](const TModalRequest &) -> std::optional<TModalReply> { return TModalReply{mrOk}; });
}

void MainShortcutsTest::cleanup() { FFixture.Release(); }

// The empty name stands for a start without shortcuts.dat, in which the built-in keys apply.
void MainShortcutsTest::noKeyBoundTwice_data() {
  QTest::addColumn<QString>("shortcutsFile");
  QTest::newRow("built-in table") << QString();
  QTest::newRow("shipped shortcuts.dat") << QStringLiteral(HV_TEST_SOURCE_DIR "/originals/data/shortcuts.dat");
  QTest::newRow("shipped shortcuts_original.dat")
      << QStringLiteral(HV_TEST_SOURCE_DIR "/originals/data/shortcuts_original.dat");
}

// Opens two documents, because a key that each document window brings along clashes with its own
// copy as soon as a second one is open.
void MainShortcutsTest::noKeyBoundTwice() {
  QFETCH(QString, shortcutsFile);
  QVERIFY(QDir().mkpath(UserDataPath("data")));
  if (!shortcutsFile.isEmpty()) {
    QStringList lines;
    QVERIFY(ReadProgramLines(shortcutsFile, lines));
    QVERIFY(!lines.isEmpty());
    QVERIFY(WriteProgramLines(UserDataPath("data/shortcuts.dat"), lines));
  }
  TformMain main;
  main.resize(900, 600);
  main.show();
  AddDocument(main);
  AddDocument(main);
  QStringList clashes;
  const QMap<QString, QStringList> owners = KeyOwners(main);
  // A key with two names is reported as "key: first, second". The clashes are collected first, so
  // that one failure lists them together.
  for (auto it = owners.begin(); it != owners.end(); ++it)
    if (it.value().size() > 1)
      clashes << it.key() + QStringLiteral(": ") + it.value().join(QStringLiteral(", "));
  QVERIFY2(clashes.isEmpty(), qPrintable(clashes.join(QStringLiteral("; "))));
}

// Presses the real key instead of calling the command, which covers the way from the focused
// document to the action.
void MainShortcutsTest::ctrlWClosesTheDocument() {
  TformMain main;
  main.resize(900, 600);
  main.show();
  // Qt delivers shortcuts to the active window, so the key must not be sent earlier.
  QVERIFY(QTest::qWaitForWindowActive(&main));
  QWidget *document = AddDocument(main);
  document->setFocus();
  QSignalSpy closed(main.actionCloseFile, &QAction::triggered);
  QTest::keyClick(document, Qt::Key_W, Qt::ControlModifier);
  // A key with two owners would be ambiguous to Qt and trigger neither, giving 0 here instead of
  // 1.
  QCOMPARE(closed.count(), 1);
}

QTEST_MAIN(MainShortcutsTest)
#include "MainShortcuts_test.moc"
