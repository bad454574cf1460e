// One export of a file to HTML through the streaming exporter, timed, for bench/peers/export.sh:
// prints the milliseconds and the bytes written. --sample N writes the benchmarks' XML catalogue
// of N entries to the input path; --whole exports the whole page in memory and saves it after.
#include "BenchXml.h"

#include "editor/DocumentEncoding.h"
#include "platform/export/SrcExporter.h"
#include "platform/highlighters/SrcXmlHighlighter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() < 3 || (args[1].startsWith(QLatin1String("--")) && args.size() < 4)) {
    std::fprintf(stderr, "usage: ExportRun [--whole] <input.xml> <output.html> | ExportRun --sample <entries> <input.xml>\n");
    return 2;
  }
  if (args[1] == QLatin1String("--sample")) {
    QFile file(args[3]);
    if (!file.open(QIODevice::WriteOnly))
      return 1;
    file.write((BenchXmlEntries(args[2].toInt()) << QStringLiteral("</catalog>")).join(QStringLiteral("\r\n")).toUtf8());
    return 0;
  }
  const bool whole = args[1] == QLatin1String("--whole");
  const QString input = args[whole ? 2 : 1];
  const QString output = args[whole ? 3 : 2];
  QElapsedTimer timer;
  timer.start();
  TSrcEditStringList lines;
  TDocumentFileType type = dftAnsi;
  QByteArray oddTail;
  if (!LoadDocumentFile(lines, input, type, oddTail))
    return 1;
  const qint64 loaded = timer.elapsed();
  TSrcXmlHighlighter highlighter;
  TSrcExporterHTML exporter;
  exporter.Highlighter = &highlighter;
  QString error;
  if (whole)
    exporter.ExportAll(lines);
  if (whole ? !exporter.SaveToFile(output, &error)
            : !exporter.ExportToFile(lines, output, QFileInfo(output).absolutePath(), &error)) {
    std::fprintf(stderr, "%s\n", qPrintable(error));
    return 1;
  }
  std::printf("%lld ms (%lld ms loading), %lld bytes\n", static_cast<long long>(timer.elapsed()),
              static_cast<long long>(loaded), static_cast<long long>(QFileInfo(output).size()));
  return 0;
}
