// The main window's side of the database accounts and the MySQL window: loading, the account editor, opening.
#include "app/uMain.h"

#include "platform/highlighters/SrcSqlHighlighter.h"
#include "services/uSettingsIni.h"
#include "tools/MysqlLibrary.h"
#include "tools/uSql.h"
#include "tools/uSqlData.h"

#include "platform/text/ProgramFiles.h"
#include "services/uPaths.h"

void TformMain::LoadDatabaseAccounts() {
  DatabaseAccounts.clear();
  ReadProgramLines(UserDataPath(QStringLiteral("data/database.dat")), DatabaseAccounts);
  // The client library is bound once, at start-up; without it the MySQL window only tells why.
  if (MysqlLibrary().Status() == TMysqlLibrary::StatusNotLoaded)
    MysqlLibrary().Load();
}

void TformMain::DoOpenDatabaseData() { ShowSqlDataDialog(this, SettingsIni); }

void TformMain::DoOpenSQL() { ::DoOpenSQL(*SettingsIni, TSqlHost{this, srcSql.get()}); }
