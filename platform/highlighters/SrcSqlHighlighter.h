// The SQL highlighter, with the keyword sets of the common SQL dialects.
#pragma once

#include "editor/SrcEditHighlighter.h"

enum TSrcSqlTokenKind : int {
  stkComment = 0,
  stkDataType,
  stkDelimitedIdentifier,
  stkFunction,
  stkIdentifier,
  stkNumber,
  stkReservedWord,
  stkSpace,
  stkString,
  stkSymbol,
  stkVariable,
};

// sqlAll accepts the words and quoting of every dialect; the main window uses it.
enum class TSrcSqlDialect { Standard, MySql, Oracle, MsSql, PostgreSql, All };

// SQL: comments ("--", "#" in MySQL, "/* */"), strings, quoted names, numbers,
// variables, reserved words, data types and functions of the chosen dialect.
class TSrcSqlHighlighter : public TSrcCustomHighlighter {
public:
  explicit TSrcSqlHighlighter(const QString &name = QStringLiteral("srcSql"));

  TSrcSqlDialect Dialect() const { return FDialect; }
  void SetDialect(TSrcSqlDialect dialect);

  TSrcHighlighterAttributes *GetDefaultAttribute(int kind) const override;
  QString GetLanguageName() const override { return QStringLiteral("SQL"); }
  QString GetSampleSource() const override;
  bool IsKeyword(const QString &text) const override;
  TSrcRange ScanLine(QStringView line, TSrcRange start, TSrcTokenList &tokens) const override;

private:
  TSrcHighlighterAttributes *FAttr[stkVariable + 1] = {};
  TSrcSqlDialect FDialect = TSrcSqlDialect::Standard;
};
