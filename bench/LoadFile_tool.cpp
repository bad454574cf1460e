// Opens one file through the document load path (encoding detection, decoding, the line
// buffer) and prints the milliseconds it took and the lines it got; for timing a very
// large file beside a peer from a script (bench/peers/load1g.sh).
#include "editor/DocumentEncoding.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>

#include <cstdio>

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <file>\n", argv[0]);
    return 2;
  }
  QElapsedTimer clock;
  clock.start();
  TSrcEditStringList lines;
  TDocumentFileType type = dftAnsi;
  QByteArray tail;
  QString error;
  if (!LoadDocumentFile(lines, QString::fromLocal8Bit(argv[1]), type, tail, &error)) {
    std::fprintf(stderr, "%s\n", qPrintable(error));
    return 1;
  }
  std::printf("%lld ms, %d lines, type %d\n", static_cast<long long>(clock.elapsed()), lines.Count(), int(type));
  return 0;
}
