// The generated XML catalogue the search and replace benchmarks share.
#pragma once

#include <QString>
#include <QStringList>

// A header, `count` entries and no closing tag. Ids are letters only, so "100"
// and "200" occur once per entry, in the code attribute, and "thing" once.
inline QStringList BenchXmlEntries(int count) {
  const auto letterId = [](int n) {
    QString id;
    do {
      id.prepend(QChar(u'a' + n % 26));
      n /= 26;
    } while (n > 0);
    return id;
  };
  QStringList result;
  result.reserve(count + 3);
  result << QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") << QStringLiteral("<catalog>");
  for (int i = 0; i < count; ++i)
    result << QStringLiteral("  <entry id=\"%1\" kind=\"thing\" code=\"%2\">Some text here</entry>")
                  .arg(letterId(i), i % 2 ? QStringLiteral("200") : QStringLiteral("100"));
  return result;
}
