// The PHP source model: classes, interfaces, functions, constants, includes and variables of a PHP text.
//
// Everything is found with the shared pattern set (uPHPPatterns.h); comments and string literals are
// found by a pattern of their own, and every finder skips matches inside them. Positions are 0-based
// character offsets into the document text. The model depends on Qt Core and platform/regex only,
// so the PHP code overview plug-in can link its own copy; the interpreter run lives in
// uPHPCheckSyntax.cpp, which belongs to the program alone.
#pragma once

#include "codeassist/uPHPPatterns.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class TPHPCustomClass;

// The base of every parsed item: its source text and the offset of that text.
class TPHPEntity {
public:
  TPHPEntity(TPHPCustomClass *owner, const QString &text, int position)
      : Owner(owner), Text(text), Position(position) {}
  virtual ~TPHPEntity() = default;
  TPHPEntity(const TPHPEntity &) = delete;
  TPHPEntity &operator=(const TPHPEntity &) = delete;

  // The class, interface or document that holds the item; not owned.
  TPHPCustomClass *Owner;
  QString Text;
  int Position;
};

// One formal parameter. Its Position is its method's Position plus its offset in the parameter list.
class TPHPMethodParameter : public TPHPEntity {
public:
  using TPHPEntity::TPHPEntity;
  static std::shared_ptr<TPHPMethodParameter> Create(TPHPCustomClass *owner, const QString &text, int position);
  static std::shared_ptr<TPHPMethodParameter> CreateFromMatch(TPHPCustomClass *owner, const QString &text,
                                                              int position, const TRegexMatch &match);
  void ParseMatch(const TRegexMatch &match);

  QString TypeHint;
  QString DefaultValue;
  QString Name;  // with the leading "$"
  bool HasDefault = false;
  bool ByReference = false;
};

using TPHPParameterList = QList<std::shared_ptr<TPHPMethodParameter>>;

// A function outside classes, and the base of class and interface methods.
class TPHPMethod : public TPHPEntity {
public:
  using TPHPEntity::TPHPEntity;
  // Parses the text itself: the first function header and the first brace block in it.
  static std::shared_ptr<TPHPMethod> Create(TPHPCustomClass *owner, const QString &text, int position);
  // Both matches were made on one text in which the header starts at `position`.
  static std::shared_ptr<TPHPMethod> CreateFromMatches(TPHPCustomClass *owner, const QString &text, int position,
                                                       const TRegexMatch &header, const TRegexMatch &body);
  virtual void ParseMatches(const TRegexMatch &header, const TRegexMatch &body);
  void ParseParameters(const QString &paramText);
  int GetParameterCount() const { return int(Parameters.size()); }
  TPHPMethodParameter *GetParameter(int index) const { return Parameters.at(index).get(); }

  QString Name;
  QString Header;
  QString Body;
  int BodyStart = 0;  // offset of the block's "{"; -1 for a declaration without a body
  int BodyEnd = 0;    // offset just after its "}"; -1 without a body
  TPHPParameterList Parameters;
  bool ReturnsReference = false;
  int Visibility = 0;  // 0 public, 1 private, 2 protected

protected:
  void ParseBody(const TRegexMatch &header, const TRegexMatch &body);
};

// A method of a class. A declaration without a body takes the next brace block of the class.
class TPHPClassMethod : public TPHPMethod {
public:
  using TPHPMethod::TPHPMethod;
  static std::shared_ptr<TPHPClassMethod> Create(TPHPCustomClass *owner, const QString &text, int position);
  static std::shared_ptr<TPHPClassMethod> CreateFromMatches(TPHPCustomClass *owner, const QString &text,
                                                            int position, const TRegexMatch &header,
                                                            const TRegexMatch &body);
  void ParseMatches(const TRegexMatch &header, const TRegexMatch &body) override;

  bool IsAbstract = false;
  bool IsFinal = false;
  bool IsStatic = false;
};

// A method declared in an interface; it never has a body (BodyStart and BodyEnd are -1).
class TPHPInterfaceMethod : public TPHPMethod {
public:
  using TPHPMethod::TPHPMethod;
  static std::shared_ptr<TPHPInterfaceMethod> CreateFromMatches(TPHPCustomClass *owner, const QString &text,
                                                                int position, const TRegexMatch &header);
  void ParseMatches(const TRegexMatch &header, const TRegexMatch &body) override;
};

// One occurrence of a variable.
class TPHPSimpleVariable : public TPHPEntity {
public:
  using TPHPEntity::TPHPEntity;
  static std::shared_ptr<TPHPSimpleVariable> CreateFromMatch(TPHPCustomClass *owner, const QString &text,
                                                             int position, const TRegexMatch &match);

  QString Name;  // without the "$"
};

// A class property.
class TPHPVariable : public TPHPSimpleVariable {
public:
  using TPHPSimpleVariable::TPHPSimpleVariable;
  static std::shared_ptr<TPHPVariable> Create(TPHPCustomClass *owner, const QString &text, int position);
  static std::shared_ptr<TPHPVariable> CreateFromMatch(TPHPCustomClass *owner, const QString &text, int position,
                                                       const TRegexMatch &match);
  void ParseMatch(const TRegexMatch &match);

  QString Value;
  int Visibility = 0;
  bool IsStatic = false;
};

// The base of constants.
class TPHPConstant : public TPHPEntity {
public:
  using TPHPEntity::TPHPEntity;

  QString Name;
  QString Value;
};

// A "const" declaration of a class or interface.
class TPHPClassConstant : public TPHPConstant {
public:
  using TPHPConstant::TPHPConstant;
  static std::shared_ptr<TPHPClassConstant> Create(TPHPCustomClass *owner, const QString &text, int position);
  static std::shared_ptr<TPHPClassConstant> CreateFromMatch(TPHPCustomClass *owner, const QString &text,
                                                            int position, const TRegexMatch &match);
  void ParseConstantMatch(const TRegexMatch &match);
};

// A define() call at document level.
class TPHPDefineConstant : public TPHPConstant {
public:
  using TPHPConstant::TPHPConstant;
  static std::shared_ptr<TPHPDefineConstant> Create(TPHPCustomClass *owner, const QString &text, int position);
  static std::shared_ptr<TPHPDefineConstant> CreateFromMatch(TPHPCustomClass *owner, const QString &text,
                                                             int position, const TRegexMatch &match);
  void ParseConstantMatch(const TRegexMatch &match);
};

// One include or require statement. The file name is the quoted part of FileExpression.
class TPHPIncludeFile : public TPHPEntity {
public:
  using TPHPEntity::TPHPEntity;
  static std::shared_ptr<TPHPIncludeFile> Create(TPHPCustomClass *owner, const QString &text, int position);
  static std::shared_ptr<TPHPIncludeFile> CreateFromMatch(TPHPCustomClass *owner, const QString &text,
                                                          int position, const TRegexMatch &match);
  void ParseMatch(const TRegexMatch &match);

  QString FileExpression;
  int Kind = 0;  // 0 include, 1 include_once, 2 require, 3 require_once
  QString Keyword;
};

// All occurrences of one variable name in a document, in document order.
class TPHPVariableList {
public:
  int GetCount() const { return int(Occurrences.size()); }
  TPHPSimpleVariable *GetOccurrence(int index) const { return Occurrences.at(index).get(); }
  // Adds the occurrence when the match names this list's variable (or the list is still empty).
  void AddOccurrence(TPHPCustomClass *source, const QString &text, int position, const TRegexMatch &match);

  QList<std::shared_ptr<TPHPSimpleVariable>> Occurrences;
  QString Name;  // without the "$"
};

// One comment or string literal. Length is one more than the match for strings and block comments.
struct TPHPComment {
  int Start = 0;
  int Length = 0;
  bool IsLineComment = false;
  // One past the comment's or string's last character.
  int End() const { return IsLineComment ? Start + Length : Start + Length - 1; }
};

// Finds the comments and strings of one text on demand: only as far as the largest position asked
// about, keeping what it found until the text changes.
class TPHPComments {
public:
  void SetText(const QString &text);
  void ScanTo(int position);
  void ScanAll();
  // Whether the range lies in a comment or string; a range that starts in a line comment counts
  // as inside whatever its length.
  bool IsRangeInside(int position, int length);
  bool IsPositionInside(int position);
  // A copy of `text` (this scanner's text, or one of the same length with the same offsets) in
  // which every comment and string is blanked, line feeds kept: braces and keywords left in it
  // are code.
  QString Blanked(const QString &text);
  int GetCount() const { return int(Items.size()); }
  const TPHPComment &GetItem(int index) const { return Items.at(index); }
  const QString &Text() const { return FText; }
  int ScannedTo() const { return FScannedTo; }

  QList<TPHPComment> Items;

private:
  // A match of the comment-and-string pattern; Start is -1 when there is none.
  struct TFound {
    int Start = -1;
    int Length = 0;
    bool IsLineComment = false;
  };
  template <class TAnswers> bool AnyItemAnswers(int position, TAnswers answers);
  // Finds what the comment-and-string pattern finds from `from` on, in time linear in the text
  // over all calls: a pattern search looks for the end of every unclosed opening again.
  TFound FindNext(int from);
  int StringEnd(int quote);
  // The end of the heredoc or nowdoc whose "<<<" is at `start`, or -1 when none opens there.
  int HeredocEnd(int start);
  int BlockCommentClose(int from);

  QString FText;
  int FScannedTo = 0;
  // The first match beyond the last scan, kept so that the next scan need not search for it again;
  // the text is fixed, so searching again would find the same match.
  TFound FPending;
  int FPendingFrom = -1;
  // The last search for "*/": the first one at or after FCloseSearchFrom is at FCloseAt (-1: none).
  int FCloseSearchFrom = -1;
  int FCloseAt = -1;
  // Per quote kind (double, single): a string opened at FUnclosedFrom found no end before
  // FUnclosedTo. Every quote of that kind in between was escaped, so a string opened there goes on
  // exactly as that one did and finds no end either.
  int FUnclosedFrom[2] = {-1, -1};
  int FUnclosedTo[2] = {-1, -1};
};

// The common base of classes, interfaces and the document model.
class TPHPCustomClass : public TPHPEntity {
public:
  TPHPCustomClass(TPHPCustomClass *owner, const QString &text, int position);

  virtual void Parse();
  virtual void SetText(const QString &text);
  // The header's name; fills the header fields from the two matches (made on one text).
  virtual QString ParseHeader(const TRegexMatch &header, const TRegexMatch &body);
  virtual QString MatchHeader(const QString &text);
  // The innermost item at the offset: a method, a property, a constant, this class, or null.
  virtual TPHPEntity *EntityAt(int position);

  int GetMethodCount() const { return int(Methods.size()); }
  TPHPMethod *GetMethod(int index) const { return Methods.at(index).get(); }
  TPHPMethod *GetMethodEntity(int index) const { return GetMethod(index); }
  int GetVariableCount() const { return int(Variables.size()); }
  TPHPVariable *GetVariable(int index) const { return Variables.at(index).get(); }
  int GetConstantCount() const { return int(Constants.size()); }
  TPHPConstant *GetConstant(int index) const { return Constants.at(index).get(); }

  TPHPComments Comments;
  QString Name;
  bool IsAbstract = false;
  QString Implements;  // the first interface named after "implements"
  QList<std::shared_ptr<TPHPConstant>> Constants;
  QList<std::shared_ptr<TPHPMethod>> Methods;
  QList<std::shared_ptr<TPHPVariable>> Variables;
  QString Extends;  // the parent class; for an interface the text of its parent list

protected:
  void ClearMembers();
  void AddConstants();
  void SortMembers();
  TPHPEntity *MemberAt(int position);
};

// A class: methods, properties and constants.
class TPHPClass : public TPHPCustomClass {
public:
  using TPHPCustomClass::TPHPCustomClass;
  // Parses a class from its own text.
  static std::shared_ptr<TPHPClass> Create(TPHPCustomClass *owner, const QString &text, int position);
  static std::shared_ptr<TPHPClass> CreateFromMatches(TPHPCustomClass *owner, const TRegexMatch &header,
                                                      const TRegexMatch &body, const QString &text, int position);
};

// An interface: method declarations and constants.
class TPHPInterface : public TPHPCustomClass {
public:
  using TPHPCustomClass::TPHPCustomClass;
  static std::shared_ptr<TPHPInterface> Create(TPHPCustomClass *owner, const QString &text, int position);
  static std::shared_ptr<TPHPInterface> CreateFromMatches(TPHPCustomClass *owner, const TRegexMatch &header,
                                                          const TRegexMatch &body, const QString &text,
                                                          int position);
  void Parse() override;
  QString ParseHeader(const TRegexMatch &header, const TRegexMatch &body) override;
  QString MatchHeader(const QString &text) override;
  TPHPInterfaceMethod *GetMethod(int index) const {
    return static_cast<TPHPInterfaceMethod *>(Methods.at(index).get());
  }
};

// The PHP interpreter a run uses, and what was tried to find it.
struct TPhpInterpreter {
  QString Path;   // empty when there is none
  QString Tried;  // for the user: the setting, and the names searched on PATH when it is empty
};
// The configured file when one is configured; with none, the first `php` on PATH, then the
// first `php8` or `php8.N` (the highest version of a folder first). Defined in uPHPCheckSyntax.cpp.
TPhpInterpreter FindPhpInterpreter(const QString &configured);

// One document, HTML with PHP blocks or pure PHP. Everything outside the PHP blocks is blanked out
// before matching, so every offset found is a document offset. Its inherited Methods hold the
// functions outside classes and its Constants the define() constants. The entities are shared
// pointers: a holder that keeps one across a new parse keeps it alive.
class TPHPSource : public TPHPCustomClass {
public:
  explicit TPHPSource(const QString &text = QString());

  void Parse() override;
  // Parses again only when the text differs.
  void SetText(const QString &text) override;
  TPHPEntity *EntityAt(int position) override;

  int GetClassCount() const { return int(Classes.size()); }
  TPHPClass *GetClass(int index) const { return Classes.at(index).get(); }
  int GetInterfaceCount() const { return int(Interfaces.size()); }
  TPHPInterface *GetInterface(int index) const { return Interfaces.at(index).get(); }
  int GetIncludeCount() const { return int(Includes.size()); }
  TPHPIncludeFile *GetInclude(int index) const { return Includes.at(index).get(); }
  TPHPMethod *GetFunction(int index) const { return GetMethod(index); }
  TPHPDefineConstant *GetDefineConstant(int index) const {
    return static_cast<TPHPDefineConstant *>(Constants.at(index).get());
  }
  // The document's variables: one list per name, sorted by name.
  int GetGlobalVariableCount() const { return int(GlobalVariables.size()); }
  TPHPVariableList *GetGlobalVariable(int index) const { return GlobalVariables.at(index).get(); }
  // First class of that exact name (case-sensitive), -1 when there is none.
  int IndexOfClass(const QString &name) const;
  TPHPVariableList *FindOrAddGlobalVariable(const QString &name);

  // The text with everything outside PHP blocks blanked, as the last parse matched it.
  const QString &MaskedText() const { return FMasked; }

  QList<std::shared_ptr<TPHPClass>> Classes;
  QList<std::shared_ptr<TPHPInterface>> Interfaces;
  QList<std::shared_ptr<TPHPIncludeFile>> Includes;
  QList<std::shared_ptr<TPHPVariableList>> GlobalVariables;
  // When set, a final "<?" without "?>" is not PHP; every model of the program clears it through
  // UseProgramPhpBlocks. A change takes effect at the next parse (SetText with a new text, or Parse()).
  bool RequireCloseTag = true;

  // Used by CheckSyntax (uPHPCheckSyntax.cpp, part of the program only, not of the plug-in's copy).
  // The interpreter as configured (empty: none configured); FindInterpreter() tells which one runs.
  QString PhpExecutable;
  QString PhpIni;
  QStringList ErrorLines;
  QStringList RunOutput;
  // RunOutput as the bytes the interpreter wrote; the browser preview shows a page run's output from these.
  QByteArray RunOutputBytes;

  // Why a syntax check did not run, or ran to no end (rsAborted: stopped by the abort request,
  // ErrorLines holding what it wrote until then, no page kept); rsRan when it ran to its end.
  enum TRunStatus { rsRan, rsNoInterpreter, rsNoTempFile, rsStartFailed, rsBusy, rsAborted };
  // Runs the interpreter on Text: mode 0 checks the syntax only ("-l"), mode 1 runs the page ("-f").
  // The copy is written in the document's encoding (`fileType`, 0 ANSI ... 4 UTF-16 BE) beside
  // `fileName`, so relative includes resolve; an untitled document (empty name, or a name without
  // an existing folder) is run from the user data folder. True when the run reported no error, and
  // also when no run took place: LastRunStatus() tells which, LastRunError() why a start failed.
  // Defined in uPHPCheckSyntax.cpp, which the plug-in's copy of the model leaves out.
  bool CheckSyntax(int mode, const QString &fileName, int fileType = 1);
  // The interpreter every run of this model uses (FindPhpInterpreter on PhpExecutable).
  TPhpInterpreter FindInterpreter() const;
  TRunStatus LastRunStatus() const { return FRunStatus; }
  QString LastRunError() const { return FRunError; }

private:
  QString MaskPhpBlocks();
  void ParseFunctions(const QString &code);
  void ParseStatements(const QString &masked);
  void ParseVariables(const QString &code);

  QString FMasked;
  QHash<QString, int> FVariableIndex;
  TRunStatus FRunStatus = rsRan;
  QString FRunError;
};

// How the program reads PHP files: a last block without "?>" is PHP up to the end of the text, as
// almost every PHP file today ends. The main window, the include scan, the parameter hints and the
// project browser set up their models through this one routine.
void UseProgramPhpBlocks(TPHPSource &source);

// Sort order of the model's lists: the natural order of the entities' source texts.
int ComparePhpEntities(const TPHPEntity *a, const TPHPEntity *b);
