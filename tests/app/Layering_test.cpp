// Tests that the source tree keeps its layers: a folder includes only folders below it, the
// folders' include graph has no cycle, and the main window is known only to app/.
#include <QDirIterator>
#include <QRegularExpression>
#include <QtTest>

class LayeringTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void foldersIncludeOnlyFoldersBelowThem();
  void folderGraphHasNoCycle();
  void rankTableNamesEveryFolder();
  void mainWindowStaysInApp();
};

namespace {

// The folders from the bottom up. A folder may include its own headers and those of a folder
// of lower rank; the platform layers of rank 0 also use each other (the graph check below keeps
// them free of cycles). Tests and benchmarks sit on top and are not part of the graph.
const QMap<QString, int> &Ranks() {
  static const QMap<QString, int> ranks = [] {
    QMap<QString, int> table;
    for (const char *layer : {"crypto", "ftp", "ini", "net", "regex", "search", "shell", "text", "ui", "zip"})
      table.insert(QStringLiteral("platform/") + QLatin1String(layer), 0);
    table.insert(QStringLiteral("editor"), 1);
    for (const char *layer : {"completion", "export", "highlighters", "print"})
      table.insert(QStringLiteral("platform/") + QLatin1String(layer), 2);
    int rank = 3;
    for (const char *folder :
         {"services", "codeassist", "documents", "plugins", "settings", "workspace", "tools", "webtools", "app"})
      table.insert(QLatin1String(folder), rank++);
    return table;
  }();
  return ranks;
}

// The graph node of a path below the tree: its first folder, for platform/ its layer.
QString NodeOf(const QString &path) {
  const QStringList parts = path.split(u'/');
  if (parts.size() > 2 && parts[0] == QLatin1String("platform"))
    return parts[0] + u'/' + parts[1];
  return parts[0];
}

struct TInclude {
  QString File;  // the including file, relative to the tree
  QString From;  // its node
  QString To;    // the included header's node
};

// Every #include "folder/..." line of the program's sources (tests and benchmarks left out).
const QList<TInclude> &Includes() {
  static const QList<TInclude> includes = [] {
    QList<TInclude> list;
    static const QRegularExpression include(QStringLiteral(R"re(^\s*#\s*include\s+"([\w/]+)/[^/"]+")re"),
                                            QRegularExpression::MultilineOption);
    const QString root = QStringLiteral(HV_TEST_SOURCE_DIR "/");
    for (auto it = Ranks().cbegin(); it != Ranks().cend(); ++it) {
      if (it.key() == QLatin1String("platform"))
        continue;
      QDirIterator files(root + it.key(), {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
      while (files.hasNext()) {
        QFile file(files.next());
        if (!file.open(QIODevice::ReadOnly))
          continue;
        const QString name = file.fileName().mid(root.size());
        const QString text = QString::fromUtf8(file.readAll());
        for (auto match = include.globalMatch(text); match.hasNext();)
          list.append({name, NodeOf(name), NodeOf(match.next().captured(1) + QStringLiteral("/x"))});
      }
    }
    return list;
  }();
  return includes;
}

}  // namespace

void LayeringTest::foldersIncludeOnlyFoldersBelowThem() {
  QVERIFY(Includes().size() > 1000);
  QStringList problems;
  for (const TInclude &include : Includes()) {
    if (include.From == include.To || !Ranks().contains(include.To))
      continue;
    const int from = Ranks().value(include.From), to = Ranks().value(include.To);
    if (to > from || (to == from && from != 0))
      problems << include.File + QStringLiteral(" includes ") + include.To + u'/';
  }
  for (const QString &problem : problems)
    qWarning("%s", qPrintable(problem));
  QVERIFY2(problems.isEmpty(), qPrintable(QString::number(problems.size()) + QStringLiteral(" includes go upward")));
}

void LayeringTest::folderGraphHasNoCycle() {
  QMap<QString, QSet<QString>> edges;
  for (const TInclude &include : Includes())
    if (include.From != include.To)
      edges[include.From].insert(include.To);
  // Depth-first search: a node met again while it is still on the path closes a cycle.
  QMap<QString, int> state;  // 1 on the path, 2 done
  QStringList path;
  QString cycle;
  std::function<void(const QString &)> visit = [&](const QString &node) {
    state[node] = 1;
    path << node;
    for (const QString &next : edges.value(node)) {
      if (!cycle.isEmpty())
        break;
      if (state.value(next) == 1)
        cycle = path.mid(path.indexOf(next)).join(QStringLiteral(" -> ")) + QStringLiteral(" -> ") + next;
      else if (state.value(next) == 0)
        visit(next);
    }
    path.removeLast();
    state[node] = 2;
  };
  for (auto it = edges.cbegin(); it != edges.cend() && cycle.isEmpty(); ++it)
    if (state.value(it.key()) == 0)
      visit(it.key());
  QVERIFY2(cycle.isEmpty(), qPrintable(cycle));
}

// A new folder gets its place in the order before it is used.
void LayeringTest::rankTableNamesEveryFolder() {
  QStringList unknown;
  for (const TInclude &include : Includes())
    if (!Ranks().contains(include.To) && !unknown.contains(include.To))
      unknown << include.To;
  const QDir platform(QStringLiteral(HV_TEST_SOURCE_DIR "/platform"));
  for (const QString &layer : platform.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
    if (!Ranks().contains(QStringLiteral("platform/") + layer))
      unknown << QStringLiteral("platform/") + layer;
  QVERIFY2(unknown.isEmpty(), qPrintable(unknown.join(u'\n')));
}

// The features reach the main window through the frame and document host interfaces; no source
// outside app/ names its class.
void LayeringTest::mainWindowStaysInApp() {
  QStringList naming;
  int files = 0;
  for (QDirIterator it(QStringLiteral(HV_TEST_SOURCE_DIR), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                       QDir::Files, QDirIterator::Subdirectories);
       it.hasNext();) {
    const QString name = QDir(QStringLiteral(HV_TEST_SOURCE_DIR)).relativeFilePath(it.next());
    const QString folder = name.section(u'/', 0, 0);
    if (!Ranks().contains(NodeOf(name)) || folder == QLatin1String("app"))
      continue;
    QFile file(it.filePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    ++files;
    if (file.readAll().contains("TformMain"))
      naming << name;
  }
  QVERIFY(files > 300);
  QVERIFY2(naming.isEmpty(), qPrintable(naming.join(u'\n')));
}

QTEST_MAIN(LayeringTest)
#include "Layering_test.moc"
