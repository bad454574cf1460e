// The code options dialog "Code": snippets, special characters and the completion lists, saved on OK.
#pragma once

#include "codeassist/uCodeTree.h"

#include <QDialog>
#include <QList>
#include <QStringList>
#include <QTreeWidget>
#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QWidget;
class TSrcEdit;
class ThvMultiLanguage;

// One numbered insert command as the shortcut box may offer it.
struct TCodeShortCut {
  QString ShortCut;  // as text; empty when the command has none
  QString Caption;
  int Slot = 0;
};

// The main window as the dialog sees it; tests give a recording host.
class TOptionsCodeHost {
public:
  virtual ~TOptionsCodeHost() = default;
  virtual QStringList AutoCompleteList() const = 0;
  // Every insert command, in the order of the action list.
  virtual QList<TCodeShortCut> InsertCommands() const = 0;
  // The captions of the HTML and character columns of the main window's list.
  virtual QStringList SpecialCharCaptions() const = 0;
  // OK hands over in this order, each once the shared lists it reads are set.
  virtual void ApplySpecialChars() = 0;
  virtual void ApplySnippets(const QStringList &autoCompleteList) = 0;
  virtual void ApplyFunctionLists() = 0;
  virtual void IndexSnippets() = 0;
};

// A tree or list whose internal drags the owner decides: `Drop` is asked with
// `drop` false while hovering and true on release, for the node under the mouse.
class TDropTreeWidget : public QTreeWidget {
  Q_OBJECT
public:
  using QTreeWidget::QTreeWidget;
  std::function<bool(QTreeWidgetItem *target, bool drop)> Drop;

protected:
  void dragMoveEvent(QDragMoveEvent *event) override;
  void dropEvent(QDropEvent *event) override;
};

class TSrcHvVarsSrc;

// "Code": edits copies of the snippet tree, the auto-complete templates, the
// special characters and five completion files; nothing is shared before OK.
class TformOptionsCode : public QDialog {
  Q_OBJECT
public:
  explicit TformOptionsCode(TOptionsCodeHost &host, QWidget *parent = nullptr);
  ~TformOptionsCode() override;

  void FormCreate();
  void OkChanges();
  void DeleteChanges() { done(2); }

  void DoActivateCodeButtons();
  void DoCodeOk();
  void DoCodeShortCut();
  void DoCodeAutoComplete();
  void DoAddCode();
  void DoAddCodeCategory();
  void DoDeleteCode();
  void DoDeleteCodeCategory();
  bool DoCodeDragOver(int source, int target) const { return FTree.CanDrop(source, target); }
  void DoCodeDragDrop(int source, int target);
  void DoCodePopup();
  void DoCodeEnter() { SetCodeButtons(); }
  void DoCodeExit() { SetCodeButtons(); }
  bool treeViewCodeKeyDown(int key);
  void buttonCodeColorClick() { InsertPlaceholder(QStringLiteral("$color$")); }
  void buttonCodeCursorClick() { InsertPlaceholder(QStringLiteral("$cursor$")); }
  void buttonCodeFileNameClick() { InsertPlaceholder(QStringLiteral("$filename$")); }
  void buttonCodeSelTextClick() { InsertPlaceholder(QStringLiteral("$seltext$")); }
  void buttonCodeVarClick();
  void DoSpecialCharsChoose();
  void DoSpecialCharsOk();
  void DoSpecialCharsAdd();
  void DoDeleteSpecialChar();
  void DoSpecialCharsDragDrop(int targetRow);
  bool listViewSpecialCharsKeyDown(int key);

  // Selects the node at an absolute index (tree order), optionally expanded.
  void SelectCodeNode(int index, bool expand);
  // The node that shows a line of CodeSnippets.
  int CodeNodeOfLine(int line) const { return FTree.NodeOfLine(line); }
  int SelectedCodeNode() const;
  const TCodeTree &CodeTree() const { return FTree; }

  QStringList AutoCompleteList;
  int CurrentIndex = -1;
  bool Loading = false;
  QString PreviousDescription;

  QTabWidget *pageControlCode;
  QWidget *pageCodeCode, *pageSpecialChars, *pageCodePHP, *pageCodeJavascript, *pageCodeHtml, *pageCodeCss,
      *pageCodeSQL;
  QLabel *labelCategories, *labelCodeTree, *labelCode, *labelSrcEditCode, *labelComboBoxCode,
      *labelAutoCompleteCode;
  TDropTreeWidget *treeViewCode;
  QLineEdit *editCode;
  TSrcEdit *srcEditCode;
  QPushButton *buttonCodeColor, *buttonCodeCursor, *buttonCodeFileName, *buttonCodeSelText, *buttonCodeVar;
  QCheckBox *checkBoxCodeVisible, *checkBoxCode, *checkBoxAutoCompleteCode;
  QComboBox *comboBoxCode;
  QLineEdit *editAutoCompleteCode;
  QPushButton *buttonCodeCategoryAdd, *buttonCodeCategoryDelete, *buttonCodeAdd, *buttonCodeDelete;
  QMenu *popupCode;
  QAction *popupCodeAddCategory, *popupCodeDeleteCategory, *popupCodeAddCode, *popupCodeDeleteCode;

  TDropTreeWidget *listViewSpecialChars;
  QLabel *labelSpecialCharsCode, *labelSpecialCharsChar, *labelSpecialCharsHtml;
  QLineEdit *editSpecialCharsCode, *editSpecialCharsChar, *editSpecialCharsHtml;
  QPushButton *buttonSpecialCharsAdd, *buttonSpecialCharsDelete;

  TSrcEdit *srcEditPHP, *srcEditJavascript, *srcEditHtml, *srcEditCSS, *srcEditSQL;
  QPushButton *buttonOk, *buttonCancel;
  ThvMultiLanguage *multiLanguage;

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void CreatePageCode();
  void CreatePageSpecialChars();
  TSrcEdit *CreateTextPage(QWidget *&page, const char *pageName, const char *editName, const QString &caption);
  void ConnectControls();
  void InsertPlaceholder(const QString &text);
  void SetCodeButtons();
  void ShowCodeNode(int index);
  void EnableCodeFields(bool enabled);
  // Takes the tree's expansion into the model and rebuilds the tree from it.
  void KeepExpansion();
  void RebuildCodeTree(int select);
  // Runs every step of OK; the names of the files that could not be written.
  QStringList SaveChanges();

  TOptionsCodeHost &FHost;
  TCodeTree FTree;
  int FSpecialCharRow = -1;
  QString FShownAutoCompleteName;  // the entry's name as last shown or stored
  std::unique_ptr<TSrcHvVarsSrc> FCodeHighlighter;  // colours the placeholders in srcEditCode
};
