// The translated texts of the undo reasons.
#include "services/UndoReasonTexts.h"

// Turns an undo reason number into one of eight display texts. The keys, the German defaults and
// the indexes chosen in GetUndoReasonText share one order, so an entry moved in one of them has to
// move in the others too.
const QStringList &UndoReasonTextKeys() {
  static const QStringList keys = {"TextInsert",       "TextInsertFromClipboard", "TextDelete",
                                   "TextLineBreak",    "TextCollapseFold",        "TextUncollapseFold",
                                   "TextChangeHighlighter", "TextUnknown"};
  return keys;
}

const QStringList &UndoReasonTextDefaults() {
  static const QStringList defaults = {
      QStringLiteral("Einfügen"),          QStringLiteral("Einfügen aus Zwischenablage"),
      QStringLiteral("Löschen"),           QStringLiteral("Zeilenumbruch"),
      QStringLiteral("Code eingeklappt"),  QStringLiteral("Code auseinandergeklappt"),
      QStringLiteral("Highlighter-Wechsel"), QStringLiteral("Unbekannt")};
  return defaults;
}

namespace {
QStringList &UndoTexts() {
  static QStringList texts = UndoReasonTextDefaults();
  return texts;
}
}  // namespace

void SetUndoReasonTexts(const QStringList &texts) {
  // A list of another length is ignored and the previous texts stay, which keeps the indexes 0 to
  // 7 within range.
  if (texts.size() == UndoReasonTextDefaults().size())
    UndoTexts() = texts;
}

QString GetUndoReasonText(int reason) {
  int index = 7;
  // Only the low seven bits count: 0x85 is looked up as 5 and gives index 3. Unlisted values keep
  // index 7.
  switch (reason & 0x7F) {
  case 0: case 2: case 6: case 7: case 23: index = 0; break;
  case 1: case 12: case 13: index = 1; break;
  case 3: case 4: case 8: case 9: case 22: index = 2; break;
  case 5: index = 3; break;
  case 24: index = 4; break;
  case 25: index = 5; break;
  case 26: index = 6; break;
  default: break;
  }
  return UndoTexts()[index];
}
