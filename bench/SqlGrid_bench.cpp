// A million rows of four columns from a private MariaDB server into the MySQL window's grid, beside the mariadb client.
#include "BenchMain.h"

#include "support/MariadbServerFixture.h"
#include "tools/MysqlLibrary.h"
#include "tools/SqlResultGrid.h"
#include "tools/uSql.h"
#include "tools/uSqlData.h"
#include "platform/crypto/SavedPassword.h"
#include "platform/ini/MemIniFile.h"
#include "platform/text/LineRecord.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"

#include <QFile>
#include <QProcess>
#include <QTreeWidget>

#include <sys/resource.h>

#include <memory>

namespace {

// Fetches the same million-row table through the MySQL window and through the command-line client,
// and reports the memory use of each. main starts the server, seeds the table and loads the client
// library before the benchmarks run, and stops the server after them. Both benchmarks reach it
// through the shared Server pointer, which must stay set until they finish.
constexpr int kRows = 1000000;
std::unique_ptr<TMariadbServerFixture> Server;

// Reads this process's current resident size, or 0 if it cannot be found. A line "VmRSS: 204800
// kB" loses its label, the first word left is 204800, and dividing by 1024 gives 200.
double ResidentMb() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly))
    return 0;
  for (const QByteArray &line : status.readAll().split('\n'))
    if (line.startsWith("VmRSS:"))
      return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
  return 0;
}

void BM_GridMillionRows(benchmark::State &state) {
  TMemIniFile settings;
  DatabaseAccounts = {QStringList{"bench", Server->Host(), Server->User(), QString::number(Server->Port()), "bench",
                                  "-1", EncodeSavedPassword(Server->Password())}
                          .join(kRecordSeparator)};
  auto window = std::make_unique<TformSql>(settings, TSqlHost(), MysqlLibrary());
  window->show();
  // Answers the database dialog during DoConnect by choosing its first entry. Any other dialog
  // gets no answer from here.
  SetModalAnswerer([](const TModalRequest &request) -> std::optional<TModalReply> {
    auto *dialog = qobject_cast<TformSqlData *>(request.Dialog);
    if (!dialog)
      return std::nullopt;
    dialog->listViewDatabases->setCurrentItem(dialog->listViewDatabases->topLevelItem(0));
    return TModalReply{mrOk};
  });
  window->DoConnect();
  SetModalAnswerer(nullptr);
  if (!window->IsConnected()) {
    state.SkipWithError("no connection");
    return;
  }
  // Taken after connecting, so the window and the connection do not count as added memory.
  const double before = ResidentMb();
  for (auto _ : state) {
    window->RunQuery(QStringLiteral("SELECT * FROM big;"));
    window->stringGrid->scrollToBottom();
    // Handles the pending paint events, so drawing the last rows is part of the measured time.
    QCoreApplication::processEvents();
  }
  // The model is taken to hold one row more than the result, so 1,000,001 reports 1,000,000.
  state.counters["rows"] = window->stringGrid->Model()->RowCount() - 1;
  state.counters["resident_mb"] = ResidentMb();
  state.counters["resident_mb_added"] = ResidentMb() - before;
}
BENCHMARK(BM_GridMillionRows)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_MariadbBatchClient(benchmark::State &state) {
  for (auto _ : state) {
    QProcess client;
    // The password goes through the environment, not into the process list.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("MYSQL_PWD"), Server->Password());
    client.setProcessEnvironment(environment);
    // The client still formats every row, but no output is stored or drawn.
    client.setStandardOutputFile(QProcess::nullDevice());
    // The client accepts --no-defaults only as the first option. It keeps local option files from
    // changing the run.
    client.start(QStringLiteral("mariadb"),
                 {QStringLiteral("--no-defaults"), QStringLiteral("--host=127.0.0.1"),
                  QStringLiteral("--port=") + QString::number(Server->Port()), QStringLiteral("--user=") + Server->User(),
                  QStringLiteral("--batch"),
                  QStringLiteral("--execute=SELECT * FROM bench.big")});
    client.waitForFinished(-1);
  }
  rusage usage{};
  // Covers children that have ended and been waited for. ru_maxrss is the largest of them, not a
  // sum, and Linux gives it in kilobytes.
  getrusage(RUSAGE_CHILDREN, &usage);
  state.counters["client_max_resident_mb"] = double(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_MariadbBatchClient)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char **argv) {
  const int result = RunQtBenchmarks(argc, argv, [] {
    Server = std::make_unique<TMariadbServerFixture>();
    if (!Server->IsRunning()) {
      qFatal("%s", qPrintable(Server->Error()));
    }
    // seq_1_to_1000000 is a virtual table of MariaDB's Sequence engine, so one INSERT creates all
    // rows. Row 250 holds 'name 250' and the price 2.50.
    const bool seeded = Server->Execute(QStringLiteral(
        "CREATE DATABASE bench; USE bench; CREATE TABLE bench.big (id INT, name VARCHAR(40), price DECIMAL(10,2), note TEXT);"
        "INSERT INTO bench.big SELECT seq, CONCAT('name ', seq), seq / 100, 'Grüße aus der Tabelle' "
        "FROM seq_1_to_%1;")
                        .arg(kRows));
    if (!seeded)
      qFatal("%s", qPrintable(Server->Error()));
    MysqlLibrary().Load();
  });
  // Stops the server before main returns instead of leaving it to static destruction.
  Server.reset();
  return result;
}
