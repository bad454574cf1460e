// The window of one open document: two synchronised views of one text, its file, encoding and side data.
#include "documents/uChild.h"

#include "documents/DocumentSideData.h"
#include "platform/highlighters/SrcWebHighlighter.h"
#include "platform/shell/ImageLists.h"
#include "platform/completion/SrcCompletionProposal.h"
#include "platform/ui/ColorCodec.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/VirtualKeys.h"
#include "services/hvMultiLanguage.h"
#include "services/uMainLists.h"
#include "services/uPaths.h"
#include "services/uSettingsIni.h"
#include "services/uSettingsTable.h"
#include "services/VMDetection.h"

#include <QEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QSplitter>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

// Shows one document in two editor views that share the line buffer and undo lists of
// srcEditExtra, so loading, saving and the file format work on that buffer, while settings are
// applied to srcEdit and then copied across. The constructor builds the panels and ends in
// FormCreate, which joins the buffers, binds the view events and applies the settings. Afterwards
// the views drive the window: status changes refresh the host's panels and commands, bookmarks and
// insert mode are mirrored under the FMirroring guard, and focus decides which view is the active
// editor. The destructor cuts these callbacks before the views go.
TformChild *CurrentChild = nullptr;

namespace {

// The keys the main window's shortcuts take: these bindings leave both views.
struct TRemovedKey {
  int Key;
  TShiftState Shift;
};

constexpr int VkBack = 0x08;
constexpr int VkF1 = 0x70;

std::vector<TRemovedKey> MainWindowKeys() {
  std::vector<TRemovedKey> keys = {
      {VkBack, ssAlt},       {VkBack, TShiftState(ssShift | ssAlt)}, {VkF1, 0},
      {'I', TShiftState(ssCtrl | ssShift)}, {'U', TShiftState(ssCtrl | ssShift)}, {'M', ssCtrl},
      {'N', ssCtrl},         {'T', ssCtrl},          {'Y', ssCtrl},
      {'Y', TShiftState(ssCtrl | ssShift)}, {'N', TShiftState(ssCtrl | ssShift)},
      {'C', TShiftState(ssCtrl | ssShift)}, {'L', TShiftState(ssCtrl | ssShift)},
      {'B', TShiftState(ssCtrl | ssShift)}};
  // Adds Ctrl and Ctrl+Shift with every digit, twenty more combinations.
  for (int digit = '0'; digit <= '9'; ++digit) {
    keys.push_back({digit, ssCtrl});
    keys.push_back({digit, TShiftState(ssCtrl | ssShift)});
  }
  return keys;
}

// Gives a panel with a gapless vertical layout; callers put their content in through
// panel->layout().
QWidget *MakePanel(const char *name, QWidget *parent) {
  auto *panel = new QWidget(parent);
  panel->setObjectName(QString::fromLatin1(name));
  auto *layout = new QVBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  return panel;
}

}  // namespace

TformChild::TformChild(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("formChild"));
  // Closing the window also deletes it, so a pointer kept across event processing needs a guard
  // such as QPointer.
  setAttribute(Qt::WA_DeleteOnClose);
  multiLanguage = new ThvMultiLanguage(this);
  multiLanguage->setObjectName(QStringLiteral("multiLanguage"));

  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  panelCode = MakePanel("panelCode", this);
  splitterExtra = new QSplitter(Qt::Vertical, panelCode);
  splitterExtra->setObjectName(QStringLiteral("splitterExtra"));
  splitterExtra->setHandleWidth(10);
  splitterExtra->setOpaqueResize(true);
  splitterExtra->setChildrenCollapsible(true);
  panelCode->layout()->addWidget(splitterExtra);
  panelSrcEdit = MakePanel("panelSrcEdit", splitterExtra);
  srcEdit = new TSrcEdit(panelSrcEdit);
  srcEdit->setObjectName(QStringLiteral("srcEdit"));
  panelSrcEdit->layout()->addWidget(srcEdit);
  panelSrcEditExtra = MakePanel("panelSrcEditExtra", splitterExtra);
  srcEditExtra = new TSrcEdit(panelSrcEditExtra);
  srcEditExtra->setObjectName(QStringLiteral("srcEditExtra"));
  srcEditExtra->setProperty("Tag", 1); // the second view is told apart by a non-zero tag
  panelSrcEditExtra->layout()->addWidget(srcEditExtra);
  splitterExtra->addWidget(panelSrcEdit);
  splitterExtra->addWidget(panelSrcEditExtra);
  CreateSelectionButtons();
  CreateRulers();

  panelWait = MakePanel("panelWait", this);
  auto *animateWait = new QLabel(panelWait);
  animateWait->setObjectName(QStringLiteral("animateWait"));
  animateWait->setAlignment(Qt::AlignCenter);
  panelWait->layout()->addWidget(animateWait);
  panelWait->hide();
  panelNotice = MakePanel("panelNotice", this);
  panelNotice->hide();
  CreateNoticeSheet();

  panelBottom = new QWidget(this);
  panelBottom->setObjectName(QStringLiteral("panelBottom"));
  auto *bottom = new QHBoxLayout(panelBottom);
  bottom->setContentsMargins(0, 0, 0, 0);
  advTabSet = new QTabBar(panelBottom);
  advTabSet->setObjectName(QStringLiteral("advTabSet"));
  // Tab 0 is the code and tab 1 the notes; NotesShown and SaveToFile rely on these positions. The
  // texts follow in FormCreate, once translations can be asked for.
  advTabSet->addTab(QString());
  advTabSet->addTab(QString());
  bottom->addWidget(advTabSet);
  bottom->addStretch();
  buttonCompletion = new QToolButton(panelBottom);
  buttonCompletion->setObjectName(QStringLiteral("buttonCompletion"));
  buttonCompletion->setCheckable(true);
  buttonParameters = new QToolButton(panelBottom);
  buttonParameters->setObjectName(QStringLiteral("buttonParameters"));
  buttonParameters->setCheckable(true);
  bottom->addWidget(buttonCompletion);
  bottom->addWidget(buttonParameters);
  // The switches show their state in the glyph: on and off have images of their own.
  const auto glyph = [](QToolButton *button, int on, int off) {
    const TImageList images(TImageListKind::Main, kImageSizeSmall);
    const auto show = [button, images, on, off](bool checked) { button->setIcon(images.Icon(checked ? on : off)); };
    // The signal fires on changes only, so the first image is set by hand.
    show(button->isChecked());
    connect(button, &QToolButton::toggled, button, show);
  };
  glyph(buttonCompletion, MainImage::CompletionOn, MainImage::CompletionOff);
  glyph(buttonParameters, MainImage::ParametersOn, MainImage::ParametersOff);

  // All three panels get the same stretch, so whichever one is visible fills the space above the
  // bottom bar.
  layout->addWidget(panelCode, 1);
  layout->addWidget(panelWait, 1);
  layout->addWidget(panelNotice, 1);
  layout->addWidget(panelBottom);

  // Connected after the tabs exist: adding the first tab makes it current and would otherwise call
  // the handler in a half-built window.
  connect(advTabSet, &QTabBar::currentChanged, this, &TformChild::advTabSetChange);

  multiLanguage->Loaded();
  FormCreate();
}

TformChild::~TformChild() {
  // Another window may be the current one by now, so the pointer is cleared only if it still means
  // this window.
  if (CurrentChild == this)
    CurrentChild = nullptr;
  // Stops a running include scan and waits for it; its results go with it.
  delete FIncludeScans;
  FIncludeScans = nullptr;
  // The views outlive this body (QWidget deletes them later) and still see
  // focus changes then: nothing of theirs may call back into the form.
  for (TSrcEdit *view : {srcEdit, srcEditExtra}) {
    view->removeEventFilter(this);
    view->viewport()->removeEventFilter(this);
    DetachViewEvents(view);
    view->OnLinesChanged = nullptr;
    view->OnPlaceBookmark = nullptr;
  }
  for (TRulerPaintBox *box : {paintBox, paintBoxExtra})
    box->OnResize = nullptr;
  // So do the lists: one that closes because its last view goes must not call back either.
  for (TSrcCompletionProposal *list : {srcCompleteCode, srcCompleteParams, srcCompleteCloseTag, srcCompleteTemp})
    if (list)
      list->OnClose = nullptr;
  srcEdit->OnLoadFromFile = nullptr;
  FMirroring = true; // no bookmark copies while the views go
  // The bookmarks go while both views still share the text; the link between them is cut last.
  for (int n = 0; n < 10; ++n) {
    srcEdit->ClearBookMark(n);
    srcEditExtra->ClearBookMark(n);
  }
  // Ends srcEdit's use of the other view's buffer before either view is destroyed, so neither is
  // left referring to the lines of a deleted one.
  srcEdit->RemoveLinesPointer();
}

QString TformChild::Translate(const QString &key, const QString &defaultText) const {
  return multiLanguage->GetString(key, defaultText);
}

// Turns the bare widgets into a working document. The order matters: buffers are joined first,
// then events bound, then settings applied to srcEdit and copied to the second view, and last the
// format and type are set, which already report to the host.
void TformChild::FormCreate() {
  FFileDate = GetFileModifiedTime(FFileName);

  // One buffer and one undo/redo pair, srcEditExtra's, serve both views.
  srcEdit->Lines()->Clear();
  srcEditExtra->Lines()->Clear();
  // A new document starts with one empty line, not with none.
  srcEdit->Lines()->Add(QString());
  srcEditExtra->Lines()->Add(QString());
  srcEdit->SetLinesPointer(srcEditExtra);
  // Only srcEdit gets a load handler; it fills the shared buffer, so the second view shows the
  // same text without a load of its own.
  srcEdit->OnLoadFromFile = [this](TCustomSrcEdit *sender, const QString &fileName) {
    srcLoadFromFile(sender, fileName);
  };
  srcEdit->OnLinesChanged = [this](TCustomSrcEdit *sender) { srcLinesChanged(sender); };
  srcEditExtra->OnLinesChanged = [this](TCustomSrcEdit *sender) { srcLinesChanged(sender); };

  // Common starting values for both views. Tab width, right edge, active line colour and part of
  // the options are replaced by ApplySettings below; the undo limit, gutter offset and scroll hint
  // format stay as set here.
  for (TSrcEdit *view : {srcEdit, srcEditExtra}) {
    view->SetBorderStyle(bsNone);
    view->Gutter()->SetAutoSize(true);
    view->Gutter()->SetShowLineNumbers(true);
    view->Gutter()->SetLeftOffset(30);
    view->SetMaxUndo(4096);
    view->SetRightEdge(70);
    view->SetTabWidth(4);
    view->SetWantTabs(true);
    view->SetScrollHintFormat(shfTopToBottom);
    view->SetActiveLineColor(TColor(0x00E8E8E8));
    // ApplySettings switches only the options it names, so the others in this set, such as auto
    // indent or drag and drop editing, hold for the life of the window unless changed elsewhere.
    view->SetOptions(eoAltSetsColumnMode | eoAutoIndent | eoAutoSizeMaxScrollWidth | eoDragDropEditing |
                     eoDropFiles | eoEnhanceHomeKey | eoEnhanceEndKey | eoKeepCaretX | eoRightMouseMovesCursor |
                     eoScrollPastEol | eoShowScrollHint | eoSpecialLineDefaultFg | eoTabIndent | eoTabsToSpaces |
                     eoTrimTrailingSpaces);
    RemoveMainWindowKeys(view);
    BindViewEvents(view);
    view->installEventFilter(this);
    WatchViewMouse(view);
    if (DocumentHost())
      view->SetPopupMenu(DocumentHost()->EditorPopupMenu());
  }

  const TEditorSettings values = CurrentEditorSettings();
  QFont font(values.FontName);
  font.setPointSize(values.FontSize);
  // The second view receives this font through CopyViewSettings.
  srcEdit->SetFont(font);
  CreateCompletion();
  SetCompletionFonts(font);

  advTabSet->setTabText(0, Translate(QStringLiteral("TabCode"), QStringLiteral("Code")));
  advTabSet->setTabText(1, Translate(QStringLiteral("TabNotice"), QStringLiteral("Notizen")));
  FModifiedShown = false;

  ApplySettings(values);
  CopyViewSettings();

  // The second view starts hidden; its restore size is half the window.
  if (values.SplitVertical)
    splitterExtra->setOrientation(Qt::Horizontal);
  // Has to follow the orientation, since the sizes are worked out from the width or the height
  // depending on it.
  SetExtraViewShown(false);

  // A stored number outside the known range is not cast to the enumeration: format 3 or -1 becomes
  // the default format, type 5 or -1 becomes type 0.
  int format = values.FileFormat;
  if (format < 0 || format > 2)
    format = DefaultFileFormat();
  int type = values.FileType;
  if (type < 0 || type > 4)
    type = 0;
  // Both setters mark the document as modified; MarkUnmodified takes that back.
  SetFileFormat(TDocumentFileFormat(format));
  SetFileType(TDocumentFileType(type));

  // The first document switches the editor commands on; with another one active they are left as
  // they are.
  if (TDocumentHost *host = DocumentHost(); host && !host->HasActiveDocument())
    host->ActivateButtons(true, false);
}

// Writes to srcEdit alone, so CopyViewSettings must follow or the two views differ. Option changes
// are gathered in a local copy and set once near the end.
void TformChild::ApplySettings(const TEditorSettings &values) {
  TSrcEditorOptions options = srcEdit->Options();
  auto setOption = [&options](TSrcEditorOption option, bool on) {
    options = on ? (options | option) : (options & ~TSrcEditorOptions(option));
  };
  srcEdit->SetSelectionMode(values.ColumnSelection ? smColumn : smNormal);
  // With column selection as the standing mode, Alt has nothing left to switch to, so the two are
  // kept opposite.
  setOption(eoAltSetsColumnMode, !values.ColumnSelection);
  // A switched-off highlight or right edge has no flag of its own in the view: clNone and column 0
  // stand for "off".
  srcEdit->SetActiveLineColor(values.ActiveLine ? values.ActiveLineColor : clNone);
  srcEdit->Gutter()->SetVisible(values.Gutter);
  srcEdit->SetWordWrap(values.WordWrap);
  srcEdit->SetRightEdge(values.RightEdge ? values.RightEdgePos : 0);
  srcEdit->SetLineJump(values.LineJump);
  SetCompletionSwitches(values.Completion, values.Parameters);
  setOption(eoTabsToSpaces, !values.UseTabs);
  setOption(eoShowSpecialChars, values.SpecialChars);
  setOption(eoScrollBySelectAll, values.ScrollBySelectAll);
  setOption(eoScrollPastEol, values.ScrollPastEol);
  setOption(eoTrimTrailingSpaces, values.TrimTrailingSpaces);
  setOption(eoGroupUndo, values.GroupUndo);
  srcEdit->SetOptions(options);
  srcEdit->SetTabWidth(values.TabSize);
}

// Applies changed settings to an open document but keeps its word wrap, selection mode and Alt
// column option, which can differ from the stored defaults. These are saved first because
// ApplySettings overwrites them.
void TformChild::ApplyOptions(const TEditorSettings &values) {
  const bool wordWrap = srcEdit->WordWrap();
  const TSrcSelectionMode mode = srcEdit->SelectionMode();
  const bool altColumn = (srcEdit->Options() & eoAltSetsColumnMode) != 0;
  ApplySettings(values);
  srcEdit->SetWordWrap(wordWrap);
  srcEdit->SetSelectionMode(mode);
  // ApplySettings has derived this option from the stored selection mode, so it is put back to
  // suit the mode kept above.
  srcEdit->SetOptions(altColumn ? (srcEdit->Options() | eoAltSetsColumnMode)
                                : (srcEdit->Options() & ~TSrcEditorOptions(eoAltSetsColumnMode)));
  QFont font(values.FontName);
  font.setPointSize(values.FontSize);
  srcEdit->SetFont(font);
  SetCompletionFonts(font);
  CopyViewSettings();
  srcEdit->viewport()->update();
  srcEditExtra->viewport()->update();
}

// Brings the second view in line with srcEdit. A setting newly applied to srcEdit has to be added
// here too, or the second view will not follow.
void TformChild::CopyViewSettings() {
  srcEditExtra->SetOptions(srcEdit->Options());
  srcEditExtra->SetTabWidth(srcEdit->TabWidth());
  srcEditExtra->SetSelectionMode(srcEdit->SelectionMode());
  srcEditExtra->SetActiveLineColor(srcEdit->ActiveLineColor());
  srcEditExtra->SetFont(srcEdit->Font());
  srcEditExtra->Gutter()->SetVisible(srcEdit->Gutter()->Visible());
  srcEditExtra->SetWordWrap(srcEdit->WordWrap());
  srcEditExtra->SetRightEdge(srcEdit->RightEdge());
  srcEditExtra->SetLineJump(srcEdit->LineJump());
}

void TformChild::RemoveMainWindowKeys(TSrcEdit *view) {
  TSrcEditKeyStrokes *keys = view->Keystrokes();
  // One combination can be bound more than once, and deleting shifts the indexes, so the search
  // starts again after each deletion until nothing is found.
  for (const TRemovedKey &k : MainWindowKeys())
    for (int i = keys->FindKeycode(k.Key, k.Shift); i >= 0; i = keys->FindKeycode(k.Key, k.Shift))
      keys->Delete(i);
}

// Connects the events that DetachViewEvents takes off again; FormCreate and EndBulkUpdate both
// call it. The line change and load handlers are set in FormCreate instead and therefore stay
// active during a bulk update.
void TformChild::BindViewEvents(TSrcEdit *view) {
  view->OnStatusChange = [this](TCustomSrcEdit *sender, TSrcStatusChanges changes) {
    srcEditStatusChange(sender, changes);
  };
  view->OnProcessCommand = [this](TCustomSrcEdit *sender, TSrcEditorCommand &command, QChar &aChar,
                                  TSrcCommandData *data) {
    srcEditProcessCommand(sender, command, aChar, data);
  };
  view->OnSelectAll = [](TCustomSrcEdit *) {
    if (TDocumentHost *host = DocumentHost())
      host->ColumnSelectionOff();
  };
  view->OnGutterClick = [this](TCustomSrcEdit *sender, Qt::MouseButton button, int x, int y, int line,
                               TSrcEditMark *mark) { srcEditGutterClick(sender, button, x, y, line, mark); };
  view->OnSpecialLineColors = [this](TCustomSrcEdit *sender, int line, bool &special, TColor &foreground,
                                     TColor &background) {
    srcEditSpecialLineColors(sender, line, special, foreground, background);
  };
  view->OnPaintTransient = [this](TCustomSrcEdit *sender, QPainter *painter, TTransientType type) {
    srcEditPaintTransient(sender, painter, type);
  };
  view->OnScroll = [this](TCustomSrcEdit *sender, TScrollBarKind) { srcEditScroll(sender); };
  // This event holds a list of handlers, keyed by owner, so the form can later remove its own
  // entry and leave those of others.
  view->OnCommandProcessed.Add(this, [this](TCustomSrcEdit *sender, TSrcEditorCommand &command, QChar &aChar,
                                            TSrcCommandData *) { srcEditCommandProcessed(sender, command, aChar); });
}

// Leaves the view without callbacks into the form, either for a bulk update or for good in the
// destructor.
void TformChild::DetachViewEvents(TSrcEdit *view) {
  view->OnStatusChange = nullptr;
  view->OnProcessCommand = nullptr;
  view->OnPaintTransient = nullptr;
  view->OnScroll = nullptr;
  view->OnSpecialLineColors = nullptr;
  view->OnGutterClick = nullptr;
  view->OnSelectAll = nullptr;
  view->OnMouseCursor = nullptr;
  view->OnDropFiles = nullptr;
  view->OnCommandProcessed.Remove(this);
}

// The document's icon goes by the highlighter of its first view: the second
// view's HTML instance has a name of its own.
QString TformChild::HighlighterName() const {
  return srcEdit->Highlighter() ? srcEdit->Highlighter()->Name() : QString();
}

// Until one of the views has had the focus, srcEdit counts as the active one.
TCustomSrcEdit *TformChild::GetActiveEditor() const { return FActiveEditor ? FActiveEditor : srcEdit; }

// The casts give both branches the common base type that the conditional expression needs.
TCustomSrcEdit *TformChild::OtherView(TCustomSrcEdit *view) const {
  return view == srcEdit ? static_cast<TCustomSrcEdit *>(srcEditExtra) : static_cast<TCustomSrcEdit *>(srcEdit);
}

// The " *" in the title comes from FModifiedShown, which is why SetModified also calls this with
// an unchanged name.
void TformChild::SetFileName(const QString &name) {
  FFileName = name;
  setWindowTitle(FModifiedShown ? name + QStringLiteral(" *") : name);
}

// Gives -1 when the name is not in the list; callers have to check for it. With equal entries the
// last one counts.
int TformChild::OpenedFileIndex() const { return int(OpenedFileList.lastIndexOf(FFileName)); }

void TformChild::HostStatusText(int panel, const QString &text) {
  if (TDocumentHost *host = DocumentHost())
    host->SetStatusText(panel, text);
}

void TformChild::HostSaveEnabled(bool enabled) {
  if (TDocumentHost *host = DocumentHost())
    host->SetSaveEnabled(enabled);
}

// Updates the mark in the list of opened files and in the title. FModifiedShown changes only if
// the file is found in that list, so for a document not yet listed the next call tries again.
void TformChild::SetModified(bool flag) {
  if (flag != FModifiedShown) {
    const int index = OpenedFileIndex();
    if (index >= 0) {
      const QString path = OpenedFileList.at(index);
      const QString name = QFileInfo(path).fileName();
      const QString mark = flag ? QStringLiteral(" *") : QString();
      if (TDocumentHost *host = DocumentHost())
        host->SetOpenedFileMark(index, name + mark, path + mark, flag);
      FModifiedShown = flag;
    }
  }
  SetFileName(FFileName);
}

TDocumentFileFormat TformChild::GetFileFormat() const { return srcEditExtra->Lines()->FileFormat(); }

// The format belongs to the shared buffer, so setting it there covers both views. It changes how
// the file is written though no text was edited, hence the modified state on both views and the
// enabled Save command.
void TformChild::SetFileFormat(TDocumentFileFormat format) {
  srcEditExtra->Lines()->SetFileFormat(format);
  HostStatusText(5, Translate(QStringLiteral("Change"), QStringLiteral("Geändert")));
  srcEdit->SetModified(true);
  srcEditExtra->SetModified(true);
  SetModified(true);
  HostStatusText(2, FileFormatText(format));
  HostSaveEnabled(true);
}

// Works like SetFileFormat, but the encoding type is kept in the form, where SaveToFile reads it.
void TformChild::SetFileType(TDocumentFileType type) {
  FFileType = type;
  HostStatusText(5, Translate(QStringLiteral("Change"), QStringLiteral("Geändert")));
  srcEdit->SetModified(true);
  srcEditExtra->SetModified(true);
  SetModified(true);
  HostStatusText(3, FileTypeText(type));
  HostSaveEnabled(true);
}

// Prepares both views for many changes in a row: no handlers run and painting is held back until
// EndBulkUpdate. The wait panel takes the place of the code only on request.
void TformChild::BeginBulkUpdate(bool showWait) {
  for (TSrcEdit *view : {srcEdit, srcEditExtra}) {
    DetachViewEvents(view);
    view->BeginUpdate();
  }
  if (showWait) {
    panelCode->hide();
    panelWait->show();
  }
  FBulkUpdating = true;
}

void TformChild::EndBulkUpdate() {
  // Without a matching begin there is no EndUpdate to owe, so a stray call does nothing.
  if (!FBulkUpdating)
    return;
  for (TSrcEdit *view : {srcEdit, srcEditExtra}) {
    // Handlers are back before EndUpdate, so whatever the view reports then reaches the form.
    BindViewEvents(view);
    view->EndUpdate();
  }
  // The panel itself tells whether the wait display was asked for; isVisibleTo answers this even
  // while the window is hidden.
  if (panelWait->isVisibleTo(this)) {
    panelCode->show();
    panelWait->hide();
  }
  FBulkUpdating = false;
  ScheduleRulerPaint(0);
}

// Reads the file into the shared buffer, whichever view asked. On failure the user sees the reason
// and the type, format and file date stay as they were.
bool TformChild::srcLoadFromFile(TCustomSrcEdit *sender, const QString &fileName) {
  TDocumentFileType type = dftAnsi;
  QString error;
  if (!LoadDocumentFile(*srcEditExtra->Lines(), fileName, type, FOddTail, &error)) {
    ShowMessageBox(this,
                   Translate(QStringLiteral("FileOpenError"), QStringLiteral("Die Datei '%s' kann nicht geöffnet werden."))
                           .replace(QStringLiteral("%s"), fileName) +
                       QStringLiteral("\r\n\r\n") + error,
                   Translate(QStringLiteral("TitleWarning"), QStringLiteral("Warnung")), MB_OK | MB_ICONWARNING);
    return false;
  }
  SetFileType(type);
  // The loader has already set the format on the buffer; setting it again brings it to the status
  // bar. Like SetFileType it marks the text as modified.
  SetFileFormat(srcEditExtra->Lines()->FileFormat());
  FFileDate = GetFileModifiedTime(fileName);
  return true;
}

// Writes the shared buffer. False means an error, which has been shown, or a cancelled question,
// which needs no message. Success does not clear the modified state here.
bool TformChild::SaveToFile(const QString &fileName) {
  // Returning to the code tab runs advTabSetChange before anything is written.
  if (advTabSet->currentIndex() != 0)
    advTabSet->setCurrentIndex(0);
  // Called when characters do not fit the encoding. ANSI offers three ways out, including UTF-8;
  // for the other types the only choice is to replace the invalid characters or stop.
  const auto ask = [this](const QString &name, TDocumentFileType type) {
    if (type == dftAnsi) {
      const QString text =
          Translate(QStringLiteral("EncodingLossAnsi"),
                    QStringLiteral("Die Datei '%s' enthält Zeichen, die im ANSI-Format nicht gespeichert werden "
                                   "können.$line_break$$line_break$Ja: als UTF-8 speichern$line_break$Nein: diese "
                                   "Zeichen durch \"?\" ersetzen$line_break$Abbrechen: nicht speichern"));
      // Line breaks are expanded before the name goes in, so a file name containing the
      // placeholder text stays as it is.
      const int answer = ShowMessageBox(this, ExpandLineBreaks(text).replace(QStringLiteral("%s"), name),
                                        Translate(QStringLiteral("TitleConfirmation"), QStringLiteral("Bestätigung")),
                                        MB_YESNOCANCEL | MB_ICONQUESTION);
      // Every answer but Yes and No, such as closing the box, cancels the save, so no character is
      // lost unasked.
      return answer == mrYes  ? TEncodingLossAnswer::SaveAsUtf8
             : answer == mrNo ? TEncodingLossAnswer::Replace
                              : TEncodingLossAnswer::Cancel;
    }
    const QString text = Translate(QStringLiteral("EncodingLossUnicode"),
                                   QStringLiteral("Die Datei '%s' enthält ungültige Zeichen, die beim Speichern durch "
                                                  "\"\uFFFD\" ersetzt werden. Trotzdem speichern?"));
    const int answer = ShowMessageBox(this, ExpandLineBreaks(text).replace(QStringLiteral("%s"), name),
                                      Translate(QStringLiteral("TitleConfirmation"), QStringLiteral("Bestätigung")),
                                      MB_OKCANCEL | MB_ICONQUESTION);
    return answer == mrOk ? TEncodingLossAnswer::Replace : TEncodingLossAnswer::Cancel;
  };
  // Works on a copy, because saving can switch the type, for instance to UTF-8 after a Yes. The
  // form takes the new type over only once the file is written.
  TDocumentFileType type = FFileType;
  QString error;
  const TDocumentSaveResult result = SaveDocumentFile(*srcEditExtra->Lines(), fileName, type, ask, &error, FOddTail);
  if (result == TDocumentSaveResult::Failed) {
    ShowMessageBox(this,
                   Translate(QStringLiteral("FileSaveError"),
                             QStringLiteral("Die Datei '%s' konnte nicht gespeichert werden."))
                           .replace(QStringLiteral("%s"), fileName) +
                       QStringLiteral("\r\n\r\n") + error,
                   Translate(QStringLiteral("TitleWarning"), QStringLiteral("Warnung")), MB_OK | MB_ICONERROR);
    return false;
  }
  if (result == TDocumentSaveResult::Cancelled)
    return false;
  if (type != FFileType)
    SetFileType(type);
  return true;
}

// Replaces the text with the file's current content as one undoable step and keeps the caret where
// it was. On failure the error goes to the caller and nothing in the document changes.
bool TformChild::ReloadFromFile(const QString &fileName, QString *error) {
  // Loads into a separate list first, so a file that cannot be read leaves the open text and its
  // undo steps alone.
  TSrcEditStringList lines;
  TDocumentFileType type = dftAnsi;
  QByteArray oddTail;
  if (!LoadDocumentFile(lines, fileName, type, oddTail, error))
    return false;
  TCustomSrcEdit *view = GetActiveEditor();
  const TBufferCoord caret = view->CaretXY();
  // One replacement of the whole text: a single step that Undo takes back,
  // fenced so that grouped undo never joins it to the edits around it.
  TSrcEditUndoList *undo = view->UndoList();
  // A break in front is needed only if there is an earlier step the reload could be joined to.
  if (undo->CanUndo())
    undo->AddGroupBreak();
  view->SelectAll();
  view->SetSelText(lines.Text());
  undo->AddGroupBreak();
  // Colour marks and bookmarks are read after the new text is in place, because both are matched
  // to its lines.
  LoadColorLines(fileName);
  LoadBookmarks(fileName);
  RestoreCaretPosition(fileName, CursorPositions);
  // The caret from before the reload wins over the line remembered for the file.
  view->SetCaretXY(caret);
  view->EnsureCursorPosVisibleEx(true);
  // Taken over only now, when the reload can no longer fail. SetFileType next marks the text as
  // modified, so the flags have to be cleared after it.
  FOddTail = oddTail;
  SetFileType(type);
  // The text is now the file's: unmodified, and an Undo of the reload modifies it again.
  MarkUnmodified();
  return true;
}

void TformChild::MarkUnmodified() {
  srcEdit->SetModified(false);
  srcEditExtra->SetModified(false);
  ShowModifiedState();
}

// ---- side data ----

void TformChild::LoadBookmarks(const QString &fileName) {
  const TDocumentBookmarks bookmarks = ReadDocumentBookmarks(UserDataPath(QStringLiteral("data/bookmarks.dat")), fileName);
  const int count = srcEditExtra->Lines()->Count();
  for (int n = 0; n < 10; ++n) {
    const TBookmarkPos &b = bookmarks[size_t(n)];
    if (!b.IsSet() || b.Y < 1 || b.Y > count)
      continue;
    srcEdit->SetBookMark(n, b.X, b.Y);
    srcEditExtra->SetBookMark(n, b.X, b.Y);
  }
  PaintRulerLineMarks();
  PaintRulerView();
}

bool TformChild::SaveBookmarks(const QString &fileName) {
  // An untitled document has no file to store data under; that counts as success, so callers see
  // no error.
  if (FUntitled)
    return true;
  TDocumentBookmarks bookmarks;
  for (int n = 0; n < 10; ++n) {
    int x = 0, y = 0;
    // Reading one view is enough, because both hold the same bookmarks. Numbers without a bookmark
    // stay unset in the record.
    if (srcEdit->GetBookMark(n, x, y))
      bookmarks[size_t(n)] = {x, y};
  }
  return WriteDocumentBookmarks(UserDataPath(QStringLiteral("data/bookmarks.dat")), fileName, bookmarks);
}

void TformChild::LoadColorLines(const QString &fileName) {
  // The colours are stored with the shared lines, so one read serves both views, but each has to
  // be repainted.
  ReadDocumentColorLines(UserDataPath(QStringLiteral("data/colorlines.dat")), fileName, *srcEditExtra->Lines());
  srcEdit->viewport()->update();
  srcEditExtra->viewport()->update();
  PaintRulerLineMarks();
  PaintRulerView();
}

bool TformChild::SaveColorLines(const QString &fileName) {
  if (FUntitled)
    return true;
  return WriteDocumentColorLines(UserDataPath(QStringLiteral("data/colorlines.dat")), fileName, *srcEditExtra->Lines());
}

// This pair uses the program-wide list of positions; the overloads below take the list as an
// argument.
void TformChild::RestoreCaretPosition(const QString &fileName) { RestoreCaretPosition(fileName, CursorPositions); }

void TformChild::RememberCaretPosition(const QString &fileName) { RememberCaretPosition(fileName, CursorPositions); }

void TformChild::RestoreCaretPosition(const QString &fileName, const QStringList &positions) {
  int line = 0;
  if (!FindCaretLine(positions, fileName, line))
    return;
  TCustomSrcEdit *view = GetActiveEditor();
  view->SetCaretXY(BufferCoord(1, std::min(line, std::max(1, view->Lines()->Count()))));
  view->EnsureCursorPosVisibleEx(true);
}

void TformChild::RememberCaretPosition(const QString &fileName, QStringList &positions) {
  if (FUntitled)
    return;
  const TCustomSrcEdit *view = GetActiveEditor();
  ::RememberCaretPosition(positions, fileName, view->CaretX(), view->CaretY());
}

// ---- handlers ----

void TformChild::ShowCaretPosition() {
  // While the notes or the wait panel replace the code, its caret position is not reported.
  if (!panelCode->isVisibleTo(this))
    return;
  const TCustomSrcEdit *view = GetActiveEditor();
  HostStatusText(1, QStringLiteral("%1 : %2").arg(view->DisplayX()).arg(view->CaretY()));
}

// Asks srcEdit only, since the insert mode is the same in both views. Read-only comes first
// because the mode means nothing when typing is blocked.
void TformChild::ShowInsertMode() {
  QString text;
  if (srcEdit->ReadOnly())
    text = Translate(QStringLiteral("ReadOnly"), QStringLiteral("Schreibgeschützt"));
  else if (srcEdit->InsertMode())
    text = Translate(QStringLiteral("Insert"), QStringLiteral("Einfügen"));
  else
    text = Translate(QStringLiteral("Overwrite"), QStringLiteral("Überschreiben"));
  HostStatusText(4, text);
}

void TformChild::ShowModifiedState() {
  const bool modified = srcEdit->Modified();
  HostStatusText(5, modified ? Translate(QStringLiteral("Change"), QStringLiteral("Geändert")) : QString());
  // With the notes open, Save stays available even if the text is unchanged; the mark on the title
  // still follows the text alone.
  HostSaveEnabled(modified || NotesShown());
  SetModified(modified);
}

namespace {

// The HTML and PHP highlighter a view uses; none for any other.
TSrcWebHighlighter *HtmlHighlighterOf(const TCustomSrcEdit *view) {
  // The cast gives null both for a view without a highlighter and for one of another kind.
  auto *web = dynamic_cast<TSrcWebHighlighter *>(view->Highlighter());
  return web && web->Mode() == TSrcWebMode::Html ? web : nullptr;
}

// Words of PHP take "$" ($name is one word) and stop at "#"; in HTML and CSS
// it is the other way round (#id, colours); in JavaScript both break.
TSrcCharSet WordBreaksForLanguage(TSrcCharSet chars, TSrcWebLanguages language) {
  // PHP is tested first, so a value that also carries markup or CSS bits follows the PHP rule.
  // Only "$" and "#" are touched; all other break characters pass through unchanged.
  if (language & wlPhp) {
    chars.Remove(u'$');
    chars.Add(u'#');
  } else if (language & (wlMarkup | wlCss)) {
    chars.Add(u'$');
    chars.Remove(u'#');
  } else {
    chars.Add(u'$');
    chars.Add(u'#');
  }
  return chars;
}

}  // namespace

// Each view has its own caret and may stand in another language of the page, so each is asked
// separately.
void TformChild::UpdateCaretLanguage() {
  for (TSrcEdit *view : {srcEdit, srcEditExtra})
    if (TSrcWebHighlighter *web = HtmlHighlighterOf(view))
      web->UpdateActiveLanguage(TSrcEditHighlighterLines(*view), view->CaretXY());
}

void TformChild::srcEditStatusChange(TCustomSrcEdit *sender, TSrcStatusChanges changes) {
  // A search or replace over all open documents works in windows behind the active one; the main
  // window's panels and commands keep showing the active document, which refreshes them on activation.
  TDocumentHost *host = DocumentHost();
  // Without a host there is no other window to compete with, so the document counts as active.
  const bool active = !host || host->IsActiveDocument(*this);
  // A typing aid waits only while the caret stays where the aid left it.
  if (changes & (scAll | scCaretY))
    StatementIndentPending = false;
  if (changes & (scAll | scCaretX | scCaretY)) {
    // Typing the "{" moves the caret too, and that move must not cancel the block it has just
    // announced; a caret move after any other character does.
    if (LastTypedChar != u'{')
      PendingBraceBlock = false;
    BraceUnindentPending = false;
  }
  if (changes & (scAll | scCaretX | scCaretY)) {
    if (active)
      ShowCaretPosition();
    if (TSrcWebHighlighter *web = sender ? HtmlHighlighterOf(sender) : nullptr) {
      const TSrcWebLanguages language = web->LanguageAt(TSrcEditHighlighterLines(*sender), sender->CaretXY());
      // The word break set is rebuilt only when the caret crosses into another language, not on
      // each caret step.
      if (language != FLastCaretLanguage) {
        FLastCaretLanguage = language;
        if (TSrcWebHighlighter *html = HtmlHighlighterOf(srcEdit))
          html->SetWordBreakChars(WordBreaksForLanguage(html->WordBreakChars(), language));
      }
    }
  }
  if (changes & (scAll | scCaretY | scTopLine | scSelection))
    PaintRulerView();
  if (changes & (scAll | scSelection | scTopLine))
    PlaceSelectionButtons();
  if (changes & (scAll | scModified)) {
    // A document in the background updates its own mark only; ShowModifiedState would also
    // overwrite the status text and Save command of the active one.
    if (active)
      ShowModifiedState();
    else
      SetModified(srcEdit->Modified());
  }
  if (active && (changes & (scAll | scInsertMode)))
    ShowInsertMode();
  // Everything below changes commands and panels of the main window, which belong to the active
  // document.
  if (!host || !active)
    return;
  if (changes & (scAll | scCaretX | scCaretY | scModified))
    host->UpdateUndoCommands();
  if (changes & (scAll | scCaretX | scCaretY))
    host->ShowColumnMode(GetActiveEditor()->SelectionMode() == smColumn);
  if (changes & (scAll | scCaretY))
    host->ShowCaretLine(GetActiveEditor()->CaretY());
  // Updating the inspector is skipped while it is hidden, since this runs on every caret move.
  if ((changes & (scAll | scCaretX | scCaretY)) && host->InspectorShown())
    UpdateTagInspector();
  if (changes & (scAll | scSelection))
    host->UpdateSelectionCommands();
  host->UpdatePasteCommands();
}

// Insert mode and bookmarks are one state of the document: what one view does, the other does too.
void TformChild::srcEditProcessCommand(TCustomSrcEdit *sender, TSrcEditorCommand &command, QChar &aChar,
                                       TSrcCommandData *data) {
  // The mirrored command below arrives here again from the other view; without this guard the two
  // would send it back and forth without end.
  if (FMirroring)
    return;
  if (command == ecChar || command == ecLineBreak) {
    // The pointer hides while typing; the character Ctrl+V gives (22) pastes instead of being typed.
    sender->viewport()->setCursor(Qt::BlankCursor);
    if (aChar == QChar(22) && DocumentHost()) {
      // Clearing the command keeps the view from also inserting character 22 after the paste.
      command = ecNone;
      DocumentHost()->DoPaste();
      return;
    }
  } else if (sender->viewport()->cursor().shape() == Qt::BlankCursor) {
    sender->viewport()->setCursor(Qt::IBeamCursor);
  }
  // Only these commands are passed on. Text edits need no copy, as both views show the same
  // buffer.
  if (command == ecToggleMode || (command >= ecSetMarker0 && command <= ecSetMarker9)) {
    FMirroring = true;
    OtherView(sender)->CommandProcessor(command, aChar, data);
    FMirroring = false;
    if (command != ecToggleMode)
      PaintRulerLineMarks();
  }
}

// An edit can move or remove bookmarks in the view that reports it, so its bookmarks are copied to
// the other view. The guard stops changes made by the copying from starting another copy.
void TformChild::srcLinesChanged(TCustomSrcEdit *sender) {
  PaintRulers();
  if (FMirroring)
    return;
  FMirroring = true;
  MirrorBookmarks(sender, OtherView(sender));
  FMirroring = false;
}

void TformChild::MirrorBookmarks(TCustomSrcEdit *from, TCustomSrcEdit *to) {
  // All ten are cleared first, so a bookmark that is gone in the source does not survive in the
  // target.
  for (int n = 0; n < 10; ++n)
    to->ClearBookMark(n);
  for (int n = 0; n < 10; ++n) {
    int x = 0, y = 0;
    if (from->GetBookMark(n, x, y))
      to->SetBookMark(n, x, y);
  }
}

void TformChild::srcEditEnter(TCustomSrcEdit *view) {
  FActiveEditor = view;
  // The focused view becomes the editor of the lists that serve the views.
  if (srcCompleteCode && srcCompleteCode->EditorsCount() > 0) {
    srcCompleteCode->SetEditor(view);
    srcCompleteCloseTag->SetEditor(view);
  }
  if (srcCompleteParams && srcCompleteParams->EditorsCount() > 0)
    srcCompleteParams->SetEditor(view);
  if (srcCompleteTemp)
    srcCompleteTemp->SetEditor(view);
  if (TDocumentHost *host = DocumentHost())
    host->AttachAutoComplete(view);
}

// Sees the events of both views before they do. Returning true keeps an event from the view, which
// is how the key handlers swallow a key they have dealt with.
bool TformChild::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::Paint && srcEdit && watched == srcEdit->viewport())
    TextShown();
  if (ViewportEvent(watched, event))
    return true;
  if (event->type() == QEvent::FocusIn && (watched == srcEdit || watched == srcEditExtra))
    srcEditEnter(static_cast<TCustomSrcEdit *>(watched));
  // The key state is taken before the view and its key handlers see the key.
  if ((watched == srcEdit || watched == srcEditExtra) && event->type() == QEvent::KeyPress) {
    const auto *key = static_cast<QKeyEvent *>(event);
    const int pressed = VirtualKeyFromKeyEvent(*key);
    int virtualKey = pressed;
    srcEditKeyDown(virtualKey, key->modifiers());
    // The handler sets the key to 0 to take it. A key that had no virtual code was 0 from the
    // start and must still reach the view.
    if (pressed != 0 && virtualKey == 0)
      return true;
    // Ctrl combinations type nothing (Ctrl+Space opens a list, it is no typed blank).
    const bool control = (key->modifiers() & Qt::ControlModifier) && !(key->modifiers() & Qt::AltModifier);
    // X11 gives Ctrl+Alt+Space the text NUL: no character, and not one the typing aids took.
    if (!key->text().isEmpty() && !control && !key->text().at(0).isNull()) {
      QChar typed = key->text().at(0);
      srcEditKeyPress(typed);
      // As with the key code, a character set to NUL by the handler has been taken and is not
      // typed.
      if (typed.isNull())
        return true;
    }
  } else if ((watched == srcEdit || watched == srcEditExtra) && event->type() == QEvent::KeyRelease) {
    const auto *key = static_cast<QKeyEvent *>(event);
    // Auto-repeat sends releases while the key is still down; these are passed as 0, so they are
    // not mistaken for the real release.
    srcEditKeyUp(key->isAutoRepeat() ? 0 : VirtualKeyFromKeyEvent(*key));
  }
  return QWidget::eventFilter(watched, event);
}

// Brings the main window in line with this document. A document without a name changes nothing,
// and one missing from the list of opened files gets no further than the side panels.
void TformChild::FormActivate() {
  if (FFileName.isEmpty())
    return;
  StartIncludeScanWhenShown();
  TDocumentHost *host = DocumentHost();
  // The side panels follow the document only when another one was active before.
  if (host && FFileName != host->LastActivatedFile()) {
    // Noted before the panels are refreshed, so an activation during the refresh does not start it
    // again for the same file.
    host->SetLastActivatedFile(FFileName);
    host->RefreshDocumentPanels(this);
  }
  if (OpenedFileList.isEmpty())
    return;
  const int index = OpenedFileIndex();
  if (index < 0)
    return;
  if (host) {
    host->SelectOpenedFile(index);
    // The buttons are switched only if their state differs from what this document needs: editor
    // commands off while its notes are shown, on otherwise.
    if (host->EditorCommandsEnabled() != !NotesShown())
      host->ActivateButtons(!NotesShown(), NotesShown());
  }
  ShowCaretPosition();
  HostStatusText(3, FileTypeText(FFileType));
  HostStatusText(2, FileFormatText(GetFileFormat()));
  if (host)
    host->AttachAutoComplete(GetActiveEditor());
  ShowInsertMode();
  // Open notes count as modified here, so Save is available and the document carries its mark.
  const bool modified = srcEdit->Modified() || NotesShown();
  HostSaveEnabled(modified);
  SetModified(modified);
  HostStatusText(5, modified ? Translate(QStringLiteral("Change"), QStringLiteral("Geändert")) : QString());
  if (host && !NotesShown())
    host->UpdateUndoCommands();
  UpdateCaretLanguage();
  if (host && host->InspectorShown() && !NotesShown())
    UpdateTagInspector();
}

void TformChild::UpdateTagInspector() {
  if (TDocumentHost *host = DocumentHost())
    host->UpdateTagInspector(*this);
}

bool TformChild::NotesShown() const { return advTabSet->currentIndex() == 1; }

bool TformChild::EditorModified() const { return GetActiveEditor()->Modified(); }

bool TformChild::EditorReadOnly() const { return GetActiveEditor()->ReadOnly(); }

bool TformChild::InsertMode() const { return srcEdit->InsertMode(); }

// Sets both views directly, as no command runs here that the mirroring could pass on.
void TformChild::SetInsertMode(bool insert) {
  srcEdit->SetInsertMode(insert);
  srcEditExtra->SetInsertMode(insert);
}

// The user can drag the splitter until the second view is closed, so a size of 0 counts as hidden
// even if the panel itself is visible.
bool TformChild::ExtraViewShown() const {
  const QList<int> sizes = splitterExtra->sizes();
  return sizes.size() == 2 && sizes[1] > 0 && panelSrcEditExtra->isVisibleTo(splitterExtra);
}

void TformChild::SetExtraViewShown(bool shown) {
  // A horizontal splitter puts the views side by side, divided by a vertical line, so the width is
  // shared out; otherwise it is the height.
  const bool vertical = splitterExtra->orientation() == Qt::Horizontal;
  const int total = vertical ? width() : height();
  FExtraRestoreSize = std::max(1, total / 2);
  // With 801 pixels the second view gets 400 and the first 401. The lower bound of 1 covers a
  // window that has no size yet.
  if (shown)
    splitterExtra->setSizes({std::max(1, total - FExtraRestoreSize), FExtraRestoreSize});
  else
    splitterExtra->setSizes({std::max(1, total), 0});
  PaintRulers();
}

void TformChild::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  FormResize();
}

void TformChild::DuplicateLine() {
  TCustomSrcEdit *view = GetActiveEditor();
  if (view->ReadOnly())
    return;
  const TSrcSelectionMode mode = view->SelectionMode();
  // The copy is inserted as plain text, so a column selection mode is put aside and restored at
  // the end.
  view->SetSelectionMode(smNormal);
  // Text and position are read before the break, which changes both.
  const QString text = view->LineText();
  const int column = view->CaretX();
  const int line = view->CaretY();
  view->SetCaretXY(BufferCoord(1, line));
  // The line break would replace a selection; the copy must not eat text.
  view->SetBlockBegin(view->CaretXY());
  view->CommandProcessor(ecLineBreak, QChar(), nullptr);
  view->SetCaretXY(BufferCoord(1, line));
  view->SetSelText(text);
  view->SetCaretXY(BufferCoord(column, line + 1));
  view->SetSelectionMode(mode);
}

void TformChild::FormResize() {
  if (!panelCode->isVisibleTo(this))
    return;
  PaintRulers();
  const bool vertical = splitterExtra->orientation() == Qt::Horizontal;
  // Keeps the restore size at half of the new extent; the sizes now in the splitter are not
  // touched.
  FExtraRestoreSize = std::max(1, (vertical ? width() : height()) / 2);
}
