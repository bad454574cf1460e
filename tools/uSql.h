// The MySQL client window: account connect, database tree, SQL editor, result grid and session protocol.
#pragma once

#include <mariadb/mysql.h>

#include <QMainWindow>
#include <QString>

class QAction;
class QComboBox;
class QPushButton;
class QSplitter;
class QStatusBar;
class QTabBar;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class QStackedWidget;
class TMemIniFile;
class TMysqlLibrary;
class TSqlResultGrid;
class TSrcCompletionProposal;
class TSrcCustomHighlighter;
class TSrcEdit;
class ThvMultiLanguage;

// What the window takes from the main window.
struct TSqlHost {
  QWidget *MainWindow = nullptr;        // centring, and the parent under VirtualMachineKind5
  TSrcCustomHighlighter *Highlighter = nullptr;  // the main window's SQL highlighter
};

// One connection at a time, every call on the GUI thread; statements the user
// types go to the server as typed, names the window composes are quoted.
class TformSql : public QMainWindow {
  Q_OBJECT
public:
  TformSql(TMemIniFile &Settings, const TSqlHost &Host, TMysqlLibrary &Library, QWidget *parent = nullptr);
  ~TformSql() override;

  void DoConnect();
  void DoDisconnect();
  void RunQuery(const QString &Statement);
  void FillDatabaseTree(bool ListAll);
  void AddProtocolEntry(const QString &Statement, const QString &Message);
  bool IsConnected() const { return Connection != nullptr; }

  // Seconds a connect may take before it gives up; a dead host would block the window for minutes.
  static unsigned ConnectTimeout;

  QToolBar *barSql = nullptr;
  QComboBox *barSqlComboBox = nullptr;
  QAction *barSqlDisconnect = nullptr;
  QAction *barSqlConnect = nullptr;
  QTreeWidget *treeViewSQL = nullptr;
  TSqlResultGrid *stringGrid = nullptr;
  QTabBar *advTabSetSql = nullptr;
  QStackedWidget *pagesSql = nullptr;
  QWidget *panelSqlCommand = nullptr;
  TSrcEdit *srcEditSQL = nullptr;
  QPushButton *buttonSql = nullptr;
  QWidget *panelSqlProtocol = nullptr;
  QTreeWidget *listViewProtocol = nullptr;
  QSplitter *splitterTree = nullptr;
  QSplitter *splitterBottom = nullptr;
  QStatusBar *barStatus = nullptr;
  TSrcCompletionProposal *srcCompletionSQL = nullptr;
  ThvMultiLanguage *multiLanguage = nullptr;

  MYSQL *Connection = nullptr;
  QString ConnHost, ConnUser, ConnPassword, ConnDatabase;
  int ConnPort = 0;
  bool ListAllDatabases = false;
  QString LastQuery;
  int MarkedRow = 0;
  int MarkedCol = 0;

protected:
  void closeEvent(QCloseEvent *event) override;
  void showEvent(QShowEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void FormCreate();
  void BuildControls();
  void SetConnected(bool connected);
  // Both false when the connection was lost on the way (the window is then disconnected).
  bool SelectDatabase(const QString &name);
  bool AddTables(QTreeWidgetItem *database);
  // After a call to the server: when it failed because the connection is gone, says so in
  // the protocol and the status bar and disconnects the window; true then.
  bool ConnectionLost();
  void treeViewSQLDblClick(QTreeWidgetItem *item);
  void buttonSqlClick();
  void barSqlComboBoxEnter();
  void stringGridHeaderClick(int col);
  QString ErrorText() const;
  QString Text(const char *key, const QString &defaultText) const;

  TMemIniFile &FSettings;
  TSqlHost FHost;
  TMysqlLibrary &FLibrary;
  // Per grid column: the direction the rows were last sorted in the grid itself.
  int FGridSortCol = 0;
  bool FGridSortAscending = false;
};

// The one window, while it exists.
extern TformSql *formSql;

// Creates the window when needed and shows it, not modally.
TformSql *DoOpenSQL(TMemIniFile &Settings, const TSqlHost &Host);
