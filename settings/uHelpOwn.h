// The program's own help viewer: the shipped help pages, their history and a full-text search over them.
#pragma once

#include <QList>
#include <QMainWindow>
#include <QString>
#include <QStringList>

class QAction;
class QLabel;
class QLineEdit;
class QSplitter;
class QTextBrowser;
class QTreeWidget;
class QTreeWidgetItem;
class QToolBar;
class QUrl;
class TMemIniFile;
class ThvMultiLanguage;

// ProgramDir/help/<language>/, ending in "/".
QString HelpFolder(const QString &language);
// The page of a topic in that folder; no topic is the overview, index.html.
QString HelpTopicFile(const QString &language, const QString &topic);
// The topic a window's help keyword names: trimmed, with "-" meaning none.
QString HelpKeywordTopic(const QString &keyword);
// The topic F1 asks for over a control: the help keyword (property
// "HelpKeyword") of the control or of the nearest window above it.
QString HelpTopicOfWidget(const QWidget *widget);

// One page that holds the searched text.
struct THelpSearchRow {
  QString Caption;  // the heading line of the page's own text
  int Hits = 0;
  QString FileName;
};

// The pages a search reads: files of the folder itself named *.html (the
// extension exactly "html" in any case), not locked for reading, sorted by name.
QStringList ListHelpFiles(const QString &folder);
// A page's own text: what stands between its included head and its included
// foot, without tags, trimmed. A page without the markers gives its whole text.
QString HelpPageOwnText(const QString &page);
// Counts the text in each page's own text, ignoring case and word bounds; the
// pages with hits, sorted by caption.
QList<THelpSearchRow> SearchHelpPages(const QStringList &files, const QString &text);

// The help window; one at a time (formHelpOwn), freed when closed.
class TformHelpOwn : public QMainWindow {
  Q_OBJECT
public:
  // Geometry comes from [HelpOwn] of Settings, which must outlive the window;
  // it is written back when the window is destroyed.
  TformHelpOwn(TMemIniFile &Settings, const QString &Language, QWidget *CentreOn);
  ~TformHelpOwn() override;

  bool CreateBrowsers();
  // Shows a page (a full path) in the browser.
  void OpenPage(const QString &fileName);
  void SearchHelpFiles(const QString &text);
  void CollapseSearchPanel();
  bool SearchPanelOpen() const;

  void barBrowserBackClick();
  void barBrowserForwardClick();
  void barBrowserOverviewClick();
  void barBrowserPrintClick();
  void barBrowserSearchButtonClick();
  void listViewSearchDblClick(QTreeWidgetItem *item);

  QToolBar *barBrowser;
  QAction *barBrowserBack, *barBrowserForward, *barBrowserOverview, *barBrowserPrint;
  QLineEdit *barBrowserSearchEdit;
  QAction *barBrowserSearchButton;
  QSplitter *splitterSearch;
  QWidget *panelBrowser;
  QTextBrowser *Browser = nullptr;
  QWidget *panelSearch;
  QTreeWidget *listViewSearch;
  QLabel *labelSearchResult;
  ThvMultiLanguage *multiLanguage;

private:
  void BrowserAnchorClicked(const QUrl &url);

  TMemIniFile &FSettings;
  QString FLanguage;
};

// The window while it exists.
extern TformHelpOwn *formHelpOwn;

// Shows a topic's page in the help window, made when there is none; without an
// overview page in the language's folder it says "HelpNotFound" and stops.
void ShowHelpTopicPage(TMemIniFile &Settings, const QString &Language, const QString &Topic, QWidget *MainWindow);
