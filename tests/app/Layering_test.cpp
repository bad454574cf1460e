// Tests that the source tree keeps its layers: lower libraries include nothing of the ones above them.
#include <QDirIterator>
#include <QRegularExpression>
#include <QtTest>

class LayeringTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void lowerLayersIncludeNothingAbove_data();
  void lowerLayersIncludeNothingAbove();
  void onlyMainWindowMethodsIncludeTheMainWindow();
};

namespace {

// Every source file below `folder`, relative to the tree, with its text.
QMap<QString, QString> Sources(const QString &folder) {
  QMap<QString, QString> sources;
  const QString root = QStringLiteral(HV_TEST_SOURCE_DIR "/");
  QDirIterator it(root + folder, {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    QFile file(it.next());
    if (file.open(QIODevice::ReadOnly))
      sources.insert(file.fileName().mid(root.size()), QString::fromUtf8(file.readAll()));
  }
  return sources;
}

QStringList IncludedFolders(const QString &source) {
  static const QRegularExpression include(QStringLiteral(R"re(^\s*#\s*include\s+"(\w+)/)re"),
                                          QRegularExpression::MultilineOption);
  QStringList folders;
  for (auto it = include.globalMatch(source); it.hasNext();)
    folders << it.next().captured(1);
  return folders;
}

}  // namespace

void LayeringTest::lowerLayersIncludeNothingAbove_data() {
  QTest::addColumn<QString>("folder");
  QTest::addColumn<QStringList>("allowed");
  // halvetra_base: the platform layers that need nothing of the editor.
  for (const char *layer : {"crypto", "ftp", "ini", "regex", "shell", "text", "ui"})
    QTest::newRow(layer) << QStringLiteral("platform/") + QLatin1String(layer) << QStringList{"platform"};
  // halvetra_editor: the editor control and the layers built on it.
  QTest::newRow("editor") << "editor" << QStringList{"platform", "editor"};
  QTest::newRow("highlighters") << "platform/highlighters" << QStringList{"platform", "editor"};
  QTest::newRow("search") << "platform/search" << QStringList{"platform", "editor"};
  // halvetra_services: below every subsystem, beside the editor.
  QTest::newRow("services") << "services" << QStringList{"platform", "services"};
}

void LayeringTest::lowerLayersIncludeNothingAbove() {
  QFETCH(QString, folder);
  QFETCH(QStringList, allowed);
  const auto sources = Sources(folder);
  QVERIFY(!sources.isEmpty());
  QStringList problems;
  for (auto it = sources.cbegin(); it != sources.cend(); ++it)
    for (const QString &included : IncludedFolders(it.value()))
      if (!allowed.contains(included))
        problems << it.key() + QStringLiteral(" includes ") + included + QStringLiteral("/");
  QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
}

// Outside app/, a file takes in the main window's header only to implement
// one of the main window's own methods; everything else goes through the
// services or the host interfaces.
void LayeringTest::onlyMainWindowMethodsIncludeTheMainWindow() {
  QStringList problems;
  for (const char *folder : {"codeassist", "documents", "plugins", "services", "settings", "tools", "webtools",
                             "workspace"}) {
    const auto sources = Sources(QLatin1String(folder));
    for (auto it = sources.cbegin(); it != sources.cend(); ++it)
      if (it.value().contains(QStringLiteral("#include \"app/uMain.h\"")) &&
          !it.value().contains(QStringLiteral("TformMain::")))
        problems << it.key();
  }
  QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
}

QTEST_MAIN(LayeringTest)
#include "Layering_test.moc"
