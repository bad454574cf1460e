// The code snippets: the Code page's tree and special characters, the Insert > Code menu, typed templates, the code library and the code options.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

class QAction;
class QKeyEvent;
class QLineEdit;
class QMenu;
class QTabBar;
class QTreeWidget;
class QWidget;
class TCustomSrcEdit;
class TFrameHost;
class TFunctionsController;
class TSrcAutoComplete;
struct TCodeLibHost;
struct TCodeShortCut;
struct TCodeTemplateHooks;

// The Code page's controls this feature works on; the frame builds the page, whose buttons
// serve the insert commands too.
struct TCodePageControls {
  QWidget *pageCode = nullptr;
  QTabBar *advTabSetCode = nullptr;
  QWidget *panelCodeA = nullptr;
  QLineEdit *editCode = nullptr;
  QTreeWidget *treeViewCode = nullptr;
  QTreeWidget *listViewSpecialChars = nullptr;
  // Edit > Insert > Code, the menu of the snippets.
  QMenu *menuEditInsertCode = nullptr;
};

// Owns what the snippets of data/code.dat drive: the numbered insert slots, the Code tree and
// its popup, the Insert > Code menu, the templates typed in the editor (auto_complete.dat), the
// code library window's link to them and the code options dialog. The frame calls Connect once
// the start-up has loaded the lists.
class TCodeSnippetsController : public QObject {
public:
  TCodeSnippetsController(TFrameHost &host, TFunctionsController &functions, const TCodePageControls &controls);

  // The code options' and the code library's commands, the Code page's search command.
  void Connect(QAction *searchCode, QAction *optionsCode, QAction *codeLib);

  void BuildCodeSnippetMenu();
  void IndexCodeSnippets();
  // `line` is the snippet's index in CodeSnippets; the clipboard copy takes the tree's selected snippet.
  void InsertCode(int line);
  void InsertCodeIntoClipboard();
  int SelectedCodeSnippet() const;
  TCodeTemplateHooks CodeTemplateHooks(TCustomSrcEdit *view);
  bool CodeTreeKeyDown(QObject *watched, const QKeyEvent *event);
  // The selected special character's HTML entity into the document.
  void InsertSpecialChar();
  // The special characters' list follows SpecialChars: at once while it shows, else when it
  // next shows (its tab starts hidden, and its rows are only reached through the list itself).
  void FillSpecialCharsList();
  // The code library window; a snippet it adds rebuilds slots, tree and menu.
  TCodeLibHost CodeLibHost();
  void DoOpenCodeLib();
  void CodeSnippetsChanged();
  // The code options dialog; the Code page's popup opens it on the selected node too.
  enum class TOptionsCodeStart { Plain, Edit, NewCategory, NewCode };
  void DoOpenOptionsCode();
  void DoEditCode();
  void DoNewCodeCategory();
  void DoNewCodeCode();
  void OpenOptionsCode(TOptionsCodeStart start);
  // The Code page's search, tab set and search command.
  void GotoCode();
  void DoChangeCode(int index);
  void actionSearchCodeExecute();
  // A template typed in the editor: `value` is the template, `token` the typed name; a
  // cancelled expansion gives back the name.
  void AutoCompleteBeforeInsert(TSrcAutoComplete *sender, QString &value, const QString &token);

  // The frame's insert commands with their shortcuts, for the code options' slot list.
  std::function<QList<TCodeShortCut>()> InsertCommands;
  // The colour and link dialogs of the templates, where the frame has them.
  std::function<void(TCodeTemplateHooks &hooks)> AddDialogHooks;

  QMenu *popupCodeOptions = nullptr;
  QAction *popupCodeOptionsClipboard = nullptr;
  QAction *popupCodeOptionsNewCategory = nullptr, *popupCodeOptionsNewCode = nullptr, *popupCodeOptionsEdit = nullptr;
  TSrcAutoComplete *srcAutoComplete = nullptr;
  // The snippet of each insert slot (0 to 49): the first line of code.dat that names it.
  std::array<QString, 50> FCodeSnippetSlots;
  // The template names the editor completes (data/auto_complete.dat).
  QStringList FAutoCompleteList;

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  TFrameHost &FHost;
  TFunctionsController &FFunctions;
  TCodePageControls FControls;
  bool FSpecialCharsPending = false;
};
