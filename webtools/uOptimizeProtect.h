// What the optimisers must hand back untouched: PHP blocks and charset declarations in markup that goes through
// libtidy, and the stylesheet rules that csstidy cannot rewrite without breaking them.
#pragma once

#include <QList>
#include <QString>

// One piece of the input that the optimiser's program never sees: it gets a placeholder instead, and the piece
// comes back in the placeholder's place word for word.
struct TKeptPiece {
  int Start = 0;       // in the input
  QString Text;        // the piece as written
  QString Placeholder; // what the program sees
  QString Pattern;     // regular expression that finds the placeholder in the program's output
};

struct TProtectedText {
  QString Text;  // the input with every kept piece replaced by its placeholder
  QList<TKeptPiece> Pieces;
};

// HTML and PHP templates for libtidy: every PHP block (<?php, <?= and short <? tags) and every <meta> element that
// declares a charset is replaced by a placeholder that libtidy keeps where it stands in each output type: a
// pseudo PHP element between tags and among attributes, a bare word inside attribute values, comments and the
// text of script, style, textarea and title.
TProtectedText ProtectHtmlServerCode(const QString &html);

// Puts every kept piece back in place of its placeholder. False when a placeholder was lost, doubled or changed:
// then `output` is unusable and `lostPiece` (when given) is the index of the first piece missing.
bool RestoreKeptPieces(const TProtectedText &kept, QString &output, int *lostPiece = nullptr);

// The 1-based line of a position in a text.
int LineOfPosition(const QString &text, int position);

// True when the document declares a character encoding (meta charset, http-equiv content type or XML declaration)
// that holds every character that an entity of `input` stands for; only then may the entities become characters.
bool DeclaredEncodingHoldsEntities(const QString &document, const QString &input);

// Stylesheets for csstidy: every statement that csstidy would break is replaced by a placeholder rule, and the
// prelude of every @media block by a placeholder word, so that csstidy optimises the rest and the kept statements
// come back unchanged. A statement is kept when it holds something csstidy rewrites wrongly: parentheses in a
// media query or selector, a function other than url(), rgb()/rgba() or hsl()/hsla() in a value, a custom
// property, a value word that starts with a hyphen (-apple-system), an escape, or any at-rule but @media.
TProtectedText ProtectCss(const QString &css);

// The first construct of `input` that `output` no longer holds, in the words of the message that refuses the
// result; empty when every selector, property and value word of the input is still there.
QString FirstLostCssConstruct(const QString &input, const QString &output);
