// The objects "application", "document" and "search" that user scripts drive the editor through.
#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>

class TformChild;
class TCustomSrcEdit;
class TScriptAutomation;
class TScriptHost;
enum class TScriptSearchOption;

// Called with a member's name as each member starts; tests make members fail through it.
using TActiveScriptFault = std::function<void(const char *member)>;
void SetActiveScriptFault(TActiveScriptFault fault);

// What every script object shares: the program and the script host of the run, and members
// that fail as script errors (a failure inside a member never reaches the engine as a C++ exception).
class TActiveScriptObject : public QObject {
  Q_OBJECT

public:
  explicit TActiveScriptObject(TScriptHost &scripts);

protected:
  // Runs a member's body; a failure becomes a script error and the member gives `fallback`.
  template <typename T, typename Body>
  T Guard(const char *member, T fallback, Body body) {
    T result = fallback;
    RunGuarded(member, [&] { result = body(); });
    return result;
  }
  template <typename Body>
  void Guard(const char *member, Body body) {
    RunGuarded(member, body);
  }
  // The active document window and its active view; none while no document is open.
  TformChild *Child() const;
  TCustomSrcEdit *Editor() const;

  TScriptHost &FScripts;
  TScriptAutomation &FProgram;

private:
  void RunGuarded(const char *member, const std::function<void()> &body);
  void Fail(const QString &message);
};

// The program as a whole: messages, the open documents, lists and folders.
class TActiveScriptApplication : public TActiveScriptObject {
  Q_OBJECT
  Q_PROPERTY(int handle READ handle)
  Q_PROPERTY(QString editorLanguage READ editorLanguage)
  Q_PROPERTY(QString editorName READ editorName)
  Q_PROPERTY(QString editorVersion READ editorVersion)
  Q_PROPERTY(QString editorHTMLDocu READ editorHTMLDocu)
  Q_PROPERTY(QString exeName READ exeName)
  Q_PROPERTY(QString currentDirectory READ currentDirectory)
  Q_PROPERTY(QObject *document READ document)
  Q_PROPERTY(QString editorPHPDocu READ editorPHPDocu)
  Q_PROPERTY(QString projectDirectory READ projectDirectory)
  Q_PROPERTY(QString scriptFile READ scriptFile)
  Q_PROPERTY(QObject *search READ search)

public:
  using TActiveScriptObject::TActiveScriptObject;

  Q_INVOKABLE int messageDlg(int BtnType, const QString &Msg);
  Q_INVOKABLE void showMessage(const QString &Msg);
  int handle();
  QString editorLanguage();
  QString editorName();
  QString editorVersion();
  QString editorHTMLDocu();
  QString exeName();
  QString currentDirectory();
  QObject *document();
  QString editorPHPDocu();
  Q_INVOKABLE void openDocument(const QString &filename);
  QString projectDirectory();
  QString scriptFile();
  Q_INVOKABLE QString browsers();
  Q_INVOKABLE bool createDocument();
  Q_INVOKABLE QString files();
  Q_INVOKABLE int fileCount();
  Q_INVOKABLE QString filesHistory();
  Q_INVOKABLE QString filesModified();
  Q_INVOKABLE QString inputDlg(const QString &caption, const QString &prompt, const QString &defaultText);
  QObject *search();
  Q_INVOKABLE QString colorDlg();
  Q_INVOKABLE QString openDlg();
  Q_INVOKABLE void openHelp(const QString &url);
  Q_INVOKABLE QString filesProject();
  Q_INVOKABLE QString programs();
};

// The active document: caret, selection, text and the commands on it.
class TActiveScriptDocument : public TActiveScriptObject {
  Q_OBJECT
  Q_PROPERTY(int selstart READ selstart WRITE setSelstart)
  Q_PROPERTY(int sellength READ sellength WRITE setSellength)
  Q_PROPERTY(QString seltext READ seltext WRITE setSeltext)
  Q_PROPERTY(QString text READ text WRITE setText)
  Q_PROPERTY(QString filename READ filename)

public:
  using TActiveScriptObject::TActiveScriptObject;

  Q_INVOKABLE void gotoline(int line);
  Q_INVOKABLE void save(const QString &filename);
  int selstart();
  void setSelstart(int value);
  int sellength();
  void setSellength(int value);
  QString seltext();
  void setSeltext(const QString &value);
  QString text();
  void setText(const QString &value);
  QString filename();
  Q_INVOKABLE void browserpreview(const QString &browser);
  Q_INVOKABLE void editSelText(const QVariant &action);
  Q_INVOKABLE void selall();
  Q_INVOKABLE void print();
  Q_INVOKABLE void printCodeBrowser();
  Q_INVOKABLE void ftpUpload();
  Q_INVOKABLE void close();

private:
  // Replaces the selection (all of the text when `all`) as one undo step.
  void ReplaceSelection(const QString &value, bool all);
};

// The search panel: starting a search, stepping through hits and the search switches.
class TActiveScriptSearch : public TActiveScriptObject {
  Q_OBJECT
  Q_PROPERTY(bool optCaseSensitive READ optCaseSensitive WRITE setOptCaseSensitive)
  Q_PROPERTY(bool optWholeWords READ optWholeWords WRITE setOptWholeWords)
  Q_PROPERTY(bool optRegEx READ optRegEx WRITE setOptRegEx)
  Q_PROPERTY(bool optUnGreedy READ optUnGreedy WRITE setOptUnGreedy)
  Q_PROPERTY(bool optSingleLine READ optSingleLine WRITE setOptSingleLine)
  Q_PROPERTY(bool optMultiLine READ optMultiLine WRITE setOptMultiLine)
  Q_PROPERTY(bool optIncludeSubDirs READ optIncludeSubDirs WRITE setOptIncludeSubDirs)
  Q_PROPERTY(bool optFromCursor READ optFromCursor WRITE setOptFromCursor)
  Q_PROPERTY(bool optInSelection READ optInSelection WRITE setOptInSelection)
  Q_PROPERTY(bool optSilentSearch READ optSilentSearch WRITE setOptSilentSearch)

public:
  using TActiveScriptObject::TActiveScriptObject;

  // The arguments allfiles and directory have no effect: the panel's scope and folder hold.
  Q_INVOKABLE bool next(bool allfiles);
  Q_INVOKABLE bool previous(bool allfiles);
  Q_INVOKABLE bool search(const QString &searchfor, int where, const QString &directory);
  bool optCaseSensitive();
  void setOptCaseSensitive(bool value);
  bool optWholeWords();
  void setOptWholeWords(bool value);
  bool optRegEx();
  void setOptRegEx(bool value);
  // The three pattern switches read true always; writing them changes nothing.
  bool optUnGreedy() { return true; }
  void setOptUnGreedy(bool) {}
  bool optSingleLine() { return true; }
  void setOptSingleLine(bool) {}
  bool optMultiLine() { return true; }
  void setOptMultiLine(bool) {}
  bool optIncludeSubDirs();
  void setOptIncludeSubDirs(bool value);
  bool optFromCursor();
  void setOptFromCursor(bool value);
  bool optInSelection();
  void setOptInSelection(bool value);
  bool optSilentSearch();
  void setOptSilentSearch(bool value);

private:
  bool Option(const char *member, TScriptSearchOption option);
  void SetOption(const char *member, TScriptSearchOption option, bool value);
};

// Every file below a project's files folder (".dat" and ".hvp" left out, excluded folders and
// links to folders not entered) together with the project's extra files, sorted.
QStringList CollectProjectFiles(const QString &filesDir, const QStringList &excludedSubDirs, const QStringList &extraFiles);
