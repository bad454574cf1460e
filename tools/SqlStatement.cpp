// Reading and composing the SQL the MySQL window sends on its own: quoted names and re-ordered SELECTs.
#include "tools/SqlStatement.h"

#include <vector>

namespace {

// One piece of SQL outside comments and blanks, with its parenthesis depth.
struct TSqlToken {
  enum TKind { Word, Quoted, Symbol };
  TKind Kind = Symbol;
  qsizetype Start = 0;
  qsizetype End = 0;
  int Depth = 0;
};

bool IsWordChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; }

// MariaDB's rules: "--" starts a comment only before a blank or control
// character; strings know backslash escapes and doubled quotes; backquoted
// names double their backquotes. An unclosed string or comment runs to the end.
std::vector<TSqlToken> Tokenize(const QString &sql) {
  std::vector<TSqlToken> tokens;
  const qsizetype n = sql.size();
  int depth = 0;
  qsizetype i = 0;
  while (i < n) {
    const QChar c = sql[i];
    if (c.isSpace()) {
      ++i;
      continue;
    }
    if (c == u'#' || (c == u'-' && i + 1 < n && sql[i + 1] == u'-' && (i + 2 >= n || sql[i + 2].unicode() <= 32))) {
      while (i < n && sql[i] != u'\n')
        ++i;
      continue;
    }
    if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
      const qsizetype close = sql.indexOf(QStringLiteral("*/"), i + 2);
      i = close < 0 ? n : close + 2;
      continue;
    }
    TSqlToken token;
    token.Start = i;
    if (c == u'\'' || c == u'"' || c == u'`') {
      token.Kind = TSqlToken::Quoted;
      ++i;
      while (i < n) {
        if (sql[i] == u'\\' && c != u'`') {
          i += 2;
          continue;
        }
        if (sql[i] == c) {
          if (i + 1 < n && sql[i + 1] == c) {
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        ++i;
      }
      i = std::min(i, n);
    } else if (IsWordChar(c)) {
      token.Kind = TSqlToken::Word;
      while (i < n && IsWordChar(sql[i]))
        ++i;
    } else {
      ++i;
      if (c == u')')
        depth = std::max(0, depth - 1);
    }
    token.End = i;
    token.Depth = depth;
    if (c == u'(')
      ++depth;
    tokens.push_back(token);
  }
  return tokens;
}

bool IsWord(const QString &sql, const TSqlToken &token, const char *word) {
  return token.Kind == TSqlToken::Word &&
         QStringView(sql).mid(token.Start, token.End - token.Start).compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

bool IsSemicolon(const QString &sql, const TSqlToken &token) {
  return token.Kind == TSqlToken::Symbol && sql[token.Start] == u';';
}

// The tokens without the semicolons at the end.
std::vector<TSqlToken> StatementTokens(const QString &sql) {
  std::vector<TSqlToken> tokens = Tokenize(sql);
  while (!tokens.empty() && IsSemicolon(sql, tokens.back()))
    tokens.pop_back();
  return tokens;
}

}  // namespace

QString QuoteSqlIdentifier(const QString &name) {
  QString quoted = name;
  quoted.replace(u'`', QStringLiteral("``"));
  return u'`' + quoted + u'`';
}

bool IsSingleSelect(const QString &statement) {
  const std::vector<TSqlToken> tokens = StatementTokens(statement);
  if (tokens.empty() || !IsWord(statement, tokens.front(), "SELECT"))
    return false;
  for (const TSqlToken &token : tokens)
    if (IsSemicolon(statement, token))
      return false;
  return true;
}

QString OrderedSelect(const QString &statement, const QString &column) {
  const std::vector<TSqlToken> tokens = StatementTokens(statement);
  if (tokens.empty())
    return statement;
  const qsizetype end = tokens.back().End;
  qsizetype order = -1;   // the token index of ORDER
  qsizetype limit = -1;   // the token index of LIMIT
  for (size_t k = 0; k < tokens.size(); ++k) {
    if (tokens[k].Depth != 0)
      continue;
    if (IsWord(statement, tokens[k], "ORDER") && k + 1 < tokens.size() && IsWord(statement, tokens[k + 1], "BY")) {
      order = qsizetype(k);
      limit = -1;
    } else if (IsWord(statement, tokens[k], "LIMIT")) {
      limit = qsizetype(k);
    }
  }
  QString direction = QStringLiteral("ASC");
  // The text before the clause ends with its last token, so a comment in between cannot swallow the clause.
  qsizetype head = limit >= 0 ? limit : qsizetype(tokens.size());
  if (order >= 0) {
    if (!IsWord(statement, tokens[size_t(head - 1)], "DESC"))
      direction = QStringLiteral("DESC");
    head = order;
  }
  QString result = head > 0 ? statement.left(tokens[size_t(head - 1)].End).trimmed() : QString();
  result += QStringLiteral(" ORDER BY ") + QuoteSqlIdentifier(column) + u' ' + direction;
  if (limit >= 0)
    result += u' ' + statement.mid(tokens[size_t(limit)].Start, end - tokens[size_t(limit)].Start);
  return result + u';';
}
