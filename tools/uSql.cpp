// The MySQL client window: its controls, connecting, disconnecting, closing and the database tree.
#include "tools/uSql.h"

#include "editor/SrcEdit.h"
#include "platform/completion/SrcCompletionProposal.h"
#include "platform/ini/MemIniFile.h"
#include "platform/shell/ImageLists.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/VirtualKeys.h"
#include "services/VMDetection.h"
#include "services/hvMultiLanguage.h"
#include "services/TextHelpers.h"
#include "services/uMainLists.h"
#include "services/uSettingsIni.h"
#include "tools/MysqlLibrary.h"
#include "tools/SqlResultGrid.h"
#include "tools/SqlStatement.h"
#include "tools/uSqlData.h"

#include <mariadb/errmsg.h>
#include <mariadb/mysqld_error.h>

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

// Runs a MySQL client window around a single connection handle. DoOpenSQL binds the client
// library, then creates the window or brings the existing one forward; DoConnect opens the handle
// and fills the database tree, from which double clicks load tables or query them. Statements also
// come from the combo box and the editor, and the calls to the server are logged in the protocol
// list. After such a call ConnectionLost looks at the error; if the server is gone it disconnects,
// which empties tree and grid, so callers must stop using tree items once a helper returns false.
TformSql *formSql = nullptr;
// Read at every DoConnect, so a change takes effect with the next attempt.
unsigned TformSql::ConnectTimeout = 10;

namespace {
// The destructor stores the window geometry under this section and FormCreate restores it from
// there; both must use the same name.
constexpr QLatin1StringView kSection{"Sql"};
}  // namespace

// The controls have to exist before FormCreate, which fills the completion lists, sets the tab
// texts and disables what needs a connection. Settings and Library are kept by reference and are
// still used in the destructor, so both must outlive the window; Host is copied.
TformSql::TformSql(TMemIniFile &Settings, const TSqlHost &Host, TMysqlLibrary &Library, QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::WindowStaysOnTopHint), FSettings(Settings), FHost(Host),
      FLibrary(Library) {
  setObjectName(QStringLiteral("TformSql"));
  // An accepted close deletes the window. The destructor then clears formSql, and the next
  // DoOpenSQL builds a new one.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("MySQL-Assistent"));
  setMinimumSize(300, 150);
  setProperty("HelpKeyword", QStringLiteral("mysql_assistant"));
  BuildControls();
  FormCreate();
}

// Closes a connection that is still open when the window is destroyed without a close event, for
// example along with its parent. After a normal close DoDisconnect has already nulled Connection,
// so the handle is not closed twice.
TformSql::~TformSql() {
  if (Connection)
    FLibrary.mysql_close(Connection);
  StoreWindowGeometry(FSettings, this, kSection);
  if (formSql == this)
    formSql = nullptr;
}

// Puts the widgets together and wires their signals. Several captions set here are only defaults
// that FormCreate replaces with texts from multiLanguage.
void TformSql::BuildControls() {
  barSql = addToolBar(QStringLiteral("barSql"));
  barSql->setObjectName(QStringLiteral("barSql"));
  barSql->setMovable(false);
  barSqlComboBox = new QComboBox(barSql);
  barSqlComboBox->setObjectName(QStringLiteral("barSqlComboBox"));
  barSqlComboBox->setEditable(true);
  barSqlComboBox->setInsertPolicy(QComboBox::NoInsert);
  barSqlComboBox->setFixedWidth(225);
  barSqlComboBox->setMaxVisibleItems(12);
  barSqlComboBox->view()->setMinimumWidth(225);
  barSqlComboBox->view()->setMaximumWidth(400);
  barSql->addWidget(barSqlComboBox);
  barSql->addSeparator();
  barSqlDisconnect = barSql->addAction(ThemeIcon(QStringLiteral("network-disconnect")),
                                       QStringLiteral("Verbindung zu MySQL-Server trennen"));
  barSqlDisconnect->setObjectName(QStringLiteral("barSqlDisconnect"));
  barSqlConnect = barSql->addAction(ThemeIcon(QStringLiteral("network-connect")),
                                    QStringLiteral("Mit einem MySQL-Server verbinden"));
  barSqlConnect->setObjectName(QStringLiteral("barSqlConnect"));
  connect(barSqlConnect, &QAction::triggered, this, [this] { DoConnect(); });
  connect(barSqlDisconnect, &QAction::triggered, this, [this] { DoDisconnect(); });
  // Enter is taken before the box sees it: the box would also report a matching item as picked.
  // Typed keys reach the box (its edit's focus proxy), which hands them to the edit directly.
  barSqlComboBox->installEventFilter(this);
  barSqlComboBox->lineEdit()->installEventFilter(this);
  // The activated signal comes only from a choice by the user, so filling the box or changing its
  // current item in code does not run a statement.
  connect(barSqlComboBox, qOverload<int>(&QComboBox::activated), this, [this](int index) {
    if (Connection && index >= 0)
      RunQuery(barSqlComboBox->itemText(index));
  });

  treeViewSQL = new QTreeWidget;
  treeViewSQL->setObjectName(QStringLiteral("treeViewSQL"));
  treeViewSQL->setHeaderHidden(true);
  treeViewSQL->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // A double click opens a table or loads a database's tables. With Qt's own expanding left on, it
  // would also collapse the node that the first click had just expanded.
  treeViewSQL->setExpandsOnDoubleClick(false);
  // The item is null when the tree is cleared.
  connect(treeViewSQL, &QTreeWidget::currentItemChanged, this, [](QTreeWidgetItem *item) {
    if (item)
      item->setExpanded(true);
  });
  connect(treeViewSQL, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
    treeViewSQLDblClick(item);
  });
  treeViewSQL->installEventFilter(this);

  stringGrid = new TSqlResultGrid;
  stringGrid->setObjectName(QStringLiteral("stringGrid"));
  // Header sections count from 0, the columns of the grid code from 1: a click on the first header
  // arrives as 1.
  connect(stringGrid->horizontalHeader(), &QHeaderView::sectionClicked, this,
          [this](int section) { stringGridHeaderClick(section + 1); });
  // Marks count from 1, and 0 stands for no mark: the cell in model row 0, column 2 becomes
  // MarkedRow 1, MarkedCol 3. When the current index turns invalid, the last mark is left as it
  // is.
  connect(stringGrid->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex &current) {
            if (!current.isValid())
              return;
            MarkedRow = current.row() + 1;
            MarkedCol = current.column() + 1;
            stringGrid->SetMarks(MarkedRow, MarkedCol);
          });

  splitterTree = new QSplitter(Qt::Horizontal);
  splitterTree->setObjectName(QStringLiteral("splitterTree"));
  splitterTree->addWidget(treeViewSQL);
  splitterTree->addWidget(stringGrid);
  // Extra width goes to the grid, while the tree keeps its own.
  splitterTree->setStretchFactor(1, 1);
  splitterTree->setSizes({150, 500});

  panelSqlCommand = new QWidget;
  panelSqlCommand->setObjectName(QStringLiteral("panelSqlCommand"));
  srcEditSQL = new TSrcEdit(panelSqlCommand);
  srcEditSQL->setObjectName(QStringLiteral("srcEditSQL"));
  srcEditSQL->SetHighlighter(FHost.Highlighter);
  srcEditSQL->installEventFilter(this);
  buttonSql = new QPushButton(QStringLiteral("Ausführen"), panelSqlCommand);
  buttonSql->setObjectName(QStringLiteral("buttonSql"));
  connect(buttonSql, &QPushButton::clicked, this, [this] { buttonSqlClick(); });
  auto *commandLayout = new QHBoxLayout(panelSqlCommand);
  commandLayout->setContentsMargins(0, 0, 0, 0);
  commandLayout->addWidget(srcEditSQL, 1);
  auto *buttonColumn = new QVBoxLayout;
  buttonColumn->addWidget(buttonSql);
  buttonColumn->addStretch();
  commandLayout->addLayout(buttonColumn);

  panelSqlProtocol = new QWidget;
  panelSqlProtocol->setObjectName(QStringLiteral("panelSqlProtocol"));
  listViewProtocol = new QTreeWidget(panelSqlProtocol);
  listViewProtocol->setObjectName(QStringLiteral("listViewProtocol"));
  listViewProtocol->setToolTip(QStringLiteral("Protokoll der MySQL-Sitzung"));
  listViewProtocol->setRootIsDecorated(false);
  listViewProtocol->setHeaderLabels({QStringLiteral("Uhrzeit"), QStringLiteral("Nachricht")});
  auto *protocolLayout = new QVBoxLayout(panelSqlProtocol);
  protocolLayout->setContentsMargins(0, 0, 0, 0);
  protocolLayout->addWidget(listViewProtocol);

  // The pages must be added in the same order as the tabs below, because the tab index is used
  // directly as the page index: 0 is the command page, 1 the protocol.
  pagesSql = new QStackedWidget;
  pagesSql->setObjectName(QStringLiteral("pagesSql"));
  pagesSql->addWidget(panelSqlCommand);
  pagesSql->addWidget(panelSqlProtocol);
  advTabSetSql = new QTabBar;
  advTabSetSql->setObjectName(QStringLiteral("advTabSetSql"));
  advTabSetSql->setShape(QTabBar::RoundedSouth);
  advTabSetSql->addTab(QStringLiteral("Kommando"));
  advTabSetSql->addTab(QStringLiteral("Protokoll"));
  // The page is switched first, so the protocol list is the visible page when it scrolls to its
  // current entry.
  connect(advTabSetSql, &QTabBar::currentChanged, this, [this](int index) {
    pagesSql->setCurrentIndex(index);
    if (index == 1 && listViewProtocol->currentItem())
      listViewProtocol->scrollToItem(listViewProtocol->currentItem());
  });
  auto *bottom = new QWidget;
  auto *bottomLayout = new QVBoxLayout(bottom);
  bottomLayout->setContentsMargins(0, 0, 0, 0);
  bottomLayout->setSpacing(0);
  bottomLayout->addWidget(pagesSql, 1);
  bottomLayout->addWidget(advTabSetSql);

  splitterBottom = new QSplitter(Qt::Vertical);
  splitterBottom->setObjectName(QStringLiteral("splitterBottom"));
  splitterBottom->addWidget(splitterTree);
  splitterBottom->addWidget(bottom);
  splitterBottom->setStretchFactor(0, 1);
  setCentralWidget(splitterBottom);

  barStatus = new QStatusBar(this);
  barStatus->setObjectName(QStringLiteral("barStatus"));
  setStatusBar(barStatus);

  // The proposal opens on Ctrl+Space or after a typed dot.
  srcCompletionSQL = new TSrcCompletionProposal(this);
  srcCompletionSQL->setObjectName(QStringLiteral("srcCompletionSQL"));
  srcCompletionSQL->Title = QStringLiteral("Code-Completion");
  srcCompletionSQL->ShortCut = TShortCut(scCtrl | vk::Space);
  srcCompletionSQL->TriggerChars = QStringLiteral(".");
  srcCompletionSQL->EndOfTokenChr = QStringLiteral(";,()=");
  srcCompletionSQL->NbLinesInWindow = 10;
  srcCompletionSQL->Width = 350;
  // The list is the same every time; the handler only lets it open.
  srcCompletionSQL->OnExecute = [](TSrcCompletionType, TSrcCompletionProposal *, QString &, int &, int &,
                                   bool &canExecute) { canExecute = true; };
  srcCompletionSQL->AddEditor(srcEditSQL);
}

void TformSql::FormCreate() {
  setWindowIcon(TImageList(TImageListKind::Main, kImageSizeSmall).Icon(MainImage::SqlWindow));
  // Both lists must stay parallel: the entry at an index in ItemList is what is shown, the one in
  // InsertList what is typed. SELECT would be shown in bold through the style marks and inserted
  // plain.
  for (const QString &word : SqlWords) {
    srcCompletionSQL->ItemList << QStringLiteral("\\style{+B}") + word + QStringLiteral("\\style{-B}");
    srcCompletionSQL->InsertList << word;
  }
  // Text reads through multiLanguage, so it has to be made and loaded before the first Text call
  // below.
  multiLanguage = new ThvMultiLanguage(this);
  multiLanguage->setObjectName(QStringLiteral("multiLanguage"));
  multiLanguage->Loaded();
  advTabSetSql->setTabText(0, Text("Tab_Commands", QStringLiteral("Befehle")));
  advTabSetSql->setTabText(1, Text("Tab_Protocol", QStringLiteral("Protokoll")));
  listViewProtocol->setHeaderLabels(
      {Text("ListView_Time", QStringLiteral("Zeit")), Text("ListView_Message", QStringLiteral("Nachricht"))});
  RestoreWindowGeometry(FSettings, this, kSection, 650, 450, FHost.MainWindow);
  MarkedRow = 0;
  MarkedCol = 0;
  stringGrid->SetMarks(0, 0);
  SetConnected(false);
}

QString TformSql::Text(const char *key, const QString &defaultText) const {
  return multiLanguage->GetString(QString::fromLatin1(key), defaultText);
}

// Brings the controls back in line with Connection each time the window is shown.
void TformSql::showEvent(QShowEvent *event) {
  QMainWindow::showEvent(event);
  SetConnected(Connection != nullptr);
}

// Switches the controls only; Connection is set or cleared by the callers. Connect and disconnect
// are never enabled together, and the editor, its button and the combo box work only while
// connected.
void TformSql::SetConnected(bool connected) {
  barSqlConnect->setEnabled(!connected);
  barSqlDisconnect->setEnabled(connected);
  barSqlComboBox->setEnabled(connected);
  srcEditSQL->setEnabled(connected);
  buttonSql->setEnabled(connected);
}

// The client library gives an empty text when the last call succeeded, so the result can go into
// the protocol either way. It has to be read before the next call on the handle replaces it.
QString TformSql::ErrorText() const {
  if (!Connection)
    return QString();
  return QString::fromUtf8(FLibrary.mysql_error(Connection));
}

// Asks for the account, ends any present connection, then initialises a handle, sets its options
// and connects. Connection is assigned only after the server has accepted the login, so every
// failure on the way leaves it null and the window disconnected.
void TformSql::DoConnect() {
  TDatabaseAccount account;
  QString password;
  bool listAll = false;
  // The dialog writes [Database] List and Database itself on OK.
  // Owned by this window in any case: a stay-on-top window would hide an unowned dialog.
  if (!ShowSqlDataDialog(this, &FSettings, &account, &password, &listAll))
    return;
  // The old connection ends only after OK in the dialog; cancelling keeps it.
  if (Connection)
    DoDisconnect();
  // A host that is empty or only spaces becomes localhost; any other is kept exactly as typed.
  ConnHost = account.Host.trimmed().isEmpty() ? QStringLiteral("localhost") : account.Host;
  ConnUser = account.User;
  ConnPassword = password;
  ConnDatabase = account.Database;
  ConnPort = account.Port;
  ListAllDatabases = listAll;

  if (!FLibrary.IsLoaded()) {
    // Without the whole binding nothing may be called; the protocol says what is missing.
    AddProtocolEntry(QString(), Text("InitFailed", QStringLiteral("Initialisierung fehlgeschlagen")) +
                                    QStringLiteral(": ") + FLibrary.Name() + QStringLiteral(" (") +
                                    FLibrary.Reason() + u')');
    SetConnected(false);
    return;
  }
  // Given null, the library allocates the handle itself, and mysql_close frees it later. A null
  // result means there was no memory for it.
  MYSQL *handle = FLibrary.mysql_init(nullptr);
  if (!handle) {
    AddProtocolEntry(QString(), Text("InitFailed", QStringLiteral("Initialisierung fehlgeschlagen")));
    SetConnected(false);
    return;
  }
  AddProtocolEntry(QString(), Text("InitOk", QStringLiteral("Initialisierung durchgeführt")));
  // Options count only between mysql_init and the connect. The character set must be a UTF-8 one,
  // since names, statements and errors are converted with toUtf8 and fromUtf8 throughout.
  FLibrary.mysql_options(handle, MYSQL_SET_CHARSET_NAME, "utf8mb4");
  // The library takes a pointer to an unsigned int holding the seconds.
  const unsigned timeout = ConnectTimeout;
  FLibrary.mysql_options(handle, MYSQL_OPT_CONNECT_TIMEOUT, &timeout);
  const QByteArray host = ConnHost.toUtf8(), user = ConnUser.toUtf8(), pass = ConnPassword.toUtf8(),
                   database = ConnDatabase.trimmed().isEmpty() ? QByteArray("") : ConnDatabase.toUtf8();
  if (!FLibrary.mysql_real_connect(handle, host.constData(), user.constData(), pass.constData(), database.constData(),
                                   unsigned(ConnPort), nullptr, 0)) {
    // A handle that never connected is closed at once: the window stays disconnected.
    const QString error = QString::fromUtf8(FLibrary.mysql_error(handle));
    // The error text was copied before this, because closing frees the handle along with its
    // message.
    FLibrary.mysql_close(handle);
    AddProtocolEntry(QString(), FillPercentS(Text("ConnectionFailed", QStringLiteral("Verbindung nicht hergestellt: %s")),
                                             {error}));
    SetConnected(false);
    return;
  }
  Connection = handle;
  // The port is filled in before the host, so a "%d" in the host name would stay untouched. Host
  // db1 and port 3306 give: Verbindung zu 'db1' an '3306' hergestellt.
  QString connected = Text("ConnectionOk", QStringLiteral("Verbindung zu '%s' an '%d' hergestellt"));
  connected.replace(QStringLiteral("%d"), QString::number(ConnPort));
  AddProtocolEntry(QString(), FillPercentS(connected, {ConnHost}));
  FillDatabaseTree(ListAllDatabases);
  // Filling the tree talks to the server and may lose the connection again, so the state is taken
  // from Connection instead of being assumed.
  SetConnected(Connection != nullptr);
}

// May be called without a connection. Clearing the tree deletes its items, so a QTreeWidgetItem
// pointer held by a caller is dead afterwards.
void TformSql::DoDisconnect() {
  SetConnected(false);
  if (Connection)
    FLibrary.mysql_close(Connection);
  // Must be null before anything else tests it: the destructor and closeEvent take a non-null
  // handle for an open one.
  Connection = nullptr;
  stringGrid->Model()->Clear(2, 2);
  stringGrid->ResetColumnWidths();
  treeViewSQL->clear();
}

// Asks only while connected. Anything but OK keeps both window and connection; otherwise the
// connection is ended before the close is accepted and the window deletes itself.
void TformSql::closeEvent(QCloseEvent *event) {
  if (Connection) {
    const QString question = ExpandLineBreaks(
        Text("CloseSQL", QStringLiteral("Möchten Sie den MySQL-Assistenten wirklich schließen?$line_break$Die "
                                        "bestehende Verbindung zur MySQL-Datenbank wird dabei getrennt!")));
    if (ShowMessageBox(this, question, Text("TitleConfirmation", QStringLiteral("Bestätigung")),
                       MB_OKCANCEL | MB_ICONQUESTION) != mrOk) {
      event->ignore();
      return;
    }
    DoDisconnect();
  }
  event->accept();
}

// Sees the keys of the editor, the combo box with its line edit, and the tree before they do.
// Returning true swallows the key, so Ctrl+Enter runs the statement without adding a line break to
// the editor.
bool TformSql::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::KeyPress) {
    const auto *key = static_cast<QKeyEvent *>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // Only the Ctrl bit is tested, so Ctrl+Shift+Enter runs the statement as well.
    if (watched == srcEditSQL && enter && (key->modifiers() & Qt::ControlModifier)) {
      buttonSqlClick();
      return true;
    }
    if ((watched == barSqlComboBox || watched == barSqlComboBox->lineEdit()) && enter) {
      barSqlComboBoxEnter();
      return true;
    }
    // F5 reads databases and tables anew; without a connection the key goes on to the tree.
    if (watched == treeViewSQL && key->key() == Qt::Key_F5 && Connection) {
      FillDatabaseTree(ListAllDatabases);
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

// Judges by the error number of the last call on the handle, so it has to follow that call before
// another one replaces the number. Other errors, such as a syntax error or a missing table, return
// false and leave the connection open. When it returns true, the handle is closed and the tree is
// empty.
bool TformSql::ConnectionLost() {
  if (!Connection)
    return false;
  switch (FLibrary.mysql_errno(Connection)) {
  case CR_SERVER_GONE_ERROR:
  case CR_SERVER_LOST:
  case ER_SERVER_SHUTDOWN:
  case ER_CONNECTION_KILLED:
    break;
  default:
    return false;
  }
  AddProtocolEntry(QString(), Text("ConnectionLost", QStringLiteral("Verbindung zum MySQL-Server verloren")));
  DoDisconnect();
  return true;
}

// True means that the connection is still alive, not that the database was selected: a refused
// name only shows up as the error in the protocol. The error is logged before ConnectionLost,
// which may close the handle it is read from.
bool TformSql::SelectDatabase(const QString &name) {
  FLibrary.mysql_select_db(Connection, name.toUtf8().constData());
  AddProtocolEntry(QStringLiteral("USE ") + name + u';', ErrorText());
  return !ConnectionLost();
}

// Adds the tables of the database currently selected on the connection, so the caller has to
// select it first. Existing children are not removed, hence callers pass a node without any. After
// false the node itself has been deleted with the tree.
bool TformSql::AddTables(QTreeWidgetItem *database) {
  // The length is given without a terminator: "SHOW TABLES;" has 12 characters.
  if (FLibrary.mysql_real_query(Connection, "SHOW TABLES;", 12) == 0) {
    if (MYSQL_RES *result = FLibrary.mysql_store_result(Connection)) {
      // A NULL column arrives as a null pointer and is turned into an empty name.
      while (MYSQL_ROW row = FLibrary.mysql_fetch_row(result))
        new QTreeWidgetItem(database, {QString::fromUtf8(row[0] ? row[0] : "")});
      // Must be freed before the ConnectionLost below, which may close the connection.
      FLibrary.mysql_free_result(result);
    }
  }
  AddProtocolEntry(QStringLiteral("SHOW TABLES;"), ErrorText());
  return !ConnectionLost();
}

// Every database gets a node, but its tables are read now only if ListAll is set or it is the one
// named in the account. With a, b and shop on the server, ListAll off and shop chosen, only shop
// gets its tables; a and b load theirs on a double click.
void TformSql::FillDatabaseTree(bool ListAll) {
  if (!Connection)
    return;
  // Painting is off until the last line, so no path after this may return early; the steps check
  // alive instead.
  treeViewSQL->setUpdatesEnabled(false);
  treeViewSQL->clear();
  QTreeWidgetItem *remembered = nullptr;
  AddProtocolEntry(QStringLiteral("SHOW DATABASES;"), ErrorText());
  // The names are taken first: a lost connection disconnects the window, result sets go before.
  QStringList names;
  if (FLibrary.mysql_real_query(Connection, "SHOW DATABASES;", 15) == 0) {
    if (MYSQL_RES *databases = FLibrary.mysql_store_result(Connection)) {
      while (MYSQL_ROW row = FLibrary.mysql_fetch_row(databases))
        names << QString::fromUtf8(row[0] ? row[0] : "");
      FLibrary.mysql_free_result(databases);
    }
  }
  bool alive = !ConnectionLost();
  // Once alive is false the tree has been cleared, and node and remembered point to deleted items;
  // the loop ends and neither is used again.
  for (qsizetype i = 0; alive && i < names.size(); ++i) {
    const QString &name = names[i];
    auto *node = new QTreeWidgetItem(treeViewSQL, {name});
    const bool chosen = name == ConnDatabase;
    if (chosen)
      remembered = node;
    if (!ListAll && !chosen)
      continue;
    // The tables need the database selected; its USE line is logged either way.
    if (FLibrary.mysql_select_db(Connection, name.toUtf8().constData()) == 0)
      alive = AddTables(node);
    if (alive) {
      AddProtocolEntry(QStringLiteral("USE ") + name + u';', ErrorText());
      alive = !ConnectionLost();
    }
  }
  // The loop leaves the last visited database selected, so the account's own is selected again for
  // the statements that follow.
  if (alive && !ConnDatabase.trimmed().isEmpty())
    alive = SelectDatabase(ConnDatabase);
  // Making the node current also expands it, through the currentItemChanged handler.
  if (alive && remembered)
    treeViewSQL->setCurrentItem(remembered);
  treeViewSQL->setUpdatesEnabled(true);
}

// An item with a parent is a table and is queried; a top-level item is a database, which gets
// selected and, if still without children, loaded.
void TformSql::treeViewSQLDblClick(QTreeWidgetItem *item) {
  if (!item || !Connection)
    return;
  // A lost connection empties the tree: names are copied before, the item is not touched after.
  if (QTreeWidgetItem *database = item->parent()) {
    const QString table = item->text(0);
    // The database is selected first because the statement names only the table. Quoting lets a
    // table be called by a reserved word such as order.
    if (SelectDatabase(database->text(0)))
      RunQuery(QStringLiteral("SELECT * FROM ") + QuoteSqlIdentifier(table) + u';');
    return;
  }
  if (!SelectDatabase(item->text(0)))
    return;
  // Tables already listed are not read again here; F5 does that. The item may be expanded only
  // after AddTables returned true, as otherwise it no longer exists.
  if (item->childCount() == 0 && AddTables(item))
    item->setExpanded(true);
}

// Settings and Host count only when a window is made; one that is already open keeps those it was
// built with. The window deletes itself on close, so the returned pointer is good only until then,
// while formSql is reset to null.
TformSql *DoOpenSQL(TMemIniFile &Settings, const TSqlHost &Host) {
  // The client library is bound once, when the window is first asked for (a start that
  // does not need it does not load it); without it the window only tells why.
  if (MysqlLibrary().Status() == TMysqlLibrary::StatusNotLoaded)
    MysqlLibrary().Load();
  // With the main window as parent, this window is destroyed along with it; without a parent it
  // stands alone as a top-level window.
  if (!formSql)
    formSql = new TformSql(Settings, Host, MysqlLibrary(), VirtualMachineKind5 ? Host.MainWindow : nullptr);
  formSql->show();
  formSql->raise();
  formSql->activateWindow();
  return formSql;
}
