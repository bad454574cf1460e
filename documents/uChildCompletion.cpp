// The document window's completion components: creation, attaching to the views, fonts and key state.
#include "documents/uChild.h"

#include "platform/completion/SrcCompletionProposal.h"
#include "platform/ui/VirtualKeys.h"
#include "services/uSettingsIni.h"
#include "services/uSettingsTable.h"

#include <QDateTime>
#include <QKeyEvent>

namespace {

TSrcCompletionProposal *MakeProposal(QObject *owner, const char *name, TSrcCompletionType kind,
                                     const QString &triggers, const QString &endChars) {
  auto *proposal = new TSrcCompletionProposal(owner);
  proposal->setObjectName(QString::fromLatin1(name));
  proposal->Kind = kind;
  proposal->TriggerChars = triggers;
  proposal->EndOfTokenChr = endChars;
  proposal->TimerInterval = 1;
  return proposal;
}

bool IsAsciiWordChar(QChar c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
}

// +1 for each "<tag ...>", -1 for each "</tag>" in the text.
int TagBalance(const QString &text, const QString &tagName) {
  int count = 0;
  const int n = int(text.size());
  for (int i = 0; i + 1 < n; ++i) {
    if (text[i] != u'<' || !(IsAsciiWordChar(text[i + 1]) || text[i + 1] == u'/'))
      continue;
    const int close = int(text.indexOf(u'>', i + 1));
    if (close < 0)
      break;
    QString m = text.mid(i + 1, close - i - 1).trimmed().toLower();
    if (!m.endsWith(u'/')) {
      const int blank = int(m.indexOf(u' '));
      if (blank >= 0)
        m.truncate(blank);
    }
    if (m == tagName)
      ++count;
    else if (m == u'/' + tagName)
      --count;
    i = close;
  }
  return count;
}

} // namespace

void TformChild::CreateCompletion() {
  srcCompleteCode = MakeProposal(this, "srcCompleteCode", ctCode, QStringLiteral("<$&> ."),
                                 QStringLiteral("()]=;'\":@"));
  srcCompleteCode->Title = QStringLiteral("Code-Completion");
  srcCompleteCode->NbLinesInWindow = 10;
  srcCompleteCode->Width = 350;
  srcCompleteCode->ShortCut = TShortCut(scCtrl | vk::Space);
  srcCompleteCode->CloseWhenEmpty =
      ReadSettingBool(CurrentSettings(), QStringLiteral("Other"), QStringLiteral("CloseCodeCompletionWhenEmpty"));
  srcCompleteCode->OnClose = [this](TSrcCompletionProposal *) { srcCompleteCodeClose(); };

  srcCompleteParams = MakeProposal(this, "srcCompleteParams", ctParams, QStringLiteral("(,"), QStringLiteral(");"));
  srcCompleteParams->Width = 350;
  srcCompleteParams->ClBackground = clInfoBk;
  srcCompleteParams->ShortCut = TShortCut(scCtrl | scShift | 'P');

  srcCompleteCloseTag = MakeProposal(this, "srcCompleteCloseTag", ctCode, QStringLiteral("/>"), QStringLiteral(">"));
  srcCompleteCloseTag->Title = QStringLiteral("Code-Completion");
  srcCompleteCloseTag->NbLinesInWindow = 3;
  srcCompleteCloseTag->CloseWhenEmpty = true;

  srcCompleteTemp = MakeProposal(this, "srcCompleteTemp", ctHint, QStringLiteral("."), QStringLiteral("()[]. "));
  srcCompleteTemp->ClBackground = clInfoBk;
  srcCompleteTemp->FontColor = clWindowText;
}

// Attached lists serve both views, srcEdit first; the temporary hint always follows the active view.
void TformChild::AttachCompletion(bool completion, bool parameters) {
  for (TCustomSrcEdit *view : {static_cast<TCustomSrcEdit *>(srcEdit), static_cast<TCustomSrcEdit *>(srcEditExtra)}) {
    srcCompleteCode->RemoveEditor(view);
    srcCompleteCloseTag->RemoveEditor(view);
    srcCompleteParams->RemoveEditor(view);
  }
  if (completion)
    for (TSrcCompletionProposal *list : {srcCompleteCode, srcCompleteCloseTag}) {
      list->SetEditor(srcEdit);
      list->AddEditor(srcEditExtra);
    }
  if (parameters) {
    srcCompleteParams->SetEditor(srcEdit);
    srcCompleteParams->AddEditor(srcEditExtra);
  }
  srcCompleteTemp->SetEditor(GetActiveEditor());
}

void TformChild::SetCompletionFonts(const QFont &font) {
  for (TSrcCompletionProposal *proposal : {srcCompleteCode, srcCompleteParams, srcCompleteTemp})
    proposal->SetFont(font);
  QFont bold = font;
  bold.setBold(true);
  srcCompleteCloseTag->SetFont(bold);
}

void TformChild::srcEditKeyDown(int key, Qt::KeyboardModifiers modifiers) {
  (void)modifiers;
  LastKeyDown = uint8_t(key);
  if (key == vk::Control || key == vk::Menu)
    LastModifierTick = QDateTime::currentMSecsSinceEpoch();
}

void TformChild::srcEditKeyPress(QChar key) { LastTypedChar = key; }

void TformChild::srcEditKeyUp() {
  LastTypedChar = QChar();
  LastKeyDown = 0;
}

void TformChild::srcCompleteCodeClose() {
  LastTypedChar = QChar();
  LastKeyDown = 0;
  srcCompleteCode->NoNextKey = false;
}

bool TformChild::NeedsClosingTag(const QString &before, const QString &after, const QString &tagName) {
  const int afterCount = TagBalance(after, tagName);
  return TagBalance(before, tagName) + afterCount >= 0 || afterCount == 0;
}

bool TformChild::NeedsClosingTag(const QString &tagName) const {
  const TCustomSrcEdit *view = GetActiveEditor();
  const TSrcEditStringList *lines = view->Lines();
  const int caretLine = view->CaretY() - 1;
  const int caretChar = view->CaretX() - 1;
  QString before, after;
  for (int i = 0; i < lines->Count(); ++i) {
    const QString line = lines->Get(i);
    if (i < caretLine)
      before += line;
    else if (i > caretLine)
      after += line;
    else {
      before += line.left(caretChar);
      after += line.mid(caretChar);
    }
  }
  return NeedsClosingTag(before, after, tagName.toLower());
}
