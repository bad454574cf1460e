// The PHP source model's compiled patterns and the small routines its entities share.
#pragma once

#include "platform/regex/Regex.h"

#include <QString>

// The patterns, in the order in which they are compiled. "DU" patterns are dot-all and ungreedy:
// their plain quantifiers are lazy and a quantifier followed by "?" is greedy.
enum TPHPPattern {
  ppClassHeader,            // groups: 2 "abstract", 3 name, 6 "extends", 7 parent, 9 "implements", 10 interface
  ppBraceBlock,             // a brace block with all nested blocks
  ppFunctionHeader,         // groups: 2 "&", 3 name, 5 parameter list
  ppClassMethodHeader,      // groups: 2 "abstract"/"final", 4 visibility, 6 "static", 8 "&", 9 name, 11 parameters
  ppInclude,                // groups: 1 keyword, 3 expression
  ppClosedBlock,            // "<?" ... "?>"
  ppOpenOrClosedBlock,      // group 5 is "?>" when the block is closed
  ppOpenTag,                // "<?"
  ppCloseTag,               // "?>"
  ppDefine,                 // groups: 2 name, 5 value
  ppParameter,              // groups: 1 type hint, 3 "&", 4 name, 7 default value
  ppVariable,               // group 1: the name without "$"
  ppInterfaceHeader,        // groups: 2 name, 6 "extends", 8 parent list
  ppInterfaceMethodHeader,  // groups: 2 visibility, 4 "&", 5 name, 7 parameters
  ppClassProperty,          // groups: 1 visibility or "var", 4 "static", 5 name, 8 value
  ppClassConstant,          // groups: 2 name, 6 quoted value, 7 digits
  ppCommentsAndStrings,     // group 1 set for comments, group 3 "//" or "#" for a line comment; the
                            // comment scanner finds what it finds without its backtracking
  ppTraitHeader,            // the class header's groups, for "trait"
  ppCount
};

// The compiled pattern. The set is built on first use (thread-safe) and never changed afterwards,
// so every thread matches with it at once; matching keeps its state in the match objects.
const TRegex &PhpPattern(TPHPPattern which);

// "public" 0, "private" 1, "protected" 2; anything else, "var" and the empty text included, 0.
int PhpVisibility(const QString &word);

// The natural sort key: digit runs that fit a 32-bit signed integer become 13 base-32 digits,
// runs are joined by CR LF with a final CR LF.
QString PhpNaturalSortKey(const QString &text);
// Locale-aware (QLocale's default locale), case-sensitive comparison of the natural sort keys,
// so "file9" sorts before "file10". The model's own copy of the program's NaturalCompare: the
// plug-in that links the model has no helper unit.
int PhpNaturalCompare(const QString &a, const QString &b);
