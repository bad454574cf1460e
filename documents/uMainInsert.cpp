// Text insertion into the active document: the one way generated text enters a document, and the insert commands around it.
#include "app/uMain.h"
#include "codeassist/CodeSnippetsController.h"
#include "codeassist/uCodeTemplate.h"
#include "codeassist/uReplaceVars.h"
#include "editor/DocumentEncoding.h"
#include "documents/TextCommands.h"
#include "documents/uChild.h"
#include "documents/uChildOpen.h"
#include "documents/ViewInsert.h"
#include "platform/ui/ModalRunner.h"
#include "services/uHelpFunctions.h"
#include "webtools/uHtml.h"

#include <QAction>
#include <QFileInfo>
#include <QPushButton>

void TformMain::InsertText(const QString &text, int cursorPos, bool wrap) {
  TformChild *child = TakeActiveChild(*this);
  // The notes sheet is showing: there is no caret to insert at.
  if (!child || child->NotesShown())
    return;
  // The active view may be either srcEdit or srcEditExtra, so the text lands where the user is
  // working.
  InsertTextIntoView(child->GetActiveEditor(), text, cursorPos, wrap);
}

void TformMain::InsertCommentA() {
  TformChild *child = TakeActiveChild(*this);
  if (!child || child->NotesShown())
    return;
  TCustomSrcEdit *view = child->GetActiveEditor();
  if (view->ReadOnly())
    return;
  // Without a selection, first and last are both the caret line. The end is limited to the line
  // count, because Get(line - 1) below needs an existing line; in a document without lines neither
  // loop runs.
  const int first = view->SelAvail() ? view->BlockBegin().Line : view->CaretY();
  const int last = std::min(view->SelAvail() ? view->BlockEnd().Line : view->CaretY(), view->Lines()->Count());
  // The markers are removed only if every line in the range has one. A single line without it,
  // even an empty one, makes the command add a marker to all of them, so lines already commented
  // get a second one, which the next call takes off again.
  bool commented = true;
  for (int line = first; line <= last && commented; ++line)
    commented = view->Lines()->Get(line - 1).trimmed().startsWith(QStringLiteral("//"));
  // One block: as single steps a long selection would outrun the undo limit.
  view->BeginUndoBlock();
  for (int line = first; line <= last; ++line) {
    if (!commented) {
      // Column 1 puts the marker in front of the indent, so all markers of the range stand below
      // each other.
      view->SetCaretXY(BufferCoord(1, line));
      view->SetSelText(QStringLiteral("//"));
      continue;
    }
    // The marker is found where it stands, so an indent is never deleted in its place.
    const QString text = view->Lines()->Get(line - 1);
    // indexOf counts from 0 and columns from 1. With an indent of two spaces it returns 2, so the
    // column is 3 and the selection runs from 3 to 5, exactly the two slashes; a space after them
    // stays. It cannot return -1 here, since the first loop found the marker on each line.
    const int column = int(text.indexOf(QStringLiteral("//"))) + 1;
    view->SetCaretAndSelection(BufferCoord(column + 2, line), BufferCoord(column, line), BufferCoord(column + 2, line));
    view->SetSelText(QString());
  }
  view->EndUndoBlock();
}

void TformMain::ToggleBlockComment(const QString &open, const QString &close) {
  TformChild *child = TakeActiveChild(*this);
  if (!child || child->NotesShown())
    return;
  QString content;
  // A selection that is a complete comment is replaced by its content. In all other cases, without
  // a selection too, the pair is inserted with wrap set, and the cursor position follows from the
  // length of the opening marker: 4 for the two-character one, 6 for the four-character one.
  if (child->GetActiveEditor()->SelAvail() && UnwrapComment(child->GetActiveEditor()->SelText(), open, close, content))
    InsertText(content, 0, false);
  else
    InsertText(open + QStringLiteral("  ") + close, int(open.length()) + 2, true);
}

void TformMain::InsertCommentB() { ToggleBlockComment(QStringLiteral("/*"), QStringLiteral("*/")); }

void TformMain::InsertCommentC() { ToggleBlockComment(QStringLiteral("<!--"), QStringLiteral("-->")); }

void TformMain::InsertFile() {
  TformChild *child = TakeActiveChild(*this);
  if (!child)
    return;
  static const QString filter = QStringLiteral(
      "Kompatible Dateien|*.txt;*.html;*.shtml;*.htm;*.xhtml;*.php;*.php3;*.php4;*.phtml;*.css;*.js;*.java;*.pl;"
      "*.sql;*.xml;*.xsl;*.xslt;*.ini|Alle Dateien|*.*|Projekt-Dateien|*.hvp|Text|*.txt|"
      "HTML|*.html;*.shtml;*.htm;*.xhtml|PHP|*.php;*.php3;*.php4;*.phtml|CSS|*.css|Javascript|*.js|Java|*.java|"
      "Perl|*.pl|SQL|*.sql|XML|*.xml;*.xsl;*.xslt|INI|*.ini|Bild-Dateien|*.gif;*.jpg;*.jpeg;*.bmp");
  // The dialog works on a copy, so cancelling leaves the remembered filter as it was.
  int filterIndex = FFilterIndex;
  // An untitled document has no folder of its own, so the dialog gets an empty one.
  const QString folder = child->Untitled() ? QString() : QFileInfo(child->FileName()).absolutePath();
  const QString fileName = AskOpenFileName(this, actionInsertFile->statusTip(), folder, filter, &filterIndex);
  if (fileName.isEmpty())
    return;
  FFilterIndex = filterIndex;
  // Asked before loading, so that a locked file is reported without an attempt to read it.
  if (IsFileLockedForReading(fileName)) {
    Inform(*this, QStringLiteral("FileInUse"),
           QStringLiteral("Datei '%s' wird im Moment exklusiv von einem anderen Programm benutzt.$line_break$"
                          "Sie kann deshalb nicht geöffnet werden!"),
           fileName);
    return;
  }
  // Decoded as opening would decode it; nothing is lost, so nothing is asked.
  QString text;
  // Loading can still fail after the check above, for instance when another program takes the file
  // in between; the user then gets the same message.
  try {
    text = LoadUnicodeFileAsText(fileName);
  } catch (const EDocumentFileError &) {
    Inform(*this, QStringLiteral("FileInUse"),
           QStringLiteral("Datei '%s' wird im Moment exklusiv von einem anderen Programm benutzt.$line_break$"
                          "Sie kann deshalb nicht geöffnet werden!"),
           fileName);
    return;
  }
  // InsertText looks up the active document again and also turns down a document that shows its
  // notes, which is not checked above.
  InsertText(InsertableFileText(text), 0, false);
}

void TformMain::InsertHtml() {
  if (!TakeActiveChild(*this))
    return;
  TformHtml dialog(this, HtmlSkeletonTarget());
  // The same dialog serves NewHTMLFile with the flag set to true; it has to be set before Execute.
  dialog.NewDocument = false;
  dialog.Execute();
}

void TformMain::DoEditorInsert(int index) {
  TformChild *child = TakeActiveChild(*this);
  // The index comes from an action's tag, so it is checked against the number of slots before it
  // is used.
  if (!child || index < 0 || index >= int(Snippets().FCodeSnippetSlots.size()))
    return;
  QString record = Snippets().FCodeSnippetSlots[size_t(index)];
  // Slot 13 has a built-in record that applies while the user has not filled the slot. The
  // separators divide it into its fields.
  if (record.isEmpty() && index == 13)
    record = QStringLiteral("space$~separator~$ $~separator~$13");
  const QString text = SnippetCode(record);
  if (text.isEmpty())
    return;
  // The template is expanded against the active view before anything is inserted, so a cancelled
  // expansion leaves the document unchanged. CursorPos refers to the expanded text, not to the
  // template.
  const TCodeTemplateResult expanded = ExpandCodeTemplate(text, TCodeTemplateMode::Insert, Snippets().CodeTemplateHooks(child->GetActiveEditor()));
  if (!expanded.Cancelled)
    InsertText(expanded.Text, expanded.CursorPos, false);
}

void TformMain::ConnectInsertCommands() {
  const std::pair<QAction *, void (TformMain::*)()> commands[] = {
      {actionInsertFile, &TformMain::InsertFile},         {actionExtrasHtml, &TformMain::InsertHtml},
      {actionInsertCommentA, &TformMain::InsertCommentA}, {actionInsertCommentB, &TformMain::InsertCommentB},
      {actionInsertCommentC, &TformMain::InsertCommentC}};
  for (const auto &[item, handler] : commands)
    connect(item, &QAction::triggered, this, handler);
  // The code page's buttons run the same commands.
  const std::pair<QPushButton *, QAction *> buttons[] = {
      {buttonFile, actionInsertFile},         {buttonImage, actionInsertImage},
      {buttonColor, actionInsertColor},       {buttonCommentA, actionInsertCommentA},
      {buttonCommentB, actionInsertCommentB}, {buttonCommentC, actionInsertCommentC}};
  // The click triggers the action instead of calling the method, so a disabled action blocks its
  // button as well.
  for (const auto &[button, command] : buttons)
    connect(button, &QPushButton::clicked, command, &QAction::trigger);
  const QList<QAction *> inserts = {
      actionInsert0,  actionInsert1,  actionInsert2,  actionInsert3,  actionInsert4,  actionInsert5,  actionInsert6,
      actionInsert7,  actionInsert8,  actionInsert9,  actionInsert10, actionInsert11, actionInsert12, actionInsert13,
      actionInsert14, actionInsert15, actionInsert16, actionInsert17, actionInsert18, actionInsert19, actionInsert20,
      actionInsert21, actionInsert22, actionInsert23, actionInsert24, actionInsert25, actionInsert26, actionInsert27,
      actionInsert28, actionInsert29, actionInsert30, actionInsert31, actionInsert32, actionInsert33, actionInsert34,
      actionInsert35, actionInsert36, actionInsert37, actionInsert38, actionInsert39, actionInsert40, actionInsert41,
      actionInsert42, actionInsert43, actionInsert44, actionInsert45, actionInsert46, actionInsert47, actionInsert48,
      actionInsert49};
  // The slot number is the action's tag, read at each trigger; the position in the list above
  // plays no part.
  for (QAction *item : inserts)
    connect(item, &QAction::triggered, this, [this, item] { DoEditorInsert(ActionTag(item)); });
}
