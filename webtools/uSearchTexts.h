// The text conventions of the search and replace boxes and their histories.
#pragma once

#include <QString>

class QComboBox;

// "$line_break$" stands for CR LF in the search box; "\n" typed there becomes it.
QString SearchBoxFromText(const QString &text);
QString TextFromSearchBox(const QString &boxText);
QString ConvertTypedLineBreaks(const QString &boxText);
// "\t" in the replace box stands for one TAB.
QString EffectiveReplacement(const QString &replaceText);
// A box's item list gets the text on top; an entry equal to it apart from letter case goes first.
void AddToSearchHistory(QComboBox *box, const QString &text);
