// Text rules of the typing aids that need no window.
#include "documents/TypingAids.h"

#include "documents/DocumentHost.h"
#include "services/uSettingsIni.h"
#include "services/uSettingsTable.h"


// Answers the questions behind the typing aids: which tag is open or just being closed, which text
// replaces a typed character, how a brace block is laid out. The functions keep no state between
// calls and work on the text before the caret that they are given, except the settings reader,
// which builds its options anew from the current settings each time. InnermostOpenTag gathers its
// tags through ForEachTagText and skips void elements, while TagClosedByGreater scans backwards on
// its own.
TTypingOptions CurrentTypingOptions() {
  const TMemIniFile &ini = CurrentSettings();
  auto replace = [&](const char *key) {
    return ReadSettingBool(ini, QStringLiteral("Replace"), QString::fromLatin1(key));
  };
  TTypingOptions o;
  const TCompletionSettings completion = CurrentCompletionSettings();
  o.CompleteEndTags = completion.CompleteEndTags;
  o.CompleteEndTagsAdd = completion.CompleteEndTagsAdd;
  o.CompleteEndTagsAddWhile = completion.CompleteEndTagsAddWhile;
  o.Specials0 = replace("Specials0");
  o.Specials1 = replace("Specials1");
  o.Specials2 = replace("Specials2");
  o.Specials3 = replace("Specials3");
  o.Specials4 = replace("Specials4");
  o.Specials2Linebreak = replace("Specials2Linebreak");
  o.AutomaticIndent = replace("AutomaticIndent");
  o.CommentsStar = replace("CommentsStar");
  o.Umls = replace("Umls");
  o.UmlsHighlighter = replace("UmlsHighlighter");
  o.UmlsComments = replace("UmlsComments");
  return o;
}

void ForEachTagText(QStringView text, const std::function<void(QStringView)> &visit) {
  const qsizetype n = text.size();
  for (qsizetype i = 0; i + 1 < n; ++i) {
    if (text[i] != u'<')
      continue;
    const QChar first = text[i + 1];
    if (!first.isLetterOrNumber() && first != u'_' && first != u'/')
      continue;
    const qsizetype close = text.indexOf(u'>', i + 1);
    // Without a ">" from here on no later "<" can be complete either, so the whole scan ends
    // instead of searching again for each one.
    if (close < 0)
      return;
    visit(text.mid(i + 1, close - i - 1));
    // Continues behind the ">", so a "<" inside a tag starts no second one: "<b<i>" is visited
    // once, as "b<i".
    i = close;
  }
}

bool IsVoidElement(const QString &name) {
  static const QStringList voids = {"area", "base", "basefont", "br", "frame", "hr", "img", "input", "link", "meta"};
  return voids.contains(name);
}

QString TagClosedByGreater(const QString &textBefore, bool fromList) {
  for (int i = int(textBefore.size()) - 1; i >= 0; --i) {
    const QChar c = textBefore[i];
    // Scanning back from a typed ">", an earlier ">" means no tag is open here, and a "/" covers
    // "</p" and "<br /", which need no closing tag.
    if ((c == u'>' || c == u'/') && !fromList)
      return QString();
    if (c != u'<')
      continue;
    QString tag = textBefore.mid(i);
    const int blank = int(tag.indexOf(u' '));
    if (blank >= 0)
      tag.truncate(blank);
    QString name = tag.mid(1).trimmed();
    if (fromList) {
      const int close = int(name.indexOf(u'>'));
      if (close >= 0)
        name.truncate(close);
    }
    return name;
  }
  return QString();
}

QString InnermostOpenTag(const QString &textBefore) {
  QStringList tags;
  ForEachTagText(textBefore, [&](QStringView text) {
    text = text.trimmed();
    if (text.endsWith(u'/'))
      return;
    const qsizetype blank = text.indexOf(u' ');
    tags.append((blank >= 0 ? text.left(blank) : text).toString());
  });
  QList<bool> used(tags.size(), false);
  for (int i = int(tags.size()) - 1; i >= 0; --i) {
    if (tags[i].startsWith(u'/'))
      continue;
    bool closed = false;
    // Each closing tag pairs with one start tag only. For "<div><p></p>" the "p" uses up "/p",
    // then "div" finds no partner and is returned.
    for (int j = i; j < tags.size() && !closed; ++j)
      if (!used[j] && tags[j] == u'/' + tags[i])
        used[j] = closed = true;
    if (!closed && !IsVoidElement(tags[i].toLower()))
      return tags[i];
  }
  return QString();
}

bool LookupReplacement(const QList<TReplacement> &replacements, QChar c, QString &replacement) {
  bool found = false;
  for (const TReplacement &entry : replacements)
    if (entry.Enabled && entry.Character == QString(c)) {
      replacement = entry.Text;
      found = true;
    }
  return found;
}

QString BraceBlock(int indentColumn, bool tabsToSpaces, int tabWidth, int &caretOffset) {
  // Column 1 means no indent. Column 11 with tabs of width 4 gives width 10: two tabs and two
  // blanks.
  const int width = std::max(0, indentColumn - 1);
  const int tab = std::max(1, tabWidth);
  QString indent;
  if (tabsToSpaces || width < tab)
    indent = QString(width, u' ');
  else
    indent = QString(width / tab, u'\t') + QString(width % tab, u' ');
  const QString step = tabsToSpaces ? QString(tab, u' ') : QStringLiteral("\t");
  const QString head = QStringLiteral("{\r\n") + indent + step;
  // With column 5, blanks and tab width 4 the head has 3 + 4 + 4 = 11 characters, so the caret
  // goes to place 12.
  caretOffset = int(head.size()) + 1;
  return head + QStringLiteral("\r\n") + indent + u'}';
}
