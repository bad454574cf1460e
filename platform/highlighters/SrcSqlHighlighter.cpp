// The SQL highlighter, with the keyword sets of the common SQL dialects.
#include "platform/highlighters/SrcSqlHighlighter.h"

#include "platform/highlighters/SrcWordTable.h"

namespace {

// Colours SQL for one chosen dialect or for all of them at once. A single word table, built on
// first use and shared by the highlighters, holds for a word the dialects that know it and its
// kind; ScanLine and IsKeyword mask its flags with the bits of FDialect. ScanLine also uses those
// bits to decide which quotes, comments and variable signs count. Its range carries an open block
// comment or quoted text into the next line, so a line's result depends on the range returned for
// the line before.
constexpr TColor Rgb(int r, int g, int b) { return TColor(r | (g << 8) | (b << 16)); }

// Dialect bits of a word.
constexpr uint32_t dStd = 1, dMy = 2, dOra = 4, dMs = 8, dPg = 16, dAny = 31;
// Kind bits above the dialect bits.
constexpr uint32_t wReserved = 1u << 8, wType = 1u << 9, wFunction = 1u << 10;

// Kinds and dialects are separate bits of one mask, so a mask can't say that a word is a type in
// one dialect and reserved in another. IFNULL is added with 2 + 1024 = 1026.
struct TSqlWords {
  TSrcWordTable Words;
  void Add(const char16_t *words, uint32_t flags) { Words.AddWords(QStringView(words), flags); }
  TSqlWords() {
    Add(u"ADD ALL ALTER AND ANY AS ASC AUTHORIZATION BEGIN BETWEEN BY CASCADE CASE CHECK CLOSE "
        u"COLUMN COMMIT CONSTRAINT CREATE CROSS CURRENT CURSOR DATABASE DECLARE DEFAULT DELETE "
        u"DESC DISTINCT DROP ELSE END ESCAPE EXCEPT EXEC EXECUTE EXISTS FETCH FOR FOREIGN FROM "
        u"FULL FUNCTION GRANT GROUP HAVING IF IN INDEX INNER INSERT INTERSECT INTO IS JOIN KEY "
        u"LEFT LIKE NATURAL NOT NULL OF ON OPEN OR ORDER OUTER PRIMARY PROCEDURE REFERENCES "
        u"REVOKE RIGHT ROLLBACK SAVEPOINT SELECT SET SOME TABLE THEN TO TRANSACTION TRIGGER "
        u"UNION UNIQUE UPDATE USING VALUES VIEW WHEN WHERE WITH WORK TRUE FALSE",
        dAny | wReserved);
    Add(u"AUTO_INCREMENT BINARY CHANGE CHARSET COLLATE DATABASES DELAYED DESCRIBE DUPLICATE "
        u"ENGINE EXPLAIN FIELDS FLUSH FORCE HIGH_PRIORITY IGNORE KILL LIMIT LOAD LOCK LOW_PRIORITY "
        u"MODIFY OFFSET OPTIMIZE PROCESSLIST REGEXP RENAME REPAIR REPLACE RLIKE SCHEMA SHOW STATUS "
        u"STRAIGHT_JOIN TABLES TEMPORARY TRUNCATE UNLOCK UNSIGNED USE VARIABLES XOR ZEROFILL",
        dMy | wReserved);
    Add(u"CONNECT LOOP MINUS NOCOPY PACKAGE PRIOR RAISE RETURN ROWID ROWNUM START SYNONYM "
        u"SYSDATE TYPE EXCEPTION PRAGMA BODY REPLACE",
        dOra | wReserved);
    Add(u"BREAK BROWSE CLUSTERED CONTINUE DBCC DENY GO GOTO HOLDLOCK IDENTITY NOCHECK "
        u"NONCLUSTERED NOLOCK PRINT RAISERROR RETURN TOP TRAN TRUNCATE WAITFOR WHILE",
        dMs | wReserved);
    Add(u"ILIKE LIMIT OFFSET RETURNING SIMILAR ANALYZE VACUUM TRUNCATE SCHEMA LANGUAGE PLPGSQL "
        u"RETURNS",
        dPg | wReserved);
    Add(u"BIGINT BIT BLOB BOOLEAN CHAR CHARACTER DATE DATETIME DECIMAL DOUBLE FLOAT INT INTEGER "
        u"NUMERIC REAL SMALLINT TEXT TIME TIMESTAMP VARCHAR",
        dAny | wType);
    Add(u"ENUM LONGBLOB LONGTEXT MEDIUMBLOB MEDIUMINT MEDIUMTEXT TINYBLOB TINYINT TINYTEXT "
        u"VARBINARY YEAR",
        dMy | wType);
    Add(u"CLOB NCHAR NCLOB NUMBER NVARCHAR2 RAW VARCHAR2 LONG", dOra | wType);
    Add(u"DATETIME2 MONEY NCHAR NTEXT NVARCHAR SMALLDATETIME SMALLMONEY TINYINT UNIQUEIDENTIFIER "
        u"IMAGE",
        dMs | wType);
    Add(u"BYTEA JSONB JSON SERIAL BIGSERIAL UUID INTERVAL INET", dPg | wType);
    Add(u"ABS AVG CAST COALESCE COUNT LOWER MAX MIN NULLIF ROUND SUBSTRING SUM TRIM UPPER",
        dAny | wFunction);
    Add(u"CONCAT CONCAT_WS CURDATE DATE_FORMAT DATE_ADD FOUND_ROWS GROUP_CONCAT IFNULL "
        u"LAST_INSERT_ID LENGTH MD5 NOW RAND SHA1 UNIX_TIMESTAMP",
        dMy | wFunction);
    Add(u"DECODE INSTR NVL NVL2 SUBSTR TO_CHAR TO_DATE TO_NUMBER", dOra | wFunction);
    Add(u"CHARINDEX CONVERT DATEADD DATEDIFF GETDATE ISNULL LEN NEWID", dMs | wFunction);
    Add(u"NOW TO_CHAR TO_DATE STRING_AGG ARRAY_AGG GENERATE_SERIES", dPg | wFunction);
  }
};
// The static is built on the first call and then just read, so the lists are parsed once per
// program run.
const TSqlWords &Words() {
  static const TSqlWords w;
  return w;
}

uint32_t DialectBit(TSrcSqlDialect d) {
  switch (d) {
  case TSrcSqlDialect::MySql: return dMy;
  case TSrcSqlDialect::Oracle: return dOra;
  case TSrcSqlDialect::MsSql: return dMs;
  case TSrcSqlDialect::PostgreSql: return dPg;
  // Sets the five bits together, so MySQL's quoting and # comments apply under All, next to
  // Oracle's colon and MS SQL's brackets.
  case TSrcSqlDialect::All: return dAny;
  default: return dStd;
  }
}

// Ranges: 0 plain, 1 block comment, 2 '...', 3 "...", 4 `...`.
enum : TSrcRange { rPlain = 0, rComment = 1, rSq = 2, rDq = 3, rBacktick = 4 };

inline bool IsWs(char16_t c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }
inline bool IsDigit(char16_t c) { return c >= '0' && c <= '9'; }
// Counts everything from 128 up as a letter, surrogate halves included, so names in other scripts
// stay in one token.
inline bool IsIdStart(char16_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c >= 128;
}
// A $ is allowed inside a name but can't start one: v$session is one token.
inline bool IsId(char16_t c) { return IsIdStart(c) || IsDigit(c) || c == '$'; }

}  // namespace

TSrcSqlHighlighter::TSrcSqlHighlighter(const QString &name) : TSrcCustomHighlighter(name) {
  FAttr[stkComment] = AddAttribute(new TSrcHighlighterAttributes("Comment", Rgb(0x00, 0x80, 0x00), clNone, fsItalic));
  FAttr[stkDataType] = AddAttribute(new TSrcHighlighterAttributes("Data Type", Rgb(0x00, 0x80, 0x80), clNone, fsBold));
  FAttr[stkDelimitedIdentifier] = AddAttribute(new TSrcHighlighterAttributes("Delimited Identifier", Rgb(0x80, 0x00, 0x80)));
  FAttr[stkFunction] = AddAttribute(new TSrcHighlighterAttributes("Function", Rgb(0x80, 0x00, 0x00)));
  FAttr[stkIdentifier] = AddAttribute(new TSrcHighlighterAttributes("Identifier", clNone));
  FAttr[stkNumber] = AddAttribute(new TSrcHighlighterAttributes("Number", Rgb(0xC0, 0x00, 0x00)));
  FAttr[stkReservedWord] = AddAttribute(new TSrcHighlighterAttributes("Reserved Word", Rgb(0x00, 0x00, 0xC0), clNone, fsBold));
  FAttr[stkSpace] = AddAttribute(new TSrcHighlighterAttributes("Space"));
  FAttr[stkString] = AddAttribute(new TSrcHighlighterAttributes("String", Rgb(0xA3, 0x15, 0x15)));
  FAttr[stkSymbol] = AddAttribute(new TSrcHighlighterAttributes("Symbol", Rgb(0x40, 0x40, 0x40)));
  FAttr[stkVariable] = AddAttribute(new TSrcHighlighterAttributes("Variable", Rgb(0x80, 0x40, 0x00)));
  SetAttributesOnChange();
  SetDefaultFilter(QStringLiteral("SQL Files (*.sql)|*.sql"));
}

void TSrcSqlHighlighter::SetDialect(TSrcSqlDialect dialect) {
  if (FDialect == dialect) return;
  FDialect = dialect;
  // The dialect decides what opens a quoted text, such as a backtick in MySQL, so ranges computed
  // for the old one no longer hold.
  RangesChanged();
}

TSrcHighlighterAttributes *TSrcSqlHighlighter::GetDefaultAttribute(int kind) const {
  switch (kind) {
  case SRC_ATTR_COMMENT: return FAttr[stkComment];
  case SRC_ATTR_IDENTIFIER: return FAttr[stkIdentifier];
  case SRC_ATTR_KEYWORD: return FAttr[stkReservedWord];
  case SRC_ATTR_STRING: return FAttr[stkString];
  case SRC_ATTR_WHITESPACE: return FAttr[stkSpace];
  case SRC_ATTR_SYMBOL: return FAttr[stkSymbol];
  default: return nullptr;
  }
}

QString TSrcSqlHighlighter::GetSampleSource() const {
  return QStringLiteral(
      "-- customers with orders\n"
      "SELECT c.name, COUNT(o.id) AS orders, `c`.`city`\n"
      "FROM customers c /* all of them */\n"
      "  LEFT JOIN orders o ON o.customer = c.id\n"
      "WHERE c.created > '2024-01-01' AND c.score >= 4.5\n"
      "GROUP BY c.name LIMIT 10;\n"
      "SET @total = (SELECT SUM(amount) AS \"Order Sum\" FROM orders);\n"
      "CREATE TABLE t (id INT UNSIGNED AUTO_INCREMENT, note VARCHAR(80));\n");
}

bool TSrcSqlHighlighter::IsKeyword(const QString &text) const {
  const uint32_t f = Words().Words.Find(text);
  // Types and functions give false; a reserved word of another dialect does too, such as ROWNUM
  // under MySQL.
  return (f & DialectBit(FDialect)) && (f & wReserved);
}

TSrcRange TSrcSqlHighlighter::ScanLine(QStringView line, TSrcRange start, TSrcTokenList &tokens) const {
  const char16_t *s = line.utf16();
  const int n = int(line.size());
  const uint32_t dialect = DialectBit(FDialect);
  const bool my = dialect & dMy;
  TSrcRange range = start;
  int p = 0;
  auto emit = [&](int b, int kind) { tokens.push_back({b, p - b, kind, FAttr[kind], 0}); };
  // Expects p behind the opening quote, or at 0 on a continued line. Range turns plain on the
  // closing quote alone; otherwise the text stays open for the next line.
  auto closeQuoted = [&](char16_t quote, int b, int kind) {
    while (p < n) {
      // MySQL escapes with a backslash, so \' doesn't close the text; backtick names are exempt.
      // On the line's last character there is nothing to skip, and the backslash is read as text.
      if (s[p] == '\\' && quote != '`' && my && p + 1 < n) {
        p += 2;
        continue;
      }
      if (s[p++] == quote) {
        // p already stands behind the first quote: 'it''s' passes the pair and gives one token of
        // 7 characters.
        if (p < n && s[p] == quote) {  // doubled quote
          ++p;
          continue;
        }
        range = rPlain;
        break;
      }
    }
    emit(b, kind);
  };
  while (p < n) {
    const int b = p;
    // An open range is finished first. The continue statements belong to the while loop, so the
    // code behind the switch runs for plain text alone.
    switch (range) {
    case rComment:
      while (p < n && !(s[p] == '*' && p + 1 < n && s[p + 1] == '/')) ++p;
      // p < n means the loop stopped at the closer; at the line's end the range stays rComment.
      if (p < n) {
        p += 2;
        range = rPlain;
      }
      emit(b, stkComment);
      continue;
    case rSq: closeQuoted('\'', b, stkString); continue;
    // Has to choose the same kind as the opening branch below, or a text over two lines changes
    // colour.
    case rDq: closeQuoted('"', b, my ? stkString : stkDelimitedIdentifier); continue;
    case rBacktick: closeQuoted('`', b, stkDelimitedIdentifier); continue;
    default: break;
    }
    const char16_t c = s[p];
    if (IsWs(c)) {
      while (p < n && IsWs(s[p])) ++p;
      emit(b, stkSpace);
    } else if ((c == '-' && p + 1 < n && s[p + 1] == '-') || (c == '#' && my)) {
      p = n;
      emit(b, stkComment);
    } else if (c == '/' && p + 1 < n && s[p + 1] == '*') {
      p += 2;
      range = rComment;
      while (p < n && !(s[p] == '*' && p + 1 < n && s[p + 1] == '/')) ++p;
      if (p < n) {
        p += 2;
        range = rPlain;
      }
      emit(b, stkComment);
    } else if (c == '\'' || c == '"' || (c == '`' && my)) {
      ++p;
      // Set before closeQuoted, which resets it on the closing quote; set afterwards, a closed
      // text would leave the range open.
      range = c == '\'' ? rSq : c == '"' ? rDq : rBacktick;
      closeQuoted(c, b, c == '\'' || (c == '"' && my) ? stkString : stkDelimitedIdentifier);
    } else if (c == '[' && (dialect & dMs)) {
      while (p < n && s[p] != ']') ++p;
      if (p < n) ++p;
      emit(b, stkDelimitedIdentifier);
    } else if (IsDigit(c) || (c == '.' && p + 1 < n && IsDigit(s[p + 1]))) {
      // The loop below takes hex letters but no x, so the prefix is passed here.
      if (c == '0' && p + 1 < n && (s[p + 1] == 'x' || s[p + 1] == 'X')) p += 2;
      while (p < n && (IsDigit(s[p]) || s[p] == '.' || (s[p] >= 'a' && s[p] <= 'f') ||
                       (s[p] >= 'A' && s[p] <= 'F')))
        ++p;
      emit(b, stkNumber);
    } else if ((c == '@' || (c == ':' && (dialect & dOra)) || (c == '$' && (dialect & dPg))) &&
               p + 1 < n && (IsId(s[p + 1]) || s[p + 1] == '@')) {
      // The second character may be another @, which IsId refuses, so @@version stays one token. A
      // sign with no name behind it falls through to the symbol branch.
      p += 2;
      while (p < n && IsId(s[p])) ++p;
      emit(b, stkVariable);
    } else if (IsIdStart(c)) {
      while (p < n && IsId(s[p])) ++p;
      const uint32_t f = Words().Words.Find(QStringView(s + b, p - b));
      int kind = stkIdentifier;
      // A word unknown to the dialect stays an identifier: for IFNULL under Oracle, 1026 & 4 is 0.
      if (f & dialect) {
        if (f & wReserved) kind = stkReservedWord;
        else if (f & wType) kind = stkDataType;
        else if (f & wFunction) kind = stkFunction;
      }
      emit(b, kind);
    } else {
      // Operators are cut per character: >= gives two tokens.
      ++p;
      emit(b, stkSymbol);
    }
  }
  return range;
}
