// The tag inspector: the rows of the tag at the caret and the writing of a row's value into the tag.
#include "webtools/TagInspectorController.h"

#include "documents/uChild.h"
#include "platform/highlighters/SrcWebHighlighter.h"
#include "services/FrameHost.h"
#include "services/hvNamed.h"
#include "services/widgets/NamedControls.h"
#include "services/uMainLists.h"
#include "webtools/ColorController.h"
#include "webtools/WebInsertController.h"
#include "webtools/hvInspectorBar.h"
#include "webtools/uInsertLink.h"
#include "webtools/uTagInspector.h"

#include <QLabel>
#include <QBoxLayout>
#include <QMainWindow>
#include <QScopeGuard>
#include <QTabWidget>

// Caret moves flow one way and edits the other: UpdateTagInspector finds the tag in the document
// and fills the rows, while the bar's callbacks end in SetTagAttribute, which looks the tag up
// again at the caret and replaces its text. Three flags keep the two paths apart:
// FInspectorFilling stops writes during a refill, FTagAttributeWriting and FInspectorDialogOpen
// stop refills during a write or a value dialog. The controls are made late by MakePage, so code
// that can run earlier tests PageMade or the bar pointer. The value dialogs work only after
// ConnectInspector has handed over their controllers.
TTagInspectorController::TTagInspectorController(TFrameHost &host, QWidget *page, QObject *parent)
    : QObject(parent), pageInspector(page), FHost(host) {}

void TTagInspectorController::MakePage() {
  if (PageMade())
    return;
  // The page must already have a QVBoxLayout; the static_cast does not check it.
  auto *layout = static_cast<QVBoxLayout *>(pageInspector->layout());
  inspectorBar = Named<ThvInspectorBar>(pageInspector, "inspectorBar");
  layout->insertWidget(0, inspectorBar);
  labelInspector = Named<QLabel>(pageInspector, "labelInspector");
  labelInspector->setWordWrap(true);
  layout->insertWidget(1, labelInspector);
  Q_EMIT ControlsMade(pageInspector);
  // EnableRows may have been called before the bar existed; its last value takes effect here.
  inspectorBar->setEnabled(FRowsEnabled);
  inspectorBar->OnEditUpdate = [this](int row) { inspectorBarEditUpdate(row); };
  inspectorBar->OnEditComboChange = [this](int row, const QString &value) { inspectorBarEditComboChange(row, value); };
  inspectorBar->OnEditSpinChange = [this](int row, const QString &value) { inspectorBarEditSpinChange(row, value); };
  inspectorBar->OnButtonClick = [this](int row) { inspectorBarButtonClick(row); };
  ShowControlsMadeLate(pageInspector);
}

void TTagInspectorController::EnableRows(bool enabled) {
  FRowsEnabled = enabled;
  if (inspectorBar)
    inspectorBar->setEnabled(enabled);
}

bool TTagInspectorController::InspectorShown() const { return FHost.SidePageShowing(pageInspector); }

// Resets the remembered tag start to {0, 0}. Real starts count from 1, so none equals it and the
// next UpdateTagInspector fills the rows again even for the same tag. The reset comes before the
// page test because it concerns the document, not the controls; a null child clears only the
// controls.
void TTagInspectorController::ClearInspector(TformChild *child) {
  if (child)
    child->InspectorTagStart = {0, 0};
  if (!PageMade())
    return;
  inspectorBar->SetPanelCaption(QStringLiteral("<>"));
  labelInspector->clear();
  inspectorBar->BeginUpdate();
  inspectorBar->Clear();
  inspectorBar->EndUpdate();
  inspectorBar->SetScrollPosition(0);
}

void TTagInspectorController::UpdateTagInspector(TformChild &child) {
  // SetTagAttribute moves the selection and changes the text; a refill in the middle of that would
  // replace the rows being edited. During a value dialog the row number held by
  // inspectorBarButtonClick must keep meaning the same row.
  if (FTagAttributeWriting || FInspectorDialogOpen)
    return;
  MakePage();
  TCustomSrcEdit *view = child.GetActiveEditor();
  TSrcCustomHighlighter *highlighter = view->Highlighter();
  auto *web = dynamic_cast<TSrcWebHighlighter *>(highlighter);
  // The order matters: the cast gives null for any other highlighter, and LanguageAt may be asked
  // only after that test. Script or style text at the caret counts as no tag, even within a web
  // page.
  if (!web || !FHost.MarkupHighlighter(highlighter) ||
      web->LanguageAt(TSrcEditHighlighterLines(*view), view->CaretXY()) != wlMarkup) {
    ClearInspector(&child);
    return;
  }
  const TInspectorTag tag = FindInspectorTag(*view->Lines(), view->CaretY() - 1, view->CaretX() - 1);
  if (!tag.Found) {
    ClearInspector(&child);
    return;
  }
  const TBufferCoord start = BufferCoord(tag.Column + 1, tag.Line + 1);
  // Both place and text must match, so moving the caret within an unchanged tag leaves the rows
  // alone, while an edit inside the tag refills them.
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
  child.InspectorTagStart = start;
  child.InspectorTagText = tag.Text;
  // Until the old rows are gone, SetTagAttribute returns at once, so an edit callback raised by
  // clearing them cannot write an old value into the new tag.
  FInspectorFilling = true;
  // Must be set before the rows are added: FillInspectorItem reads it to choose each row's kind.
  FInspectorTagName = tag.Name.toLower();
  inspectorBar->SetPanelCaption(QLatin1Char('<') + FInspectorTagName + QLatin1Char('>'));
  labelInspector->setText(TagHelpText(FInspectorTagName, TagHelpTexts));
  inspectorBar->BeginUpdate();
  inspectorBar->Clear();
  FInspectorFilling = false;
  // The rows come from the attribute list for the tag's name, not from its text: a listed
  // attribute the tag lacks still gets a row, and an unlisted one in the text gets none.
  for (const QString &name : attributes)
    FillInspectorItem(name, ReadTagAttribute(tag.Text, name));
  inspectorBar->EndUpdate();
  inspectorBar->SetScrollPosition(scroll);
}

// One call yields both the row's kind and, through the pointer, its list of values, so it has to
// run before AddRow. The same attribute may get another kind under another tag, as the tag name is
// part of the question.
void TTagInspectorController::FillInspectorItem(const QString &name, const QString &value) {
  QStringList values;
  const TInspectorRowKind kind =
      InspectorRowKind(name, FInspectorTagName, HtmlAttributeNames, HtmlAttributeValues, &values);
  inspectorBar->AddRow(name, kind, value, values);
}

// Works from the caret rather than from InspectorTagStart, so it needs no earlier
// UpdateTagInspector. CurrentChild takes precedence over the active window's document. Without a
// document, a name or a complete tag nothing is written.
void TTagInspectorController::SetTagAttribute(const QString &name, const QString &value) {
  TformChild *child = CurrentChild ? CurrentChild : dynamic_cast<TformChild *>(FHost.ActiveWindowDocument());
  if (!child || FInspectorFilling || name.isEmpty())
    return;
  FTagAttributeWriting = true;
  // Drops the flag on every way out, the early returns included; left set, it would stop all later
  // refills.
  const auto done = qScopeGuard([this] { FTagAttributeWriting = false; });
  TCustomSrcEdit *view = child->GetActiveEditor();
  const TSrcEditStringList &lines = *view->Lines();
  const int caretLine = view->CaretY() - 1;
  if (caretLine < 0 || caretLine >= lines.Count())
    return;
  // The tag's '<': the last one before the first '>' from the character before the caret on.
  const QString caretText = lines.Get(caretLine);
  // CaretX - 2 is the zero-based index of the character before the caret. In "<a><b>" with the
  // caret at column 4, the search starts at index 2, finds the '>' there and picks "<a>"; at
  // column 5 it starts at 3, finds the '>' at 5 and picks "<b>".
  const qsizetype close = caretText.indexOf(u'>', std::max(0, view->CaretX() - 2));
  int line = caretLine;
  qsizetype open = close < 0 ? -1 : caretText.left(close).lastIndexOf(u'<');
  // Handles a tag begun on an earlier line. With "<img" above and the caret in src="x">, no '<'
  // precedes the '>', so the line above gives index 0 and the tag starts at its column 1.
  while (open < 0 && --line >= 0)
    open = lines.Get(line).lastIndexOf(u'<');
  if (open < 0)
    return;
  const TBufferCoord tagStart = BufferCoord(int(open) + 1, line + 1);
  // The matching end may lie on another line. (0, 0) means there is none, and the selection is
  // then left as it was.
  const TBufferCoord tagEnd = view->GetMatchingBracketEx(tagStart);
  if (tagEnd == BufferCoord(0, 0))
    return;
  view->SetCaretAndSelection(tagEnd, tagStart, tagEnd);
  const QString tagText = view->SelText();
  const QString changed = TagWithAttribute(tagText, name, value);
  // A value that leaves the tag as it was causes no edit of the document.
  if (changed != tagText)
    view->SetSelText(changed);
}

// A row's caption is the attribute's name. This callback brings no value, so the text is read from
// the row; the combo and spin callbacks pass theirs along.
void TTagInspectorController::inspectorBarEditUpdate(int row) {
  SetTagAttribute(inspectorBar->Caption(row), inspectorBar->Text(row));
}

void TTagInspectorController::inspectorBarEditComboChange(int row, const QString &value) {
  SetTagAttribute(inspectorBar->Caption(row), value);
}

void TTagInspectorController::inspectorBarEditSpinChange(int row, const QString &value) {
  SetTagAttribute(inspectorBar->Caption(row), value);
}

void TTagInspectorController::inspectorBarButtonClick(int row) {
  // Lower case, because the two lists below are compared case-sensitively.
  const QString caption = inspectorBar->Caption(row).toLower();
  static const QStringList colours = {"color", "bgcolor", "link", "vlink", "alink"};
  static const QStringList links = {"href", "src", "background"};
  QString result;
  FInspectorDialogOpen = true;
  bool chosen = false;
  if (colours.contains(caption)) {
    chosen = FColors && FColors->AskColorDialog(inspectorBar->Text(row), result);
  } else if (links.contains(caption) && FWebInsert) {
    result = FWebInsert->ShowInsertLinkDialog(inspectorBar->Text(row));
    // Without a document ShowInsertLinkDialog returns an empty text, which is not the cancel mark,
    // so the document is tested too. An empty link with a document open does count as chosen.
    chosen = result != QLatin1String(LinkCancelled) && FHost.CommandDocument();
  }
  FInspectorDialogOpen = false;
  if (!chosen)
    return;
  inspectorBar->SetText(row, result);
  SetTagAttribute(inspectorBar->Caption(row), result);
}

// Called for both tab controls, whichever tab comes forward; only the inspector page in front
// leads to a refresh. The page is made even when no document is open.
void TTagInspectorController::InspectorPageControlChange(QTabWidget *control) {
  if (control->currentWidget() != pageInspector)
    return;
  MakePage();
  auto *child = dynamic_cast<TformChild *>(FHost.CommandDocument());
  if (!child)
    return;
  child->UpdateTagInspector();
}

// Call it once: a second call would connect the tab controls again and run each refresh twice. The
// controllers are kept as plain pointers and not owned, so they must live as long as the buttons
// can be clicked.
void TTagInspectorController::ConnectInspector(TColorController &colors, TWebInsertController &webInsert) {
  FColors = &colors;
  FWebInsert = &webInsert;
  QMainWindow *frame = FHost.FrameWindow();
  for (const char *name : {"pageControlInfos", "pageControlFeature"})
    if (auto *control = frame->findChild<QTabWidget *>(QLatin1String(name)))
      connect(control, &QTabWidget::currentChanged, this, [this, control] { InspectorPageControlChange(control); });
}
