// What user scripts and plug-ins drive the program through; the main window implements it.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;
class TformChild;

// The switches of the search panel a script reads and sets.
enum class TScriptSearchOption { CaseSensitive, WholeWords, RegEx, IncludeSubDirs, FromCursor, SilentSearch };

// The program as scripts and plug-ins see it: documents, lists, dialogs, the
// document commands and the search panel. Every call works on the state of the
// moment it is made.
class TScriptAutomation {
public:
  virtual ~TScriptAutomation() = default;

  // The window script dialogs and plug-in windows belong to.
  virtual QWidget *AutomationWindow() = 0;
  // A text in the user's language (the language file's key and the German default).
  virtual QString GetString(const QString &key, const QString &defaultText) const = 0;
  // The user's language as the language file names it.
  virtual QString Language() const = 0;

  // Documents: the active document window (none while no document is open);
  // TakeActiveChild makes it the current document as well.
  virtual TformChild *ActiveChild() const = 0;
  virtual TformChild *TakeActiveChild() = 0;
  virtual int DocumentCount() const = 0;
  // Opens a file as a document, or brings its open document to the front.
  virtual void OpenDocument(const QString &fileName) = 0;
  // A new empty document named "Unbenannt [n]" with the next untitled number; false when none opened.
  virtual bool CreateUntitledDocument() = 0;
  // The open files whose documents are modified, in tab order.
  virtual QStringList ModifiedOpenFiles() const = 0;
  // The recently opened files, newest first.
  virtual QStringList RecentFiles() const = 0;
  // The folder the active explorer list shows, empty without one.
  virtual QString ExplorerFolder() const = 0;
  // The highlighters the toolbar offers and the one it shows.
  virtual QStringList HighlighterNames() const = 0;
  virtual QString CurrentHighlighterName() const = 0;

  // Dialogs: the colour dialog (true after OK, `hex` the chosen colour), the
  // open dialog's filter and the filter it starts with, the help for an address.
  virtual bool AskColor(QString &hex) = 0;
  virtual QString OpenDialogFilter() const = 0;
  virtual int OpenDialogFilterIndex() const = 0;
  virtual void OpenHelp(const QString &address) = 0;

  // Document commands: saving the open document of a file, the browser
  // preview (0 the first browser, 1 the second), the selected-text command of
  // a number (false for a number without one), printing, the FTP upload.
  virtual void SaveDocument(const QString &fileName) = 0;
  virtual void BrowserPreview(int browser) = 0;
  virtual bool SelTextCommand(int number) = 0;
  virtual void PrintDocument() = 0;
  virtual void PrintCodeBrowser() = 0;
  virtual void FtpUpload() = 0;

  // The search panel: next and previous hit, a search for a text in a scope
  // (1 a folder, 6 the open files, else the active document), its switches
  // and the scope "selection".
  virtual void SearchNext() = 0;
  virtual void SearchPrevious() = 0;
  virtual void Search(const QString &text, int where) = 0;
  virtual bool SearchOption(TScriptSearchOption option) const = 0;
  virtual void SetSearchOption(TScriptSearchOption option, bool value) = 0;
  virtual bool SearchInSelection() const = 0;
  virtual void SetSearchInSelection() = 0;
};
