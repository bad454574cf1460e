// Text insertion into the active document (the one way generated text enters a document, and the
// insert commands around it) and new untitled documents that start with the text of a template.
#include "documents/InsertController.h"

#include "codeassist/CodeSnippetsController.h"
#include "codeassist/uCodeTemplate.h"
#include "documents/DocumentHost.h"
#include "documents/TextCommands.h"
#include "documents/ViewInsert.h"
#include "documents/uChild.h"
#include "documents/uFilesMore.h"
#include "documents/uHighlighterExtensions.h"
#include "editor/DocumentEncoding.h"
#include "platform/ui/ModalRunner.h"
#include "services/FrameHost.h"
#include "services/hvCommandAction.h"
#include "services/FileHelpers.h"
#include "services/uPaths.h"

#include <QAction>
#include <QFileInfo>
#include <QMainWindow>
#include <QPushButton>

#include <algorithm>

// Puts text into the active document and starts untitled documents from template files. The
// constructor connects both groups of commands by object name, so the main window's actions and
// buttons must exist before it runs. Most insert commands build a complete text and hand it to
// InsertText, which looks up the active document again; the line comment toggle edits the view
// itself. The fixed template commands pass through NewTemplateFile to NewUntitledDocument, while
// HTML goes to the frame's skeleton dialog.
TInsertController::TInsertController(TFrameHost &frame, TDocumentHost &documents, TCodeSnippetsController &snippets,
                                     QObject *parent)
    : QObject(parent), FFrame(frame), FDocuments(documents), FSnippets(snippets) {
  ConnectTemplateCommands();
  ConnectInsertCommands();
}

// Searches all descendants of the main window and returns null for an unknown name. Callers use
// the result unchecked, so an action renamed in the window must be renamed in the tables here too.
QAction *TInsertController::Command(const char *name) const {
  return FFrame.FrameWindow()->findChild<QAction *>(QLatin1String(name));
}

void TInsertController::InsertText(const QString &text, int cursorPos, bool wrap) {
  TformChild *child = TakeActiveDocumentWindow(FDocuments);
  // The notes sheet is showing: there is no caret to insert at.
  if (!child || child->NotesShown())
    return;
  InsertTextIntoView(child->GetActiveEditor(), text, cursorPos, wrap);
}

// Removes the markers only when every line in the range has one; otherwise every line gets one at
// column 1, even those already commented. So "// a" and "b" become "//// a" and "//b", and a
// second run takes one marker off each again.
void TInsertController::InsertCommentA() {
  TformChild *child = TakeActiveDocumentWindow(FDocuments);
  if (!child || child->NotesShown())
    return;
  TCustomSrcEdit *view = child->GetActiveEditor();
  if (view->ReadOnly())
    return;
  // Line numbers count from 1, the list from 0, hence the line - 1 below. Both ends are read
  // before editing, because the edits move the caret and the selection. With no lines in the list,
  // last becomes 0 and both loops are skipped.
  const int first = view->SelAvail() ? view->BlockBegin().Line : view->CaretY();
  const int last = std::min(view->SelAvail() ? view->BlockEnd().Line : view->CaretY(), view->Lines()->Count());
  // A blank line counts as uncommented, so one inside a commented selection makes the command add
  // markers instead of removing them.
  bool commented = true;
  for (int line = first; line <= last && commented; ++line)
    commented = view->Lines()->Get(line - 1).trimmed().startsWith(QStringLiteral("//"));
  // One block: as single steps a long selection would outrun the undo limit.
  view->BeginUndoBlock();
  // Neither branch adds or removes a line, so the range stays valid throughout the loop.
  for (int line = first; line <= last; ++line) {
    if (!commented) {
      view->SetCaretXY(BufferCoord(1, line));
      view->SetSelText(QStringLiteral("//"));
      continue;
    }
    // The marker is found where it stands, so an indent is never deleted in its place.
    const QString text = view->Lines()->Get(line - 1);
    // The check above guarantees a match here. For four spaces followed by "// x" the index is 4
    // and the column 5, so columns 5 to 7 are selected and just the two slashes go; the space
    // after them stays.
    const int column = int(text.indexOf(QStringLiteral("//"))) + 1;
    view->SetCaretAndSelection(BufferCoord(column + 2, line), BufferCoord(column, line), BufferCoord(column + 2, line));
    view->SetSelText(QString());
  }
  view->EndUndoBlock();
}

void TInsertController::ToggleBlockComment(const QString &open, const QString &close) {
  TformChild *child = TakeActiveDocumentWindow(FDocuments);
  if (!child || child->NotesShown())
    return;
  QString content;
  if (child->GetActiveEditor()->SelAvail() && UnwrapComment(child->GetActiveEditor()->SelText(), open, close, content))
    InsertText(content, 0, false);
  else
    InsertText(open + QStringLiteral("  ") + close, int(open.length()) + 2, true);
}

void TInsertController::InsertCommentB() { ToggleBlockComment(QStringLiteral("/*"), QStringLiteral("*/")); }

void TInsertController::InsertCommentC() { ToggleBlockComment(QStringLiteral("<!--"), QStringLiteral("-->")); }

void TInsertController::InsertFile() {
  TformChild *child = TakeActiveDocumentWindow(FDocuments);
  if (!child)
    return;
  static const QString filter = QStringLiteral(
      "Kompatible Dateien|*.txt;*.html;*.shtml;*.htm;*.xhtml;*.php;*.php3;*.php4;*.phtml;*.css;*.js;*.java;*.pl;"
      "*.sql;*.xml;*.xsl;*.xslt;*.ini|Alle Dateien|*.*|Projekt-Dateien|*.hvp|Text|*.txt|"
      "HTML|*.html;*.shtml;*.htm;*.xhtml|PHP|*.php;*.php3;*.php4;*.phtml|CSS|*.css|Javascript|*.js|Java|*.java|"
      "Perl|*.pl|SQL|*.sql|XML|*.xml;*.xsl;*.xslt|INI|*.ini|Bild-Dateien|*.gif;*.jpg;*.jpeg;*.bmp");
  // The dialog starts with the frame's remembered filter and writes the user's choice back into
  // this variable. It is stored only once a file was chosen, so cancelling keeps the old one.
  int filterIndex = FFrame.FileFilterIndex();
  const QString folder = child->Untitled() ? QString() : QFileInfo(child->FileName()).absolutePath();
  const QString fileName =
      AskOpenFileName(FFrame.FrameWindow(), Command("actionInsertFile")->statusTip(), folder, filter, &filterIndex);
  if (fileName.isEmpty())
    return;
  FFrame.SetFileFilterIndex(filterIndex);
  const QString inUseKey = QStringLiteral("FileInUse");
  const QString inUse = QStringLiteral("Datei '%s' wird im Moment exklusiv von einem anderen Programm benutzt.$line_break$"
                                       "Sie kann deshalb nicht geöffnet werden!");
  if (IsFileLockedForReading(fileName)) {
    FFrame.InformAboutFile(inUseKey, inUse, fileName);
    return;
  }
  // Decoded as opening would decode it; nothing is lost, so nothing is asked.
  QString text;
  // Loading can still fail after the lock test, since another program may take the file in
  // between. Both cases give the same message, and the document stays unchanged.
  try {
    text = LoadUnicodeFileAsText(fileName);
  } catch (const EDocumentFileError &) {
    FFrame.InformAboutFile(inUseKey, inUse, fileName);
    return;
  }
  InsertText(InsertableFileText(text), 0, false);
}

void TInsertController::InsertHtml() {
  if (TakeActiveDocumentWindow(FDocuments))
    FFrame.OpenHtmlSkeleton(false);
}

// The index comes from an action's tag, so it is checked against the slots before use.
void TInsertController::DoEditorInsert(int index) {
  TformChild *child = TakeActiveDocumentWindow(FDocuments);
  if (!child || index < 0 || index >= int(FSnippets.FCodeSnippetSlots.size()))
    return;
  QString record = FSnippets.FCodeSnippetSlots[size_t(index)];
  // Slot 13 alone has a built-in record, used while its own is empty; a stored record takes
  // precedence.
  if (record.isEmpty() && index == 13)
    record = QStringLiteral("space$~separator~$ $~separator~$13");
  const QString text = SnippetCode(record);
  if (text.isEmpty())
    return;
  const TCodeTemplateResult expanded =
      ExpandCodeTemplate(text, TCodeTemplateMode::Insert, FSnippets.CodeTemplateHooks(child->GetActiveEditor()));
  // Nothing is inserted until the whole template is expanded, so a cancelled expansion inserts no
  // partial text.
  if (!expanded.Cancelled)
    InsertText(expanded.Text, expanded.CursorPos, false);
}

void TInsertController::ConnectInsertCommands() {
  const std::pair<const char *, void (TInsertController::*)()> commands[] = {
      {"actionInsertFile", &TInsertController::InsertFile},         {"actionExtrasHtml", &TInsertController::InsertHtml},
      {"actionInsertCommentA", &TInsertController::InsertCommentA}, {"actionInsertCommentB", &TInsertController::InsertCommentB},
      {"actionInsertCommentC", &TInsertController::InsertCommentC}};
  for (const auto &[name, handler] : commands)
    connect(Command(name), &QAction::triggered, this, handler);
  // The code page's buttons run the same commands.
  const std::pair<const char *, const char *> buttons[] = {
      {"buttonFile", "actionInsertFile"},         {"buttonImage", "actionInsertImage"},
      {"buttonColor", "actionInsertColor"},       {"buttonCommentA", "actionInsertCommentA"},
      {"buttonCommentB", "actionInsertCommentB"}, {"buttonCommentC", "actionInsertCommentC"}};
  // The buttons trigger the action rather than call the handler, so a disabled action also ignores
  // its button. The image and colour actions get no handler from this class.
  for (const auto &[button, command] : buttons)
    connect(FFrame.FrameWindow()->findChild<QPushButton *>(QLatin1String(button)), &QPushButton::clicked,
            Command(command), &QAction::trigger);
  // Covers actionInsert0 to actionInsert49, which must be direct children of the main window. The
  // slot is taken from the action's tag at the moment it is triggered, not from i.
  for (int i = 0; i < 50; ++i) {
    QAction *item =
        FFrame.FrameWindow()->findChild<QAction *>(QStringLiteral("actionInsert%1").arg(i), Qt::FindDirectChildrenOnly);
    connect(item, &QAction::triggered, this, [this, item] { DoEditorInsert(CommandTag(item)); });
  }
}

// The order matters: filling comes first, then the highlighter, then the modified flags, so that
// loading the template does not leave the new document marked as changed. An empty fill gives an
// empty document.
TformChild *TInsertController::NewUntitledDocument(int kind, const std::function<void(TformChild &)> &fill) {
  TformChild *child = FFrame.NewUntitledDocumentWindow();
  if (fill)
    fill(*child);
  FFrame.SetHighlighterKind(*child, kind);
  // Both views and the document window keep their own flag, so all three are cleared.
  child->srcEdit->SetModified(false);
  child->srcEditExtra->SetModified(false);
  child->SetModified(false);
  FDocuments.SetSaveEnabled(false);
  // The window was announced empty; the side pages now see its text.
  FDocuments.RefreshDocumentPanels(child);
  return child;
}

TformChild *TInsertController::NewTemplateFile(const QString &templateName, int kind) {
  const QString path = UserDataPath(QStringLiteral("templates/") + templateName + QStringLiteral(".dat"));
  // The lambda holds path by reference, which works because NewUntitledDocument runs it before
  // returning; storing it for later would leave the reference dangling. A missing template file
  // still gives a document, empty but with the requested highlighter.
  return NewUntitledDocument(kind, [&path](TformChild &child) {
    if (QFileInfo(path).isFile())
      child.srcEdit->LoadFromFile(path);
  });
}

void TInsertController::NewHTMLFile() { FFrame.OpenHtmlSkeleton(true); }

void TInsertController::NewPHPFile() {
  if (TformChild *child = NewTemplateFile(QStringLiteral("PHP"), hkHtml))
    FFrame.SetDocumentStartTabs(*child, 2, 1);
}

void TInsertController::NewCssFile() {
  if (TformChild *child = NewTemplateFile(QStringLiteral("CSS"), hkCss))
    FFrame.SetDocumentStartTabs(*child, 3, 2);
}
void TInsertController::NewJavascriptFile() { NewTemplateFile(QStringLiteral("Javascript"), hkJavascript); }
void TInsertController::NewSmartyFile() { NewTemplateFile(QStringLiteral("Smarty"), hkSmarty); }
void TInsertController::NewSQLFile() { NewTemplateFile(QStringLiteral("SQL"), hkSql); }
void TInsertController::NewXMLFile() { NewTemplateFile(QStringLiteral("XML"), hkXml); }
void TInsertController::NewIniFile() { NewTemplateFile(QStringLiteral("INI"), hkIni); }

void TInsertController::ConnectTemplateCommands() {
  const std::pair<const char *, void (TInsertController::*)()> commands[] = {
      {"menuFileNewPHP", &TInsertController::NewPHPFile},      {"menuFileNewCss", &TInsertController::NewCssFile},
      {"menuFileNewJavascript", &TInsertController::NewJavascriptFile},
      {"menuFileNewSmarty", &TInsertController::NewSmartyFile}, {"menuFileNewSql", &TInsertController::NewSQLFile},
      {"menuFileNewXml", &TInsertController::NewXMLFile},       {"menuFileNewIni", &TInsertController::NewIniFile},
      {"menuFileNewHtml", &TInsertController::NewHTMLFile}};
  for (const auto &[name, handler] : commands)
    connect(Command(name), &QAction::triggered, this, handler);
  // "Weitere..." lists every template instead of making an empty document.
  QAction *menuFileNewMore = Command("menuFileNewMore");
  // Removes an existing connection, so it must have been made before this controller is
  // constructed. Were it left, one click would both create an empty document and open the template
  // list.
  disconnect(menuFileNewMore, &QAction::triggered, Command("actionNewFile"), &QAction::trigger);
  if (auto *item = dynamic_cast<TCommandAction *>(menuFileNewMore))
    item->SetRuns(nullptr);
  menuFileNewMore->setShortcut(QKeySequence());
  connect(menuFileNewMore, &QAction::triggered, this, &TInsertController::DoNewFileMore);
}

void TInsertController::DoNewFileMore() {
  TformFilesMore dialog(FFrame.FrameWindow());
  const int answer = ExecModal(&dialog);
  const QString name = dialog.SelectedName();
  // Answer 1 starts a document from the chosen template and 6 opens the template file itself; any
  // other answer, or no selected name, ends here.
  if (name.isEmpty() || (answer != 1 && answer != 6))
    return;
  const QString path = TformFilesMore::TemplateFile(UserDataPath(QStringLiteral("templates")), name);
  // Applies to answer 1 only: with 6 the HTML template is opened for editing like the others.
  if (answer == 1 && name == QLatin1String("HTML")) {
    // The HTML templates are filled by the skeleton dialog, not loaded as they stand.
    NewHTMLFile();
    return;
  }
  if (answer == 1) {
    FFrame.NewUntitledDocumentWindow()->srcEdit->LoadFromFile(path);
    return;
  }
  // Edit the template itself.
  FFrame.OpenTemplateForEditing(path);
}
