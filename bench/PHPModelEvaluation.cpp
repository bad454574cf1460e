// Recall and precision of the PHP source model on real PHP code, measured against PHP's own tokenizer.
//
// Usage: php_model_evaluation [folder] [--misses]. Every .php file under the folder (default
// /usr/share/php, where Debian's PHP library packages install) is parsed by the model and by
// php_declarations.php; the table compares what both say each file declares. Without PHP or
// without PHP files there is nothing to compare, and the program says so and ends with success.
#include "codeassist/uPHPInspector.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QStandardPaths>
#include <QTextStream>

#include <cstdio>

namespace {

const char *const Kinds[] = {"class", "interface", "trait", "method", "function"};

// Per file, per kind: the names declared, one entry per declaration.
using TDeclarations = QHash<QString, QHash<QString, QStringList>>;

void Say(const QString &line) {
  std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
  std::fflush(stdout);
}

QStringList PhpFiles(const QString &root) {
  QStringList files;
  QDirIterator it(root, {QStringLiteral("*.php")}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext())
    files << it.next();
  files.sort();
  return files;
}

bool RunTokenizer(const QString &php, const QString &root, TDeclarations &truth, QStringList &unparsable) {
  QProcess process;
  process.start(php, {QStringLiteral(HV_PHP_DECLARATIONS_SCRIPT), root});
  if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
    Say(QStringLiteral("php_declarations.php failed: %1").arg(QString::fromLocal8Bit(process.readAllStandardError())));
    return false;
  }
  const QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'));
  for (const QString &line : lines) {
    const QStringList f = line.split(QLatin1Char('\t'));
    if (f.size() == 2 && f[1] == QLatin1String("unparsable"))
      unparsable << f[0];
    else if (f.size() == 3)
      truth[f[0]][f[1]] << f[2];
  }
  return true;
}

// What the model lists for one document; a trait is shown as a class, so its header tells it apart.
QHash<QString, QStringList> ModelDeclarations(const TPHPSource &source) {
  QHash<QString, QStringList> found;
  auto addMethods = [&](const TPHPCustomClass &container) {
    for (const auto &m : container.Methods)
      found[QStringLiteral("method")] << container.Name + QLatin1String("::") + m->Name;
  };
  for (const auto &c : source.Classes) {
    const bool trait = c->Text.startsWith(QLatin1String("trait"));
    found[trait ? QStringLiteral("trait") : QStringLiteral("class")] << c->Name;
    addMethods(*c);
  }
  for (const auto &i : source.Interfaces) {
    found[QStringLiteral("interface")] << i->Name;
    addMethods(*i);
  }
  for (const auto &f : source.Methods)
    found[QStringLiteral("function")] << f->Name;
  return found;
}

struct TTally {
  qint64 Truth = 0;
  qint64 Listed = 0;
  qint64 Matched = 0;
};

// Counts the names both lists hold (as multisets); the rest are missed or wrongly listed.
void Compare(const QString &file, const QString &kind, QStringList truth, const QStringList &listed, TTally &tally,
             bool misses) {
  tally.Truth += truth.size();
  tally.Listed += listed.size();
  for (const QString &name : listed) {
    if (truth.removeOne(name))
      ++tally.Matched;
    else if (misses)
      Say(QStringLiteral("wrong\t%1\t%2\t%3").arg(kind, name, file));
  }
  if (misses)
    for (const QString &name : truth)
      Say(QStringLiteral("missed\t%1\t%2\t%3").arg(kind, name, file));
}

QString Percent(qint64 part, qint64 whole) {
  return whole == 0 ? QStringLiteral("-") : QString::number(100.0 * double(part) / double(whole), 'f', 1) + '%';
}

}  // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  QString root = QStringLiteral("/usr/share/php");
  bool misses = false;
  for (const QString &arg : app.arguments().mid(1)) {
    if (arg == QLatin1String("--misses"))
      misses = true;
    else
      root = arg;
  }
  const QString php = QStandardPaths::findExecutable(QStringLiteral("php"));
  const QStringList files = PhpFiles(root);
  if (php.isEmpty() || files.isEmpty()) {
    Say(QStringLiteral("skipped: %1").arg(php.isEmpty() ? QStringLiteral("no php interpreter")
                                                        : QStringLiteral("no .php files under ") + root));
    return 0;
  }
  TDeclarations truth;
  QStringList unparsable;
  if (!RunTokenizer(php, root, truth, unparsable))
    return 1;

  QHash<QString, TTally> tallies;
  qint64 bytes = 0;
  qint64 nanoseconds = 0;
  qint64 slowest = 0;
  QString slowestFile;
  for (const QString &file : files) {
    if (unparsable.contains(file))
      continue;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
      continue;
    const QByteArray data = f.readAll();
    const QString text = QString::fromUtf8(data);
    bytes += data.size();
    QElapsedTimer timer;
    timer.start();
    TPHPSource source;
    source.RequireCloseTag = false;
    source.SetText(text);
    const qint64 spent = timer.nsecsElapsed();
    nanoseconds += spent;
    if (spent > slowest) {
      slowest = spent;
      slowestFile = file;
    }
    const QHash<QString, QStringList> found = ModelDeclarations(source);
    for (const char *kind : Kinds)
      Compare(file, QLatin1String(kind), truth.value(file).value(QLatin1String(kind)), found.value(QLatin1String(kind)),
              tallies[QLatin1String(kind)], misses);
  }

  Say(QStringLiteral("%1 files, %2 MB, %3 not parsable by PHP (left out)")
          .arg(files.size() - unparsable.size())
          .arg(double(bytes) / 1e6, 0, 'f', 1)
          .arg(unparsable.size()));
  Say(QStringLiteral("kind       declared   listed  matched   recall  precision"));
  for (const char *kind : Kinds) {
    const TTally &t = tallies[QLatin1String(kind)];
    Say(QStringLiteral("%1 %2 %3 %4 %5 %6")
            .arg(QLatin1String(kind), -9)
            .arg(t.Truth, 9)
            .arg(t.Listed, 8)
            .arg(t.Matched, 8)
            .arg(Percent(t.Matched, t.Truth), 8)
            .arg(Percent(t.Matched, t.Listed), 10));
  }
  Say(QStringLiteral("parsing: %1 MB/s, slowest file %2 ms (%3)")
          .arg(double(bytes) / 1e6 / (double(nanoseconds) / 1e9), 0, 'f', 1)
          .arg(double(slowest) / 1e6, 0, 'f', 1)
          .arg(QFileInfo(slowestFile).fileName()));
  return 0;
}
