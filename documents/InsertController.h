// Text insertion into the active document (the one way generated text enters a document, and the
// insert commands around it) and new untitled documents that start with the text of a template.
#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QAction;
class TCodeSnippetsController;
class TDocumentHost;
class TFrameHost;
class TformChild;

// The insert commands of the Insert menu and the code page, and the File → New commands. The
// main window makes one; it connects the frame's commands by their object names.
class TInsertController : public QObject {
  Q_OBJECT
public:
  // `snippets` holds the numbered code entries.
  TInsertController(TFrameHost &frame, TDocumentHost &documents, TCodeSnippetsController &snippets, QObject *parent);

  // Text at the active view's caret or over its selection (`cursorPos` 0 or the caret's 1-based
  // place in the text; `wrap` keeps the selection there); nothing while the notes sheet shows.
  void InsertText(const QString &text, int cursorPos, bool wrap);
  // The comment toggles: // before every selected line, /* */ and <!-- --> around the selection.
  void InsertCommentA();
  void InsertCommentB();
  void InsertCommentC();
  // A file's text, decoded as opening would decode it.
  void InsertFile();
  // The HTML skeleton dialog, inserting into the active document.
  void InsertHtml();
  // The code entry of slot `index`, its placeholders expanded.
  void DoEditorInsert(int index);

  // A new untitled document "Unbenannt [n]", registered in the open documents. `fill` gives it
  // its text and encoding; then both views get the highlighter of `kind` (THighlighterKind), the
  // document is unmodified with Save disabled and the side pages show it. None when the window
  // could not be made.
  TformChild *NewUntitledDocument(int kind, const std::function<void(TformChild &)> &fill);
  // New untitled documents from templates/<name>.dat with the highlighter of their kind (an
  // empty document when the template is missing).
  TformChild *NewTemplateFile(const QString &templateName, int kind);
  void NewPHPFile();
  void NewCssFile();
  void NewJavascriptFile();
  void NewSmartyFile();
  void NewSQLFile();
  void NewXMLFile();
  void NewIniFile();
  // The HTML skeleton dialog, making a new document.
  void NewHTMLFile();
  // The template dialog: a new document from any template, or the template opened for editing.
  void DoNewFileMore();

private:
  void ConnectInsertCommands();
  void ConnectTemplateCommands();
  void ToggleBlockComment(const QString &open, const QString &close);
  QAction *Command(const char *name) const;

  TFrameHost &FFrame;
  TDocumentHost &FDocuments;
  TCodeSnippetsController &FSnippets;
};
