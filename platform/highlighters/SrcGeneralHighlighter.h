// The general keyword highlighter (the user's own highlighting) and the loader of its definition files.
#pragma once

#include "editor/SrcEditHighlighter.h"

#include <QStringList>

enum TSrcGeneralTokenKind : int {
  gtkComment = 0,
  gtkIdentifier,
  gtkKeyWord1,
  gtkKeyWord2,
  gtkKeyWord3,
  gtkNumber,
  gtkReservedWord,
  gtkSpace,
  gtkString,
  gtkSymbol,
};

// Comment styles, each switched on its own.
enum : uint32_t {
  gcsPasStyle = 1u << 0,   // { comment }
  gcsCStyle = 1u << 1,     // /* comment */
  gcsCppStyle = 1u << 2,   // // comment
  gcsAnsiStyle = 1u << 3,  // (* comment *)
  gcsHashStyle = 1u << 4,  // # comment
  gcsAsmStyle = 1u << 5,   // ; comment
  gcsBasStyle = 1u << 6,   // ' comment (no definition-file key names it)
};

// Words of four lists (compared without regard to case), one string quote and
// the chosen comment styles.
class TSrcGeneralHighlighter : public TSrcCustomHighlighter {
public:
  explicit TSrcGeneralHighlighter(const QString &name = QStringLiteral("srcGeneral"));
  ~TSrcGeneralHighlighter() override;

  // The lists are kept upper-cased and sorted.
  QStringList KeyWords() const { return FLists[0]; }
  QStringList KeyWordsEx1() const { return FLists[1]; }
  QStringList KeyWordsEx2() const { return FLists[2]; }
  QStringList KeyWordsEx3() const { return FLists[3]; }
  void SetKeyWords(const QStringList &words) { SetList(0, words); }
  void SetKeyWordsEx1(const QStringList &words) { SetList(1, words); }
  void SetKeyWordsEx2(const QStringList &words) { SetList(2, words); }
  void SetKeyWordsEx3(const QStringList &words) { SetList(3, words); }

  QChar StringDelim() const { return FStringDelim; }
  void SetStringDelim(QChar quote);
  uint32_t Comments() const { return FComments; }
  void SetComments(uint32_t styles);
  void SetIdentifierChars(const QString &chars);

  TSrcHighlighterAttributes *GetDefaultAttribute(int kind) const override;
  TSrcCharSet GetIdentChars() const override { return FIdentChars; }
  QString GetLanguageName() const override { return QStringLiteral("General"); }
  QString GetSampleSource() const override { return FSample; }
  void SetSampleSource(const QString &value) override { FSample = value; }
  bool IsKeyword(const QString &text) const override;
  TSrcRange ScanLine(QStringView line, TSrcRange start, TSrcTokenList &tokens) const override;

private:
  struct TTables;
  void SetList(int index, const QStringList &words);
  int WordKind(QStringView word) const;

  TSrcHighlighterAttributes *FAttr[gtkSymbol + 1] = {};
  QStringList FLists[4];
  std::unique_ptr<TTables> FTables;
  QChar FStringDelim = u'"';
  uint32_t FComments = 0;
  TSrcCharSet FIdentChars;
  QString FSample;
};

// One own-highlighting definition file: "[Name]", "[Preview Text]" (lines
// begin with "="), "[Reserved Words]", "[Key Words 1]" to "[Key Words 3]" and
// "[Options]" (String, CommentsA to CommentsF).
struct TSrcOwnHighlighting {
  QString Name;
  QString PreviewText;  // each line followed by a line break
  QStringList Words[4];
  bool SingleQuote = false;
  bool Comments[6] = {};  // A braces, B slash-star, C double slash, D paren-star, E hash, F semicolon
  QStringList OptionLines;

  bool LoadFromFile(const QString &fileName);
  bool SaveToFile(const QString &fileName, QString *error = nullptr) const;
  // Fills the word lists, the quote and the six comment styles (the seventh keeps its value).
  void ApplyTo(TSrcGeneralHighlighter &highlighter) const;
};
