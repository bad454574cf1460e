// Tests of the search page: boxes and histories, the options dialog, find in documents, the results tree and going to hits.
#include "app/SidePanels.h"
#include "app/uMain.h"
#include "documents/uChild.h"
#include "editor/SrcEdit.h"
#include "platform/ini/MemIniFile.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "services/uMainLists.h"
#include "services/uPaths.h"
#include "services/uSettingsIni.h"
#include "services/uSettingsTable.h"
#include "webtools/SearchController.h"
#include "webtools/uFindProcess.h"
#include "webtools/uSearchAgain.h"
#include "webtools/uSearchOptions.h"
#include "webtools/uSearchResult.h"
#include "webtools/uSearchTexts.h"
#include "support/MainWindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

#include <functional>

// Each test builds a real main window on the fixture's files, drives it through its boxes, buttons
// and actions, and reads the outcome from the window's public members. Modal windows are answered
// by the function that init installs, so no test waits for a user.
class MainSearchTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void init();
  void cleanup();
  void searchHistory_data();
  void searchHistory();
  void selectionGoesIntoBoxes();
  void replaceKeyFocusesReplaceBox_data();
  void replaceKeyFocusesReplaceBox();
  void optionsDialogShowsAndStoresSwitches();
  void switchesWithoutSearchSection();
  void dialogsRunningTheirOwnLoopKeepTheirChoices();
  void findListsHitsWithPlaces_data();
  void findListsHitsWithPlaces();
  void selectionScopeListsHitsInside();
  void searchNextAndPreviousWrap();
  void changedPlaceAsksSearchAgain();
  void invalidRegexGivesErrorAndEmptyTree();
  void enterInBoxesFindsAndReplaces();
  void emptySearchWarns();
  void cancelKeepsNodesFound();
  void openFilesScopeVisitsEveryDocument();
  void closingDocumentDropsItsNodeUnderDeleteResults();

private:
  // Writes the bytes unchanged, so a test decides the line endings itself. The QFile closes when
  // the function returns, before the caller opens the path. An empty string means the file could
  // not be created.
  QString WriteFile(const QString &name, const QByteArray &bytes) {
    const QString path = FFixture.FilePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
      return QString();
    file.write(bytes);
    return path;
  }
  // Returns null if the document could not be created or none is active, so callers check the
  // result before using it.
  TformChild *Open(TformMain &main, const QString &name, const QByteArray &bytes) {
    main.show();
    if (!main.CreateMDIChild(WriteFile(name, bytes)))
      return nullptr;
    // Pending events run first so that the new subwindow's activation has been handled before the
    // active one is asked for.
    QCoreApplication::processEvents();
    return Active(main);
  }
  static QStringList ComboItems(const QComboBox *box) {
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
      items << box->itemText(i);
    return items;
  }
  static TformChild *Active(TformMain &main) {
    QMdiSubWindow *window = main.mdiArea->activeSubWindow();
    return window ? qobject_cast<TformChild *>(window->widget()) : nullptr;
  }
  // The scope and the text are set before the click because the click starts the search. click()
  // calls its slots directly, so the results can be read as soon as this returns.
  static void Find(TformMain &main, const QString &text, QRadioButton *scope) {
    scope->setChecked(true);
    main.Search().comboBoxSearch->setEditText(text);
    main.Search().buttonSearch->click();
  }
  // Messages shown, by text.
  QStringList Messages() const {
    QStringList texts;
    for (const TModalRequest &request : FRequests)
      if (request.Kind == TModalRequest::MessageBox)
        texts << request.Text;
    return texts;
  }

  TMainWindowFixture FFixture;
  // Requests of the running test in the order they came, dialogs and message boxes alike. The
  // tests touch a request's Dialog just inside the answer, while the dialog exists, and later read
  // its kind, text or class name.
  QList<TModalRequest> FRequests;
  // Answers dialogs (by object name); message boxes get OK.
  std::function<int(const TModalRequest &)> FDialogAnswer;
};

// Qt Test calls this before every test function and again before each data row.
void MainSearchTest::init() {
  QVERIFY(FFixture.Prepare());
  // One test object serves all tests, so requests left from the previous one would spoil the
  // message counts.
  FRequests.clear();
  FDialogAnswer = nullptr;
  // Installed anew each time, since one test puts its own answerer in place and the next must not
  // inherit it.
  SetModalAnswerer([this](const TModalRequest &request) -> std::optional<TModalReply> {
    // Recorded before the answer is worked out, so a dialog is listed even when no FDialogAnswer
    // is set and it gets mrOk.
    FRequests << request;
    if (request.Kind == TModalRequest::ModalDialog && FDialogAnswer)
      return TModalReply{FDialogAnswer(request)};
    return TModalReply{mrOk};
  });
}

// Runs after the test function has returned, also after a failure, so the main window local to the
// test is destroyed before the fixture is released.
void MainSearchTest::cleanup() {
  FFixture.Release();
}

void MainSearchTest::searchHistory_data() {
  QTest::addColumn<QStringList>("history");
  QTest::addColumn<QStringList>("searches");
  QTest::addColumn<bool>("restart");
  QTest::addColumn<QStringList>("expected");
  QStringList many, newest;
  for (int i = 0; i < 25; ++i)
    many << QStringLiteral("text%1").arg(i);
  // Counts down from text24 to text5, which is 20 entries with the newest first; text0 to text4
  // have dropped out.
  for (int i = 24; i >= 5; --i)
    newest << QStringLiteral("text%1").arg(i);
  QTest::newRow("20 newest kept after 25 searches") << QStringList() << many << true << newest;
  // Entries are matched without regard to case: FOO takes the place of Foo in its new spelling
  // instead of standing beside it.
  QTest::newRow("case variant on top once") << QStringList{"Foo", "bar"} << QStringList{"FOO"} << false
                                            << QStringList{"FOO", "bar"};
  // The doubled backslash in the literal gives the two characters backslash and n, not a line
  // feed. The box turns them into the line break marker.
  QTest::newRow("backslash n converted") << QStringList() << QStringList{"one\\ntwo"} << false
                                         << QStringList{"one$line_break$two"};
}

// Without a restart the box is checked in place. With one, the first window is closed and
// destroyed at the end of the block, so the second can only get the entries from what was stored.
void MainSearchTest::searchHistory() {
  QFETCH(QStringList, history);
  QFETCH(QStringList, searches);
  QFETCH(bool, restart);
  QFETCH(QStringList, expected);
  {
    TformMain main;
    // None of the searched texts occurs in this document, so the rows also show that a search
    // without hits enters the history.
    QVERIFY(Open(main, "a.txt", "nothing here\r\n"));
    main.Search().comboBoxSearch->addItems(history);
    for (const QString &text : searches)
      Find(main, text, main.Search().radioButtonAct);
    if (!restart) {
      QCOMPARE(ComboItems(main.Search().comboBoxSearch), expected);
      QCOMPARE(main.Search().comboBoxSearch->currentText(), expected.first());
      return;
    }
    QVERIFY(main.FormClose());
  }
  TformMain again;
  QCOMPARE(ComboItems(again.Search().comboBoxSearch), expected);
}

void MainSearchTest::selectionGoesIntoBoxes() {
  TformMain main;
  TformChild *child = Open(main, "a.txt", "first line\r\nsecond line\r\n");
  QVERIFY(child);
  child->GetActiveEditor()->SetCaretAndSelection(BufferCoord(7, 2), BufferCoord(7, 1), BufferCoord(7, 2));
  main.actionSearch->trigger();
  QCOMPARE(main.Search().comboBoxSearch->currentText(), QStringLiteral("line$line_break$second"));
  // A tab page's parent is the stacked widget inside the QTabWidget, so the tab widget itself is
  // two parents up.
  QCOMPARE(qobject_cast<QTabWidget *>(main.pageSearch->parentWidget()->parentWidget())->currentWidget(),
           main.pageSearch);
  main.Search().buttonInsertReplace->click();
  // The same selection goes into the replace box with its break dropped, unlike the search box,
  // which keeps it as a marker.
  QCOMPARE(main.Search().comboBoxReplace->currentText(), QStringLiteral("linesecond"));
  // The multi-line entry shows the break as one and gives it back as the marker.
  FDialogAnswer = [](const TModalRequest &request) {
    // Runs while the dialog is up and already filled. It answers 1 if the marker has become a real
    // break, giving two lines, and 2 otherwise.
    auto *text = request.Dialog->findChild<TSrcEdit *>("srcEditText");
    return text && text->Lines()->Count() == 2 && text->Lines()->Get(1) == "second" ? 1 : 2;
  };
  main.Search().comboBoxSearch->setEditText(QStringLiteral("line$line_break$second"));
  main.Search().buttonSearchMultiline->click();
  QCOMPARE(main.Search().comboBoxSearch->currentText(), QStringLiteral("line$line_break$second"));
  QCOMPARE(FRequests.last().DialogClass, QStringLiteral("formSearchReplaceMultiline"));
}

void MainSearchTest::replaceKeyFocusesReplaceBox_data() {
  QTest::addColumn<QString>("state");
  QTest::newRow("editor focused, search page shown") << "shown";
  QTest::newRow("another side page shown") << "other page";
  QTest::newRow("feature panel closed") << "panel closed";
  QTest::newRow("search page hidden") << "page hidden";
  QTest::newRow("search box focused") << "search box";
  QTest::newRow("after a search hit") << "after hit";
}

// Ctrl+R goes through the window's shortcuts from wherever the focus is and
// always ends in the replace box, so typing replaces nothing in the document.
void MainSearchTest::replaceKeyFocusesReplaceBox() {
  QFETCH(QString, state);
  TformMain main;
  TformChild *child = Open(main, "a.txt", "first line\r\nsecond line\r\n");
  QVERIFY(child);
  main.activateWindow();
  // Shortcuts and focusWidget() depend on the window being active, so nothing may be sent before
  // the window system has made it so.
  QVERIFY(QTest::qWaitForWindowActive(&main));
  // Every state starts from the visible search page; the branches below then move away from it or
  // change the focus.
  main.Search().ShowSearchPage();
  QWidget *focus = child->GetActiveEditor();
  if (state == QLatin1String("other page")) {
    // Picks a page other than the search page, wherever that one stands: index 1 if it is first,
    // else index 0.
    main.pageControlFeature->setCurrentIndex(main.pageControlFeature->indexOf(main.pageSearch) == 0 ? 1 : 0);
  } else if (state == QLatin1String("panel closed")) {
    main.actionFeature->trigger();
    QVERIFY(!main.pageSearch->isVisible());
  } else if (state == QLatin1String("page hidden")) {
    main.SidePanels().ToggleSidePage(main.pageSearch->property("Tag").toInt());
    QVERIFY(!main.pageSearch->isVisible());
  } else if (state == QLatin1String("search box")) {
    focus = main.Search().comboBoxSearch;
  } else if (state == QLatin1String("after hit")) {
    Find(main, QStringLiteral("second"), main.Search().radioButtonAct);
    // The hit stays selected in the editor. Keys that went there by mistake would overwrite
    // "second", which the text comparison at the end would reveal.
    QVERIFY(child->GetActiveEditor()->SelAvail());
  }
  focus->setFocus();
  QCoreApplication::processEvents();
  // The key goes to whatever has the focus, and to the intended widget if nothing has it, for
  // instance because that widget is hidden.
  QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : focus, Qt::Key_R, Qt::ControlModifier);
  QCoreApplication::processEvents();
  QVERIFY(main.pageSearch->isVisible());
  // The focus may arrive only after further events, so the comparison is retried. An editable
  // combo box is the focus proxy of its line edit, which is why the combo box itself is expected.
  QTRY_COMPARE(QApplication::focusWidget(), main.Search().comboBoxReplace);
  const QString before = child->GetActiveEditor()->Text();
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("new"));
  QCOMPARE(main.Search().comboBoxReplace->currentText(), QStringLiteral("new"));
  QCOMPARE(child->GetActiveEditor()->Text(), before);
}

void MainSearchTest::optionsDialogShowsAndStoresSwitches() {
  TformMain main;
  // The check box shows the opposite of this field: false appears as checked, and clearing the box
  // stores true.
  main.Search().FSearchAgain = false;
  main.Search().FSearchExtensions = QStringList{"html", "php"};
  bool greyWhileAllFiles = false, shownInverted = false;
  FDialogAnswer = [&](const TModalRequest &request) {
    auto *dialog = request.Dialog;
    auto *again = dialog->findChild<QCheckBox *>("checkBoxSearchAgain");
    auto *all = dialog->findChild<QCheckBox *>("checkBoxAllFiles");
    auto *ext = dialog->findChild<TSrcEdit *>("srcEditExt");
    shownInverted = again->isChecked();
    again->setChecked(false);
    ext->SetText(QStringLiteral("htm\r\ncss"));
    // click() emits clicked and toggled as a user's click does, while setChecked would emit just
    // toggled. The extension editor must react at once, while the dialog is still open.
    all->click();
    greyWhileAllFiles = !ext->isEnabled() && ext->ReadOnly() && ext->Color() == clBtnFace;
    return 1;
  };
  main.actionOptionsSearch->trigger();
  QVERIFY(shownInverted);
  QVERIFY(greyWhileAllFiles);
  QVERIFY(main.Search().FSearchAgain);
  QVERIFY(main.Search().FSearchAllFiles);
  // The edited extensions are taken over, one per line, even though all files are now searched and
  // their editor is disabled.
  QCOMPARE(main.Search().FSearchExtensions, (QStringList{"htm", "css"}));
  // The switches must also have reached the settings, not just the fields of the running window.
  QVERIFY(ReadSettingBool(*SettingsIni, "Search", "SearchAgain"));
  QVERIFY(ReadSettingBool(*SettingsIni, "Search", "AllFiles"));
  // Any other answer changes nothing.
  FDialogAnswer = [](const TModalRequest &request) {
    request.Dialog->findChild<QCheckBox *>("checkBoxMatchCase")->setChecked(true);
    return 2;
  };
  main.Search().buttonSearchOptions->click();
  QVERIFY(!main.Search().FSearchMatchCase);
}

// Unanswered, the two dialogs run their own loop as they do for a user, and are
// accepted from inside it; what was chosen there must still arrive.
void MainSearchTest::dialogsRunningTheirOwnLoopKeepTheirChoices() {
  TformMain main;
  // Returning no reply makes a dialog run its own event loop. Message boxes still get OK, or they
  // would block the test.
  SetModalAnswerer([](const TModalRequest &request) -> std::optional<TModalReply> {
    if (request.Kind == TModalRequest::ModalDialog)
      return std::nullopt;
    return TModalReply{mrOk};
  });
  // Declared outside the helper and captured by reference, so each tick calls whatever was
  // assigned last.
  std::function<void(QDialog *)> choose;
  const auto acceptWhenShown = [&choose] {
    // The timer has no parent and deletes itself after accepting a dialog. deleteLater is needed
    // there because the slot runs inside the timer's own signal.
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, timer, [timer, &choose] {
      // Until the dialog is up there is no active modal widget, so earlier ticks pass without
      // effect.
      if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
        choose(dialog);
        dialog->accept();
        timer->deleteLater();
      }
    });
    timer->start(10);
  };

  main.Search().FSearchMatchCase = false;
  choose = [](QDialog *dialog) { dialog->findChild<QCheckBox *>("checkBoxMatchCase")->setChecked(true); };
  // The timer must be running before the action is triggered, because trigger() does not return
  // until the dialog has closed.
  acceptWhenShown();
  main.actionOptionsSearch->trigger();
  QVERIFY(main.Search().FSearchMatchCase);
  QVERIFY(ReadSettingBool(*SettingsIni, "Search", "MatchCase"));

  choose = [](QDialog *dialog) { dialog->findChild<TSrcEdit *>("srcEditText")->SetText(QStringLiteral("a\r\nb")); };
  acceptWhenShown();
  main.Search().DoSearchMultiline();
  QCOMPARE(main.Search().comboBoxSearch->currentText(), SearchBoxFromText(QStringLiteral("a\r\nb")));
}

void MainSearchTest::switchesWithoutSearchSection() {
  // With no section to read, each switch takes its default: subfolders on, the others off, and the
  // question about searching again on.
  const TMemIniFile ini;
  const TSearchSwitches switches = ReadSearchSwitches(ini);
  QVERIFY(switches.SubDirs);
  QVERIFY(!switches.AllFiles && !switches.Cursor && !switches.MatchCase && !switches.WholeWords &&
          !switches.RegularExpression && !switches.SilentReplace && !switches.SilentSearch &&
          !switches.DeleteResults && !switches.SearchAgain);
  QVERIFY(ReadSearchAgainCheck(ini));
}

void MainSearchTest::findListsHitsWithPlaces_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<QString>("search");
  QTest::addColumn<bool>("regex");
  QTest::addColumn<QList<int>>("places");  // line, column, offset, length per hit
  // Lines and columns count from 1, offsets from 0, so a hit on the first character is 1, 1, 0.
  QTest::newRow("first characters") << QByteArray("abcdef\r\n") << "abc" << false << QList<int>{1, 1, 0, 3};
  // The hit starts at the n, column 2 and offset 1. Its length is 2 + 2 + 2 = 6, as the break
  // counts as carriage return and line feed.
  QTest::newRow("across a break") << QByteArray("one\r\ntwo\r\n") << "ne$line_break$tw" << false
                                  << QList<int>{1, 2, 1, 6};
  // The bytes hold bare line feeds, yet the second hit is at offset 4, not 3: a break counts two
  // characters in offsets whatever the file used.
  QTest::newRow("regex line start on every line") << QByteArray("ab\nab\n") << "^a" << true
                                                  << QList<int>{1, 1, 0, 1, 2, 1, 4, 1};
  // An empty list of places stands for no hit, for which the test expects a message instead of a
  // node.
  QTest::newRow("regex dot stops at a break") << QByteArray("xa\r\nb\r\n") << "a.b" << true << QList<int>{};
  // The message shows the search text as typed, whatever markers it holds.
  QTest::newRow("percent s") << QByteArray("a%s\r\n") << "%s" << false << QList<int>{1, 2, 1, 2};
  QTest::newRow("percent d") << QByteArray("%d %d\r\n") << "%d" << false << QList<int>{1, 1, 0, 2, 1, 4, 3, 2};
  QTest::newRow("percent 1") << QByteArray("%1\r\n") << "%1" << false << QList<int>{1, 1, 0, 2};
  QTest::newRow("double percent") << QByteArray("%%\r\n") << "%%" << false << QList<int>{1, 1, 0, 2};
  QTest::newRow("group reference") << QByteArray("$1\r\n") << "$1" << false << QList<int>{1, 1, 0, 2};
}

void MainSearchTest::findListsHitsWithPlaces() {
  QFETCH(QByteArray, bytes);
  QFETCH(QString, search);
  QFETCH(bool, regex);
  QFETCH(QList<int>, places);
  TformMain main;
  QVERIFY(Open(main, "a.txt", bytes));
  main.Search().FSearchRegularExpression = regex;
  Find(main, search, main.Search().radioButtonAct);
  TSearchResultsModel *model = main.Search().searchResults;
  // Without hits the file gets no node at all, and exactly one message says that the text was not
  // found.
  if (places.isEmpty()) {
    QCOMPARE(model->FileCount(), 0);
    QCOMPARE(Messages().size(), 1);
    QVERIFY(Messages()[0].contains("wurde nicht gefunden"));
    return;
  }
  QCOMPARE(model->FileCount(), 1);
  QCOMPARE(model->ResultCount(0), int(places.size() / 4));
  for (int i = 0; i < model->ResultCount(0); ++i) {
    const TSearchResult &hit = model->Result(0, i);
    // Four numbers belong to each hit, so the second hit is compared with items 4 to 7.
    QCOMPARE((QList<int>{hit.Line, hit.Column, hit.Offset, hit.Length}), places.mid(i * 4, 4));
  }
  // Both values are passed in one arg call, which fills the places in a single pass. With chained
  // calls a searched "%1" would itself be replaced by the count.
  QCOMPARE(main.Search().labelSearchResult->text(),
           QStringLiteral("'%1' wurde %2 mal gefunden").arg(search, QString::number(model->ResultCount(0))));
  QCOMPARE(main.Search().treeViewSearchResults->currentIndex(), model->ResultIndex(0, 0));
}

void MainSearchTest::selectionScopeListsHitsInside() {
  TformMain main;
  TformChild *child = Open(main, "a.txt", "ab ab ab ab ab\r\n");
  QVERIFY(child);
  TCustomSrcEdit *view = child->GetActiveEditor();
  // The selection covers offsets 2 to 9. Of the hits at 0, 3, 6, 9 and 12, those at 3 and 6 lie
  // inside; the one at 9 needs offset 10 as well and is left out.
  view->SetCaretAndSelection(BufferCoord(11, 1), BufferCoord(3, 1), BufferCoord(11, 1));
  Find(main, "ab", main.Search().radioButtonSel);
  QCOMPARE(main.Search().FSearchScope, 0);
  QCOMPARE(main.Search().searchResults->ResultCount(0), 2);
  QCOMPARE(main.Search().searchResults->Result(0, 0).Offset, 3);
  QCOMPARE(main.Search().searchResults->Result(0, 1).Offset, 6);
  // Going to the first hit replaces the selection that served as the scope.
  QCOMPARE(view->SelStart(), 3);
  QCOMPARE(view->SelLength(), 2);
}

void MainSearchTest::searchNextAndPreviousWrap() {
  TformMain main;
  TformChild *child = Open(main, "a.txt", "x foo\r\nfoo y\r\nz foo\r\n");
  QVERIFY(child);
  Find(main, "foo", main.Search().radioButtonAct);
  QCOMPARE(main.Search().searchResults->ResultCount(0), 3);
  QCOMPARE(TformMain::ActionShortCut(main.actionSearchNext), 114);               // F3
  QCOMPARE(TformMain::ActionShortCut(main.actionSearchPrevious), 0x4000 + 114);  // Ctrl+F3
  TCustomSrcEdit *view = child->GetActiveEditor();
  view->SetCaretXY(BufferCoord(1, 2));
  main.actionSearchNext->trigger();
  QCOMPARE(view->BlockBegin(), BufferCoord(3, 3));
  main.actionSearchNext->trigger();
  // After the last hit the search goes round to the first, and previous goes back from there to
  // the last.
  QCOMPARE(view->BlockBegin(), BufferCoord(3, 1));
  QCOMPARE(view->SelText(), QStringLiteral("foo"));
  main.actionSearchPrevious->trigger();
  QCOMPARE(view->BlockBegin(), BufferCoord(3, 3));
  QCOMPARE(main.Search().treeViewSearchResults->currentIndex(), main.Search().searchResults->ResultIndex(0, 2));
}

void MainSearchTest::changedPlaceAsksSearchAgain() {
  TformMain main;
  TformChild *child = Open(main, "a.txt", "one foo\r\ntwo foo\r\n");
  QVERIFY(child);
  Find(main, "foo", main.Search().radioButtonAct);
  TCustomSrcEdit *view = child->GetActiveEditor();
  view->SetCaretXY(BufferCoord(1, 2));
  // Two characters before the second hit move it from column 5 to column 7, so the place in the
  // tree no longer fits the text.
  view->SetSelText(QStringLiteral("xx"));
  int asked = 0;
  FDialogAnswer = [&](const TModalRequest &request) {
    ++asked;
    // The tick is kept although the answer is 2: no search follows now, but the question is
    // switched off in the settings.
    request.Dialog->findChild<QCheckBox *>("checkBoxDontShow")->setChecked(true);
    return 2;
  };
  main.Search().treeViewSearchResults->setCurrentIndex(main.Search().searchResults->ResultIndex(0, 1));
  main.Search().DoGotoFoundPlace();
  QCOMPARE(asked, 1);
  QCOMPARE(FRequests.last().DialogClass, QStringLiteral("formSearchAgain"));
  QCOMPARE(main.Search().searchResults->Result(0, 1).Column, 5);  // nothing searched now
  QVERIFY(!ReadSearchAgainCheck(*SettingsIni));
  main.Search().treeViewSearchResults->setCurrentIndex(main.Search().searchResults->ResultIndex(0, 1));
  main.Search().DoGotoFoundPlace();
  QCOMPARE(asked, 1);
  QCOMPARE(main.Search().searchResults->Result(0, 1).Column, 7);  // searched again at once
  QVERIFY(main.Search().radioButtonAct->isChecked());
}

void MainSearchTest::invalidRegexGivesErrorAndEmptyTree() {
  TformMain main;
  QVERIFY(Open(main, "a.txt", "a(b\r\n"));
  main.Search().FSearchRegularExpression = true;
  Find(main, "a(", main.Search().radioButtonAct);
  QCOMPARE(main.Search().searchResults->FileCount(), 0);
  QCOMPARE(Messages().size(), 1);
  QVERIFY(Messages()[0].startsWith("Beim Suchen ist ein Fehler aufgetreten!"));
  // The progress window must be closed on the error path too, not just after a completed search.
  QVERIFY(!main.Search().FindProcess()->isVisible());
}

void MainSearchTest::enterInBoxesFindsAndReplaces() {
  TformMain main;
  TformChild *child = Open(main, "a.txt", "ab ab\r\n");
  QVERIFY(child);
  main.Search().radioButtonAct->setChecked(true);
  main.Search().comboBoxSearch->setEditText("ab");
  QTest::keyClick(main.Search().comboBoxSearch->lineEdit(), Qt::Key_Return);
  QCOMPARE(main.Search().searchResults->ResultCount(0), 2);
  // Every dialog raised by replacing is answered with 10, after which both occurrences are
  // replaced.
  FDialogAnswer = [](const TModalRequest &) { return 10; };
  main.Search().comboBoxReplace->setEditText("x");
  QTest::keyClick(main.Search().comboBoxReplace->lineEdit(), Qt::Key_Return);
  QCOMPARE(child->GetActiveEditor()->Text(), QStringLiteral("x x\r\n"));
}

void MainSearchTest::emptySearchWarns() {
  TformMain main;
  QVERIFY(Open(main, "a.txt", "abc\r\n"));
  Find(main, QString(), main.Search().radioButtonAct);
  // Comparing the whole list also shows that no second message, such as one about a missing hit,
  // follows.
  QCOMPARE(Messages(), QStringList{"Der Suchstring ist leer"});
}

// The cancel button closes the progress window while hits are added; those added stay.
void MainSearchTest::cancelKeepsNodesFound() {
  TformMain main;
  // Each letter is a hit, and 400000 of them keep the search busy long enough for the timer to
  // fire in between.
  QVERIFY(Open(main, "a.txt", QByteArray(400000, 'a') + "\r\n"));
  bool clicked = false;
  QTimer cancel;
  QObject::connect(&cancel, &QTimer::timeout, &main, [&] {
    // The timer can fire before the progress window appears and again after the click; both cases
    // are skipped, so the button is pressed once.
    if (!main.Search().FindProcess()->isVisible() || clicked)
      return;
    clicked = true;
    main.Search().FindProcess()->buttonCancel->click();
  });
  cancel.start(1);
  Find(main, "a", main.Search().radioButtonAct);
  QVERIFY(clicked);
  QCOMPARE(main.Search().searchResults->FileCount(), 1);
  QVERIFY(main.Search().searchResults->ResultCount(0) > 0);
  // Fewer hits than letters shows that the search stopped early, while the check before shows that
  // it had begun to add them.
  QVERIFY(main.Search().searchResults->ResultCount(0) < 400000);
  QVERIFY(!main.Search().FindProcess()->isVisible());
  // The flag is down again afterwards, so it cannot carry over into the next search.
  QVERIFY(!main.Search().FindProcess()->FCancelled);
}

void MainSearchTest::openFilesScopeVisitsEveryDocument() {
  TformMain main;
  QVERIFY(Open(main, "a.txt", "foo\r\n"));
  QVERIFY(Open(main, "b.txt", "nothing\r\n"));
  QVERIFY(Open(main, "c.txt", "foo foo\r\n"));
  Find(main, "foo", main.Search().radioButtonOpen);
  TSearchResultsModel *model = main.Search().searchResults;
  QCOMPARE(model->FileCount(), 2);
  // The active document, opened last, comes first. b.txt is searched too but has no hit and so no
  // node.
  QCOMPARE(QFileInfo(model->File(0).FileName).fileName(), QStringLiteral("c.txt"));
  QCOMPARE(QFileInfo(model->File(1).FileName).fileName(), QStringLiteral("a.txt"));
  QCOMPARE(main.Search().labelSearchResult->text(), QStringLiteral("'foo' wurde 3 mal gefunden"));
  // The active document's node is the one focused.
  QCOMPARE(main.Search().treeViewSearchResults->currentIndex(), model->ResultIndex(0, 0));
}

void MainSearchTest::closingDocumentDropsItsNodeUnderDeleteResults() {
  TformMain main;
  QVERIFY(Open(main, "a.txt", "foo\r\n"));
  QVERIFY(Open(main, "b.txt", "foo\r\n"));
  Find(main, "foo", main.Search().radioButtonOpen);
  QCOMPARE(main.Search().searchResults->FileCount(), 2);
  // Set after the search, since the switch matters when a document closes, not while hits are
  // collected.
  main.Search().FSearchDeleteResults = true;
  // b.txt was opened last and is active, so its node goes and that of a.txt stays.
  main.mdiArea->activeSubWindow()->close();
  QCoreApplication::processEvents();
  QCOMPARE(main.Search().searchResults->FileCount(), 1);
  QCOMPARE(QFileInfo(main.Search().searchResults->File(0).FileName).fileName(), QStringLiteral("a.txt"));
  main.Search().popupSearchPopup();
  QCOMPARE(main.Search().popupSearchResultsB->text(), QStringLiteral("1 Dateien in Liste"));
}

// Creates a QApplication, which the widgets need. The moc file is included below because the class
// with Q_OBJECT is defined in this source file.
QTEST_MAIN(MainSearchTest)
#include "MainSearch_test.moc"
