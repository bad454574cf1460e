// The main window's tag inspector: the rows of the tag at the caret and the writing of a row's value into the tag.
#include "app/uMain.h"
#include "documents/uChild.h"
#include "documents/uChildOpen.h"
#include "platform/highlighters/SrcWebHighlighter.h"
#include "platform/ui/ModalRunner.h"
#include "services/uHelpFunctions.h"
#include "services/uMainLists.h"
#include "webtools/WebInsertController.h"
#include "webtools/ColorController.h"
#include "webtools/hvInspectorBar.h"
#include "webtools/uInsertLink.h"
#include "webtools/uTagInspector.h"

#include <QLabel>
#include <QTabWidget>

// Shows the attributes of the tag at the caret as rows and writes edited values back into the
// document. UpdateTagInspector finds the tag, compares it with the start and text remembered on
// the child and refills the bar only when they differ. The bar's events, connected in
// ConnectInspector, end in SetTagAttribute, which locates the tag afresh from the caret and
// replaces its text. Three flags keep the two directions apart: FTagAttributeWriting and
// FInspectorDialogOpen stop refills, and FInspectorFilling stops writes.
bool TformMain::InspectorShown() const { return PageShowing(pageInspector); }

void TformMain::ClearInspector(TformChild *child) {
  // Real positions start at (1, 1), so (0, 0) matches no tag and the next one found is filled in
  // again. The remembered text can stay, because both must match for a refill to be skipped.
  // Without a child only the bar is emptied.
  if (child)
    child->InspectorTagStart = {0, 0};
  inspectorBar->SetPanelCaption(QStringLiteral("<>"));
  labelInspector->clear();
  inspectorBar->BeginUpdate();
  inspectorBar->Clear();
  inspectorBar->EndUpdate();
  inspectorBar->SetScrollPosition(0);
}

void TformMain::UpdateTagInspector(TformChild &child) {
  // A refill now could replace the rows while a row's event is still being handled;
  // inspectorBarButtonClick uses its row number again after the dialog.
  if (FTagAttributeWriting || FInspectorDialogOpen)
    return;
  TCustomSrcEdit *view = child.GetActiveEditor();
  TSrcCustomHighlighter *highlighter = view->Highlighter();
  auto *web = dynamic_cast<TSrcWebHighlighter *>(highlighter);
  // Being a web highlighter is not enough: it must be one of these three shared objects, and the
  // language at the caret must be markup, so script inside a page empties the inspector.
  if (!web || (highlighter != srcHtml.get() && highlighter != srcHtmlExtra.get() && highlighter != srcSmarty.get()) ||
      web->LanguageAt(TSrcEditHighlighterLines(*view), view->CaretXY()) != wlMarkup) {
    ClearInspector(&child);
    return;
  }
  // FindInspectorTag counts lines and columns from 0, the caret from 1. A tag at the very start of
  // the text comes back as (0, 0) and is remembered as (1, 1).
  const TInspectorTag tag = FindInspectorTag(*view->Lines(), view->CaretY() - 1, view->CaretX() - 1);
  if (!tag.Found) {
    ClearInspector(&child);
    return;
  }
  const TBufferCoord start = BufferCoord(tag.Column + 1, tag.Line + 1);
  // Moving the caret within an unchanged tag ends here and leaves the rows alone.
  if (start == child.InspectorTagStart && tag.Text == child.InspectorTagText)
    return;
  const QStringList attributes = TagAttributeList(tag.Name, HtmlParamTags, HtmlParamLists);
  if (tag.Name.isEmpty() || tag.Name.contains(u' ') || tag.Name.contains(u'.') || tag.Name.contains(u'=') ||
      attributes.isEmpty()) {
    ClearInspector(&child);
    return;
  }
  // Editing the same tag keeps the rows where the user is; another tag starts at the top.
  const int scroll = start == child.InspectorTagStart ? inspectorBar->ScrollPosition() : 0;
  // Stored only after the scroll position was chosen, since that choice compares with the previous
  // tag.
  child.InspectorTagStart = start;
  child.InspectorTagText = tag.Text;
  FInspectorFilling = true;
  // Must be set before the rows are added: FillInspectorItem reads it to choose each row's kind
  // and values.
  FInspectorTagName = tag.Name.toLower();
  inspectorBar->SetPanelCaption(QLatin1Char('<') + FInspectorTagName + QLatin1Char('>'));
  labelInspector->setText(TagHelpText(FInspectorTagName, TagHelpTexts));
  inspectorBar->BeginUpdate();
  inspectorBar->Clear();
  FInspectorFilling = false;
  for (const QString &name : attributes)
    FillInspectorItem(name, ReadTagAttribute(tag.Text, name));
  inspectorBar->EndUpdate();
  inspectorBar->SetScrollPosition(scroll);
}

void TformMain::FillInspectorItem(const QString &name, const QString &value) {
  QStringList values;
  const TInspectorRowKind kind =
      InspectorRowKind(name, FInspectorTagName, HtmlAttributeNames, HtmlAttributeValues, &values);
  inspectorBar->AddRow(name, kind, value, values);
}

void TformMain::SetTagAttribute(const QString &name, const QString &value) {
  TformChild *child = CurrentChild ? CurrentChild : ActiveChild(*this);
  if (!child || FInspectorFilling || name.isEmpty())
    return;
  // The scope guard resets the flag on every return below; left set, it would stop
  // UpdateTagInspector for good.
  FTagAttributeWriting = true;
  const auto done = qScopeGuard([this] { FTagAttributeWriting = false; });
  TCustomSrcEdit *view = child->GetActiveEditor();
  const TSrcEditStringList &lines = *view->Lines();
  const int caretLine = view->CaretY() - 1;
  if (caretLine < 0 || caretLine >= lines.Count())
    return;
  // The tag's '<': the last one before the first '>' from the character before the caret on.
  const QString caretText = lines.Get(caretLine);
  // Starting one character before the caret keeps a caret just behind the '>' in its tag. In <img
  // src="a"> that caret is at column 14, the search starts at index 12 and finds the '>' there. At
  // column 1 the start is held at 0.
  const qsizetype close = caretText.indexOf(u'>', std::max(0, view->CaretX() - 2));
  int line = caretLine;
  qsizetype open = close < 0 ? -1 : caretText.left(close).lastIndexOf(u'<');
  while (open < 0 && --line >= 0)
    open = lines.Get(line).lastIndexOf(u'<');
  if (open < 0)
    return;
  const TBufferCoord tagStart = BufferCoord(int(open) + 1, line + 1);
  // The position (0, 0) means no matching bracket: the tag is not closed and nothing is written.
  const TBufferCoord tagEnd = view->GetMatchingBracketEx(tagStart);
  if (tagEnd == BufferCoord(0, 0))
    return;
  // The same selection supplies the text to change and marks what SetSelText replaces. Caret and
  // selection have therefore moved even when the value turns out to be unchanged and no edit is
  // made.
  view->SetCaretAndSelection(tagEnd, tagStart, tagEnd);
  const QString tagText = view->SelText();
  const QString changed = TagWithAttribute(tagText, name, value);
  if (changed != tagText)
    view->SetSelText(changed);
}

void TformMain::inspectorBarEditUpdate(int row) {
  SetTagAttribute(inspectorBar->Caption(row), inspectorBar->Text(row));
}

void TformMain::inspectorBarEditComboChange(int row, const QString &value) {
  SetTagAttribute(inspectorBar->Caption(row), value);
}

void TformMain::inspectorBarEditSpinChange(int row, const QString &value) {
  SetTagAttribute(inspectorBar->Caption(row), value);
}

void TformMain::inspectorBarButtonClick(int row) {
  const QString caption = inspectorBar->Caption(row).toLower();
  static const QStringList colours = {"color", "bgcolor", "link", "vlink", "alink"};
  static const QStringList links = {"href", "src", "background"};
  QString result;
  // Held only while a dialog is up, and dropped before the write below. A caption in neither list
  // opens no dialog and leaves the row as it is.
  FInspectorDialogOpen = true;
  bool chosen = false;
  if (colours.contains(caption)) {
    chosen = Colors().AskColorDialog(inspectorBar->Text(row), result);
  } else if (links.contains(caption)) {
    result = WebInsert().ShowInsertLinkDialog(inspectorBar->Text(row));
    // The document may have gone while the dialog was open, so a link counts as chosen only if an
    // active one remains.
    chosen = result != QLatin1String(LinkCancelled) && TakeActiveChild(*this);
  }
  FInspectorDialogOpen = false;
  if (!chosen)
    return;
  inspectorBar->SetText(row, result);
  SetTagAttribute(inspectorBar->Caption(row), result);
}

void TformMain::InspectorPageControlChange(QTabWidget *control) {
  if (control->currentWidget() != pageInspector)
    return;
  TformChild *child = ActiveChild(*this);
  if (!child)
    return;
  // SetTagAttribute prefers CurrentChild, so later edits go to the document whose tag is shown.
  CurrentChild = child;
  child->UpdateTagInspector();
}

void TformMain::ConnectInspector() {
  inspectorBar->OnEditUpdate = [this](int row) { inspectorBarEditUpdate(row); };
  inspectorBar->OnEditComboChange = [this](int row, const QString &value) { inspectorBarEditComboChange(row, value); };
  inspectorBar->OnEditSpinChange = [this](int row, const QString &value) { inspectorBarEditSpinChange(row, value); };
  inspectorBar->OnButtonClick = [this](int row) { inspectorBarButtonClick(row); };
  // Both tab controls are watched; InspectorPageControlChange ignores a change that does not bring
  // up the inspector page.
  for (QTabWidget *control : {pageControlInfos, pageControlFeature})
    connect(control, &QTabWidget::currentChanged, this, [this, control] { InspectorPageControlChange(control); });
}
