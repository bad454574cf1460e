// Tests of the file questions: answered by a test, or shown as the real dialog.
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/ModalStandingAnswers.h"
#include "support/FileListTexts.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <QtTest>

namespace {

const QString Filter = QStringLiteral("HTML|*.html|Text|*.txt|Alle Dateien|*.*");

// One of the three file questions by its kind, its answer as a list (empty: cancelled).
QStringList AskByKind(int kind, const QString &dir, int *filterIndex) {
  switch (kind) {
  case TModalRequest::OpenFile: {
    const QString file = AskOpenFileName(nullptr, QStringLiteral("Öffnen"), dir, Filter, filterIndex);
    return file.isEmpty() ? QStringList() : QStringList{file};
  }
  case TModalRequest::OpenFiles:
    return AskOpenFileNames(nullptr, QStringLiteral("Öffnen"), dir, Filter, filterIndex);
  default: {
    const QString file = AskSaveFileName(nullptr, QStringLiteral("Speichern"), dir + QStringLiteral("/neu.html"),
                                         Filter, filterIndex);
    return file.isEmpty() ? QStringList() : QStringList{file};
  }
  }
}

const int FileKinds[] = {TModalRequest::OpenFile, TModalRequest::OpenFiles, TModalRequest::SaveFile};

QByteArray KindName(int kind) {
  return kind == TModalRequest::OpenFile ? "open " : kind == TModalRequest::OpenFiles ? "open several " : "save ";
}

} // namespace

class ModalRunnerTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void cleanup() { SetModalAnswerer(nullptr); }
  void answeredFileQuestions_data();
  void answeredFileQuestions();
  void realFileDialogs_data();
  void realFileDialogs();
  void saveDialogOffersTheGivenName();
  void fileListsFollowTheProgramsLanguage_data();
  void fileListsFollowTheProgramsLanguage();
  void standingAnswerComesBeforeTheAnswerer();
  void dialogOpensAboveAStayOnTopWindow();
};

void ModalRunnerTest::answeredFileQuestions_data() {
  QTest::addColumn<int>("kind");
  QTest::addColumn<bool>("withIndex");
  QTest::addColumn<int>("result");
  QTest::addColumn<QStringList>("expected");
  const QStringList one{"/x/a.html"}, both{"/x/a.html", "/x/b.html"};
  for (const int kind : FileKinds) {
    const QByteArray name = KindName(kind);
    const QStringList chosen = kind == TModalRequest::OpenFiles ? both : one;
    QTest::newRow(name + "chosen") << kind << true << int(mrOk) << chosen;
    QTest::newRow(name + "cancelled") << kind << true << int(mrCancel) << QStringList();
    QTest::newRow(name + "without filter index") << kind << false << 1 << chosen;
  }
}

void ModalRunnerTest::answeredFileQuestions() {
  QFETCH(int, kind);
  QFETCH(bool, withIndex);
  QFETCH(int, result);
  QFETCH(QStringList, expected);
  TModalRequest asked;
  SetModalAnswerer([&](const TModalRequest &request) -> std::optional<TModalReply> {
    asked = request;
    return TModalReply{result, {"/x/a.html", "/x/b.html"}, 3};
  });
  int index = 2;
  QCOMPARE(AskByKind(kind, QStringLiteral("/start"), withIndex ? &index : nullptr), expected);
  QCOMPARE(int(asked.Kind), kind);
  QCOMPARE(asked.Caption, kind == TModalRequest::SaveFile ? QStringLiteral("Speichern") : QStringLiteral("Öffnen"));
  QCOMPARE(asked.Directory, kind == TModalRequest::SaveFile ? QString() : QStringLiteral("/start"));
  QCOMPARE(asked.FileName, kind == TModalRequest::SaveFile ? QStringLiteral("/start/neu.html") : QString());
  QCOMPARE(asked.Filter, Filter);
  QCOMPARE(asked.FilterIndex, withIndex ? 2 : 1);
  // The reply's filter index comes back, chosen or not.
  QCOMPARE(index, withIndex ? 3 : 2);
}

void ModalRunnerTest::realFileDialogs_data() {
  QTest::addColumn<int>("kind");
  QTest::addColumn<bool>("accept");
  for (const int kind : FileKinds) {
    const QByteArray name = KindName(kind);
    QTest::newRow(name + "chosen") << kind << true;
    QTest::newRow(name + "cancelled") << kind << false;
  }
}

// Without an answerer the real dialog runs; it shows the filter at the given index and
// the filter chosen in it comes back as an index.
void ModalRunnerTest::realFileDialogs() {
  QFETCH(int, kind);
  QFETCH(bool, accept);
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const QString existing = dir.filePath(QStringLiteral("page.html"));
  QFile file(existing);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.close();
  // Saving picks a new name, so the dialog asks nothing more.
  const QString chosen = kind == TModalRequest::SaveFile ? dir.filePath(QStringLiteral("neu.html")) : existing;

  QString shownFilter;
  int answered = 0, ticks = 0;
  QTimer timer;
  connect(&timer, &QTimer::timeout, [&] {
    // The dialog gets a few ticks to finish setting itself up before it is answered.
    auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
    if (!dialog || ++ticks < 10)
      return;
    // A dialog still open after being answered would hang the test: close it.
    if (++answered > 1) {
      dialog->reject();
      return;
    }
    shownFilter = dialog->selectedNameFilter();
    if (accept) {
      dialog->selectNameFilter(QStringLiteral("Alle Dateien (*)"));
      auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
      QVERIFY(name);
      name->setText(chosen.section(u'/', -1));
      QMetaObject::invokeMethod(dialog, "accept");
    } else {
      dialog->reject();
    }
  });
  timer.start(20);
  int index = 2;
  const QStringList files = AskByKind(kind, dir.path(), &index);
  QCOMPARE(answered, 1);
  // The dialog shows the descriptions alone.
  QCOMPARE(shownFilter, QStringLiteral("Text"));
  QCOMPARE(files, accept ? QStringList{chosen} : QStringList());
  QCOMPARE(index, accept ? 3 : 2);
}

// A first filter listing several extensions must leave the given name's own
// extension: saving pic.png is not offered as pic.bmp.
void ModalRunnerTest::saveDialogOffersTheGivenName() {
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  QString shownName, shownFolder;
  QTimer timer;
  connect(&timer, &QTimer::timeout, [&] {
    auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
    if (!dialog)
      return;
    shownName = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->text();
    shownFolder = dialog->directory().absolutePath();
    dialog->reject();
  });
  timer.start(20);
  int index = 1;
  const QString file = AskSaveFileName(nullptr, QStringLiteral("Speichern"), dir.filePath(QStringLiteral("pic.png")),
                                       QStringLiteral("Alle Bild-Dateien|*.bmp;*.gif;*.png|PNG|*.png"), &index);
  QVERIFY(file.isEmpty());
  QCOMPARE(shownName, QStringLiteral("pic.png"));
  QCOMPARE(shownFolder, QDir(dir.path()).absolutePath());
}

void ModalRunnerTest::fileListsFollowTheProgramsLanguage_data() {
  QTest::addColumn<int>("kind");
  for (const int kind : FileKinds)
    QTest::newRow(KindName(kind).trimmed()) << kind;
  QTest::newRow("folder") << int(TModalRequest::Folder);
}

// Sizes and dates are written in the program's language, not in the system's.
void ModalRunnerTest::fileListsFollowTheProgramsLanguage() {
  QFETCH(int, kind);
  const QLocale program = UseProgramLocaleOtherThanSystem();
  const auto restore = qScopeGuard([] { QLocale::setDefault(QLocale::system()); });
  QTemporaryDir dir;
  QVERIFY(WriteFileListFolder(dir.path()));
  // The folder dialog lists folders only.
  const QString entry = kind == TModalRequest::Folder ? QStringLiteral("sub") : QStringLiteral("data.html");
  QStringList shown;
  SetModalAnswerer([&](const TModalRequest &request) -> std::optional<TModalReply> {
    auto *dialog = qobject_cast<QFileDialog *>(request.Dialog);
    if (!dialog)
      return std::nullopt;
    shown = ShownSizeAndDate(*dialog, entry);
    return TModalReply{mrCancel};
  });
  // A dialog the answerer never sees must not hang the test.
  QTimer guard;
  connect(&guard, &QTimer::timeout, [] {
    if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget()))
      dialog->reject();
  });
  guard.start(3000);
  if (kind == TModalRequest::Folder)
    QVERIFY(AskFolder(nullptr, QStringLiteral("Ordner"), dir.path()).isEmpty());
  else
    QVERIFY(AskByKind(kind, dir.path(), nullptr).isEmpty());
  QCOMPARE(shown, SizeAndDateIn(program, dir.filePath(entry)));
}

void ModalRunnerTest::standingAnswerComesBeforeTheAnswerer() {
  int asked = 0;
  SetModalAnswerer([&asked](const TModalRequest &) -> std::optional<TModalReply> {
    ++asked;
    return TModalReply{mrOk};
  });
  QDialog dialog;
  dialog.setObjectName("TformQuiet");
  SetStandingModalAnswer("TformQuiet", mrCancel);
  QCOMPARE(ExecModal(&dialog), int(mrCancel));
  QCOMPARE(asked, 0);
  SetStandingModalAnswer("TformQuiet", std::nullopt);
  QCOMPARE(ExecModal(&dialog), int(mrOk));
  QCOMPARE(asked, 1);
}

// A tool window that stays on top (the project's colour table, to-do list, notes) asks through a
// dialog owned by the main window; that dialog must not open beneath it.
void ModalRunnerTest::dialogOpensAboveAStayOnTopWindow() {
  QWidget main;
  main.show();
  QWidget tool(&main, Qt::Window | Qt::WindowStaysOnTopHint);
  tool.show();
  tool.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&tool));
  QDialog dialog(&main);
  bool onTopWhileShown = false;
  QWindow *ownerWhileShown = nullptr;
  QTimer::singleShot(0, &dialog, [&] {
    onTopWhileShown = dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    ownerWhileShown = dialog.windowHandle()->transientParent();
    dialog.accept();
  });
  QCOMPARE(ExecModal(&dialog), int(QDialog::Accepted));
  QVERIFY(onTopWhileShown);
  QCOMPARE(ownerWhileShown, tool.windowHandle());
  // Asked again from the main window, it is an ordinary dialog of the main window.
  QVERIFY(!dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  QCOMPARE(dialog.windowHandle()->transientParent(), main.windowHandle());
}

QTEST_MAIN(ModalRunnerTest)
#include "ModalRunner_test.moc"
