// The search and replace boxes' text conventions and histories.
#include "webtools/uSearchTexts.h"

#include <QComboBox>

namespace {
// Converts between real line breaks or tabs and their typed forms, and keeps a combo box's history
// free of repeats. The converters work on a copy and leave their argument alone.
constexpr QLatin1StringView kLineBreak{"$line_break$"};
}

QString SearchBoxFromText(const QString &text) {
  QString box = text;
  return box.replace(QStringLiteral("\r\n"), kLineBreak);
}

QString TextFromSearchBox(const QString &boxText) {
  QString text = boxText;
  return text.replace(kLineBreak, QStringLiteral("\r\n"));
}

QString ConvertTypedLineBreaks(const QString &boxText) {
  QString text = boxText;
  return text.replace(QStringLiteral("\\n"), kLineBreak);
}

QString EffectiveReplacement(const QString &replaceText) {
  QString text = replaceText;
  return text.replace(QStringLiteral("\\t"), QStringLiteral("\t"));
}

void AddToSearchHistory(QComboBox *box, const QString &text) {
  // Runs backwards because removing an entry shifts those after it.
  for (int i = box->count() - 1; i >= 0; --i)
    if (box->itemText(i).compare(text, Qt::CaseInsensitive) == 0)
      box->removeItem(i);
  box->insertItem(0, text);
  box->setCurrentIndex(0);
  box->setEditText(text);
}
