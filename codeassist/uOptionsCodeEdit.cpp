// The code options dialog "Code": showing, storing, adding, deleting and moving snippets and special characters.
#include "codeassist/uOptionsCode.h"

#include "editor/SrcEdit.h"
#include "services/hvMultiLanguage.h"
#include "services/uDeleteEntry.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidgetItemIterator>

namespace {

// Reads back the absolute FTree index that RebuildCodeTree put in the row, or -1 for no row. The
// rows only mirror FTree: field edits reach it through DoCodeOk, while adding, deleting and moving
// change FTree first and then rebuild the rows. An index is therefore good only until the next
// such change. The special characters have no model behind them; their list rows are the data.
int NodeIndex(const QTreeWidgetItem *item) { return item ? item->data(0, Qt::UserRole).toInt() : -1; }

}  // namespace

// Check boxes use `clicked` and the combo box uses `activated`, which stay quiet when ShowCodeNode
// sets the controls from code. `currentItemChanged` also fires on changes made in code, so the
// methods that rearrange rows block it.
void TformOptionsCode::ConnectControls() {
  connect(buttonOk, &QPushButton::clicked, this, &TformOptionsCode::OkChanges);
  connect(buttonCancel, &QPushButton::clicked, this, &TformOptionsCode::DeleteChanges);
  connect(treeViewCode, &QTreeWidget::currentItemChanged, this, &TformOptionsCode::DoActivateCodeButtons);
  connect(comboBoxCode, &QComboBox::activated, this, &TformOptionsCode::DoCodeOk);
  connect(checkBoxCode, &QCheckBox::clicked, this, &TformOptionsCode::DoCodeShortCut);
  connect(checkBoxAutoCompleteCode, &QCheckBox::clicked, this, &TformOptionsCode::DoCodeAutoComplete);
  connect(buttonCodeAdd, &QPushButton::clicked, this, &TformOptionsCode::DoAddCode);
  connect(buttonCodeCategoryAdd, &QPushButton::clicked, this, &TformOptionsCode::DoAddCodeCategory);
  connect(buttonCodeDelete, &QPushButton::clicked, this, &TformOptionsCode::DoDeleteCode);
  connect(buttonCodeCategoryDelete, &QPushButton::clicked, this, &TformOptionsCode::DoDeleteCodeCategory);
  connect(popupCodeAddCode, &QAction::triggered, this, &TformOptionsCode::DoAddCode);
  connect(popupCodeAddCategory, &QAction::triggered, this, &TformOptionsCode::DoAddCodeCategory);
  connect(popupCodeDeleteCode, &QAction::triggered, this, &TformOptionsCode::DoDeleteCode);
  connect(popupCodeDeleteCategory, &QAction::triggered, this, &TformOptionsCode::DoDeleteCodeCategory);
  connect(treeViewCode, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
    DoCodePopup();
    popupCode->popup(treeViewCode->viewport()->mapToGlobal(at));
  });
  connect(buttonCodeColor, &QPushButton::clicked, this, &TformOptionsCode::buttonCodeColorClick);
  connect(buttonCodeCursor, &QPushButton::clicked, this, &TformOptionsCode::buttonCodeCursorClick);
  connect(buttonCodeFileName, &QPushButton::clicked, this, &TformOptionsCode::buttonCodeFileNameClick);
  connect(buttonCodeSelText, &QPushButton::clicked, this, &TformOptionsCode::buttonCodeSelTextClick);
  connect(buttonCodeVar, &QPushButton::clicked, this, &TformOptionsCode::buttonCodeVarClick);
  // The dragged node is the current one, and a target of -1 means the mouse is over no row. The
  // move is queued because it clears the tree, deleting items the view still uses during its drop;
  // for the same reason the lambda keeps indices and not item pointers.
  treeViewCode->Drop = [this](QTreeWidgetItem *target, bool drop) {
    const int source = SelectedCodeNode();
    if (!DoCodeDragOver(source, NodeIndex(target)))
      return false;
    // Moved once the view has finished its drag.
    if (drop)
      QMetaObject::invokeMethod(
          this, [this, source, to = NodeIndex(target)] { DoCodeDragDrop(source, to); }, Qt::QueuedConnection);
    return true;
  };

  connect(listViewSpecialChars, &QTreeWidget::currentItemChanged, this, &TformOptionsCode::DoSpecialCharsChoose);
  connect(buttonSpecialCharsAdd, &QPushButton::clicked, this, &TformOptionsCode::DoSpecialCharsAdd);
  connect(buttonSpecialCharsDelete, &QPushButton::clicked, this, &TformOptionsCode::DoDeleteSpecialChar);
  // Any target is accepted while a row is current. A release over empty space passes -1 on to
  // DoSpecialCharsDragDrop.
  listViewSpecialChars->Drop = [this](QTreeWidgetItem *target, bool drop) {
    if (!listViewSpecialChars->currentItem())
      return false;
    if (drop)
      QMetaObject::invokeMethod(
          this, [this, to = target ? listViewSpecialChars->indexOfTopLevelItem(target) : -1] { DoSpecialCharsDragDrop(to); },
          Qt::QueuedConnection);
    return true;
  };

  // Leaving one of these fields stores it. For checkBoxCodeVisible this matters most, since no
  // click handler is connected to it.
  for (QWidget *widget : std::initializer_list<QWidget *>{treeViewCode, listViewSpecialChars, editCode, srcEditCode,
                                                          editAutoCompleteCode, checkBoxCodeVisible, editSpecialCharsCode,
                                                          editSpecialCharsChar, editSpecialCharsHtml})
    widget->installEventFilter(this);
}

// For the tree and the list the key handlers' result is returned as is: true swallows the key,
// false lets the widget handle it, such as the arrow keys. Focus events are acted on but still
// passed on.
bool TformOptionsCode::eventFilter(QObject *watched, QEvent *event) {
  const QEvent::Type type = event->type();
  if (type == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (watched == treeViewCode)
      return treeViewCodeKeyDown(key);
    if (watched == listViewSpecialChars)
      return listViewSpecialCharsKeyDown(key);
  } else if (watched == treeViewCode && (type == QEvent::FocusIn || type == QEvent::FocusOut)) {
    SetCodeButtons();
  } else if (type == QEvent::FocusOut) {
    if (watched == editSpecialCharsCode || watched == editSpecialCharsChar || watched == editSpecialCharsHtml)
      DoSpecialCharsOk();
    else
      DoCodeOk();
  }
  return QDialog::eventFilter(watched, event);
}

int TformOptionsCode::SelectedCodeNode() const { return NodeIndex(treeViewCode->currentItem()); }

// Copies the open or closed state of the categories, which are the top-level rows, into FTree.
// Call it before FTree changes, while the indices in the rows still match its nodes.
void TformOptionsCode::KeepExpansion() {
  for (int i = 0; i < treeViewCode->topLevelItemCount(); ++i) {
    const QTreeWidgetItem *item = treeViewCode->topLevelItem(i);
    FTree.Node(NodeIndex(item)).Expanded = item->isExpanded();
  }
}

// Builds the rows from FTree and makes the node `select` current; an index that matches no node,
// such as -1, leaves nothing selected. Callers that renumber the nodes must set CurrentIndex to -1
// first, because the closing DoActivateCodeButtons stores the fields into CurrentIndex.
void TformOptionsCode::RebuildCodeTree(int select) {
  {
    // Clearing and selecting would otherwise emit `currentItemChanged` halfway and run DoCodeOk on
    // a partly built tree. The handler is called once by hand at the end instead.
    const QSignalBlocker blocker(treeViewCode);
    treeViewCode->clear();
    QTreeWidgetItem *category = nullptr;
    QTreeWidgetItem *selected = nullptr;
    // Relies on each category standing before its snippets: with category 0, snippets 1 and 2 and
    // category 3, the snippets go under row 0 and later ones under row 3.
    for (int i = 0; i < FTree.Count(); ++i) {
      const TCodeNode &node = FTree.Node(i);
      auto *item = node.Category ? new QTreeWidgetItem(treeViewCode, {node.Text})
                                 : new QTreeWidgetItem(category, {node.Text});
      item->setData(0, Qt::UserRole, i);
      if (node.Category)
        category = item;
      if (i == select)
        selected = item;
    }
    for (int i = 0; i < treeViewCode->topLevelItemCount(); ++i) {
      QTreeWidgetItem *item = treeViewCode->topLevelItem(i);
      item->setExpanded(FTree.Node(NodeIndex(item)).Expanded);
    }
    treeViewCode->setCurrentItem(selected);
  }
  DoActivateCodeButtons();
}

void TformOptionsCode::SelectCodeNode(int index, bool expand) {
  if (index < 0 || index >= FTree.Count())
    return;
  // No node is renumbered here, so CurrentIndex may stay: the second store during the rebuild
  // writes the same fields to the same node.
  DoCodeOk();
  KeepExpansion();
  if (expand)
    FTree.Node(FTree.CategoryOf(index)).Expanded = true;
  if (expand && FTree.IsCategory(index))
    FTree.Node(index).Expanded = true;
  RebuildCodeTree(index);
}

// comboBoxCode and editAutoCompleteCode are left out because they also depend on their check
// boxes, and editCode because a category can be renamed too.
void TformOptionsCode::EnableCodeFields(bool enabled) {
  for (QWidget *widget : std::initializer_list<QWidget *>{srcEditCode, buttonCodeColor, buttonCodeCursor,
                                                          buttonCodeFileName, buttonCodeSelText, buttonCodeVar,
                                                          checkBoxCodeVisible, checkBoxCode, checkBoxAutoCompleteCode})
    widget->setEnabled(enabled);
}

// With a category selected, it can be deleted and a snippet added; with a snippet selected, that
// snippet can be deleted and another added. With nothing selected only adding a category remains.
void TformOptionsCode::SetCodeButtons() {
  const int selected = SelectedCodeNode();
  const bool category = selected >= 0 && FTree.IsCategory(selected);
  const bool snippet = selected >= 0 && !category;
  buttonCodeCategoryDelete->setEnabled(category);
  buttonCodeDelete->setEnabled(snippet);
  buttonCodeAdd->setEnabled(selected >= 0);
  buttonCodeCategoryAdd->setEnabled(true);
}

// The menu copies its entries from the button states, so these are refreshed first.
void TformOptionsCode::DoCodePopup() {
  SetCodeButtons();
  popupCodeAddCategory->setVisible(true);
  popupCodeDeleteCategory->setVisible(buttonCodeCategoryDelete->isEnabled());
  popupCodeAddCode->setVisible(buttonCodeAdd->isEnabled());
  popupCodeDeleteCode->setVisible(buttonCodeDelete->isEnabled());
}

// The order matters: CurrentIndex still names the node being left. Going from node 4 to node 7,
// DoCodeOk writes the fields to 4, and only then does ShowCodeNode load 7 and set CurrentIndex to
// it.
void TformOptionsCode::DoActivateCodeButtons() {
  DoCodeOk();
  ShowCodeNode(SelectedCodeNode());
  SetCodeButtons();
}

void TformOptionsCode::ShowCodeNode(int index) {
  CurrentIndex = index;
  // Disabling a field that has the focus sends it a FocusOut, which leads to DoCodeOk.
  // CurrentIndex is already the new node, so without this flag the old node's text would be stored
  // there.
  Loading = true;
  const bool snippet = index >= 0 && !FTree.IsCategory(index);
  EnableCodeFields(snippet);
  editCode->setEnabled(index >= 0);
  editCode->setText(index >= 0 ? FTree.Node(index).Text : QString());
  if (snippet) {
    const TCodeNode &node = FTree.Node(index);
    PreviousDescription = node.Text;
    srcEditCode->SetText(node.Data.Code);
    // `findData` gives -1 when no entry has this slot, which empties the box and leaves its check
    // box unticked.
    comboBoxCode->setCurrentIndex(comboBoxCode->findData(node.Data.Slot));
    checkBoxCode->setChecked(comboBoxCode->currentIndex() >= 0);
    checkBoxCodeVisible->setChecked(node.Data.Visible);
    const QString name = AutoCompleteName(AutoCompleteList, node.Text);
    // The template list must hold a line that is exactly `|` plus the description, such as `|Loop`
    // for the snippet "Loop". Otherwise the name field stays empty.
    const bool autoComplete = AutoCompleteList.contains(QLatin1Char('|') + node.Text);
    checkBoxAutoCompleteCode->setChecked(autoComplete);
    editAutoCompleteCode->setText(autoComplete ? name : QString());
    FShownAutoCompleteName = editAutoCompleteCode->text();
  } else {
    srcEditCode->SetText(QString());
    comboBoxCode->setCurrentIndex(-1);
    checkBoxCode->setChecked(false);
    checkBoxCodeVisible->setChecked(false);
    checkBoxAutoCompleteCode->setChecked(false);
    editAutoCompleteCode->clear();
  }
  comboBoxCode->setEnabled(snippet && checkBoxCode->isChecked());
  editAutoCompleteCode->setEnabled(snippet && checkBoxAutoCompleteCode->isChecked());
  Loading = false;
}

// Stores the fields into the node CurrentIndex, which need not be the selected one. It does
// nothing while fields are loading or when no node is shown, and may be called repeatedly: a
// second call finds no difference and leaves the template alone.
void TformOptionsCode::DoCodeOk() {
  if (Loading || CurrentIndex < 0 || CurrentIndex >= FTree.Count())
    return;
  TCodeNode &node = FTree.Node(CurrentIndex);
  node.Text = editCode->text();
  // The selection may have moved on already: find the node's own row.
  for (QTreeWidgetItemIterator it(treeViewCode); *it; ++it)
    if (NodeIndex(*it) == CurrentIndex)
      (*it)->setText(0, node.Text);
  if (node.Category)
    return;
  QStringList lines;
  for (int i = 0; i < srcEditCode->Lines()->Count(); ++i)
    lines << srcEditCode->Lines()->Get(i);
  // Two lines "a" and "b" become "a\r\nb", with no break at the end. The comparison with the
  // stored code below depends on this form.
  const QString code = lines.join(QStringLiteral("\r\n"));
  // An unticked box counts as an empty name. If a name was shown before, the two differ and the
  // template entry is updated.
  const QString name = checkBoxAutoCompleteCode->isChecked() ? editAutoCompleteCode->text() : QString();
  node.Data.Slot = comboBoxCode->currentIndex() >= 0 ? comboBoxCode->currentData().toInt() : -1;
  node.Data.Visible = checkBoxCodeVisible->isChecked();
  // A template written by hand stays as it is while its snippet is only looked at.
  if (node.Text != PreviousDescription || code != node.Data.Code || name != FShownAutoCompleteName)
    StoreAutoCompleteEntry(AutoCompleteList, PreviousDescription, node.Text, name, code);
  // Replaced only after the comparison, which needs the old code. The next two lines set the new
  // base: after renaming "Loop" to "Loop2", a later rename must pass "Loop2" as the old
  // description.
  node.Data.Code = code;
  PreviousDescription = node.Text;
  FShownAutoCompleteName = name;
}

// Ticking picks the first command if none is chosen, and unticking clears the choice. Setting the
// index from code does not emit `activated`, so the result is stored explicitly.
void TformOptionsCode::DoCodeShortCut() {
  const bool checked = checkBoxCode->isChecked();
  comboBoxCode->setEnabled(checked);
  if (checked && comboBoxCode->currentIndex() < 0 && comboBoxCode->count() > 0)
    comboBoxCode->setCurrentIndex(0);
  if (!checked)
    comboBoxCode->setCurrentIndex(-1);
  DoCodeOk();
}

// Nothing is stored yet, as a freshly ticked box has no name. The next DoCodeOk picks up the
// state, for instance when the name field loses the focus.
void TformOptionsCode::DoCodeAutoComplete() {
  const bool checked = checkBoxAutoCompleteCode->isChecked();
  editAutoCompleteCode->setEnabled(checked);
  if (!checked)
    editAutoCompleteCode->clear();
}

void TformOptionsCode::DoAddCode() {
  const int selected = SelectedCodeNode();
  if (selected < 0)
    return;
  DoCodeOk();
  KeepExpansion();
  // The insertion shifts later nodes. If node 5 was shown and the new one became 3, the rebuild
  // would write the fields of the old node 5 over its predecessor, which now has that number. With
  // -1 the store is skipped; the fields were already saved above.
  CurrentIndex = -1;
  const QString text = multiLanguage->GetString(QStringLiteral("NewCode"), QStringLiteral("Neuer Code"));
  RebuildCodeTree(FTree.AddCode(selected, text));
}

// Unlike DoAddCode this also works with nothing selected, so a first category can be added to an
// empty tree; AddCategory then gets -1.
void TformOptionsCode::DoAddCodeCategory() {
  DoCodeOk();
  KeepExpansion();
  CurrentIndex = -1;
  const QString text = multiLanguage->GetString(QStringLiteral("NewCategory"), QStringLiteral("Neue Kategorie"));
  RebuildCodeTree(FTree.AddCategory(SelectedCodeNode(), text));
}

// The question is asked only when a snippet is selected. The index returned by Delete becomes the
// new selection.
void TformOptionsCode::DoDeleteCode() {
  const int selected = SelectedCodeNode();
  if (selected < 0 || FTree.IsCategory(selected) || !AskDeleteEntry())
    return;
  DoCodeOk();
  KeepExpansion();
  CurrentIndex = -1;
  RebuildCodeTree(FTree.Delete(selected));
}

void TformOptionsCode::DoDeleteCodeCategory() {
  const int selected = SelectedCodeNode();
  if (selected < 0 || !FTree.IsCategory(selected) || !AskDeleteEntry())
    return;
  DoCodeOk();
  KeepExpansion();
  CurrentIndex = -1;
  RebuildCodeTree(FTree.Delete(selected));
}

// Checked again because the call arrives queued, after the release that accepted the drop.
void TformOptionsCode::DoCodeDragDrop(int source, int target) {
  if (!FTree.CanDrop(source, target))
    return;
  DoCodeOk();
  KeepExpansion();
  CurrentIndex = -1;
  RebuildCodeTree(FTree.Drop(source, target));
}

// Insert adds a snippet when one is selected, and a category otherwise. Delete counts as handled
// even if the user declines the question; with nothing selected it goes on to the tree.
bool TformOptionsCode::treeViewCodeKeyDown(int key) {
  const int selected = SelectedCodeNode();
  if (key == Qt::Key_Insert) {
    if (selected >= 0 && !FTree.IsCategory(selected))
      DoAddCode();
    else
      DoAddCodeCategory();
    return true;
  }
  if (key == Qt::Key_Delete && selected >= 0) {
    if (FTree.IsCategory(selected))
      DoDeleteCodeCategory();
    else
      DoDeleteCode();
    return true;
  }
  return false;
}

void TformOptionsCode::InsertPlaceholder(const QString &text) {
  srcEditCode->SetSelText(text);
  // The click moved the focus to the button; this lets typing go on in the editor.
  srcEditCode->setFocus();
}

void TformOptionsCode::buttonCodeVarClick() {
  InsertPlaceholder(QStringLiteral("$var:name$"));
  // Selects the word "name" so that typing replaces it. Inserted at 20, the ten characters end at
  // 30, so 25 to 29 is selected, without the closing `$`. This counts on the caret standing behind
  // the inserted text.
  const int end = srcEditCode->SelStart();
  srcEditCode->SetSelStart(end - 5);
  srcEditCode->SetSelEnd(end - 1);
}

// FSpecialCharRow still names the row being left, so its fields are stored before the new row is
// loaded. Columns 0, 1 and 2 hold code, HTML and character; DoSpecialCharsOk must use the same
// order.
void TformOptionsCode::DoSpecialCharsChoose() {
  DoSpecialCharsOk();
  QTreeWidgetItem *row = listViewSpecialChars->currentItem();
  FSpecialCharRow = row ? listViewSpecialChars->indexOfTopLevelItem(row) : -1;
  for (QLineEdit *edit : {editSpecialCharsCode, editSpecialCharsChar, editSpecialCharsHtml})
    edit->setEnabled(row);
  buttonSpecialCharsDelete->setEnabled(row);
  editSpecialCharsCode->setText(row ? row->text(0) : QString());
  editSpecialCharsHtml->setText(row ? row->text(1) : QString());
  editSpecialCharsChar->setText(row ? row->text(2) : QString());
}

void TformOptionsCode::DoSpecialCharsOk() {
  // An FSpecialCharRow of -1 yields no item, which is how other methods switch storing off.
  QTreeWidgetItem *row = listViewSpecialChars->topLevelItem(FSpecialCharRow);
  if (!row)
    return;
  row->setText(0, editSpecialCharsCode->text());
  row->setText(1, editSpecialCharsHtml->text());
  row->setText(2, editSpecialCharsChar->text());
}

void TformOptionsCode::DoSpecialCharsAdd() {
  DoSpecialCharsOk();
  QTreeWidgetItem *selected = listViewSpecialChars->currentItem();
  const int at = selected ? listViewSpecialChars->indexOfTopLevelItem(selected) : listViewSpecialChars->topLevelItemCount();
  auto *row = new QTreeWidgetItem(
      {QString(), QStringLiteral("&"),
       multiLanguage->GetString(QStringLiteral("NewSpecialChar"), QStringLiteral("Neues Sonderzeichen"))});
  // The new row takes the selected row's place and pushes it down. `setCurrentItem` then runs
  // DoSpecialCharsChoose, which with an old row number of 2 would store the old fields into the
  // new row 2.
  FSpecialCharRow = -1;
  listViewSpecialChars->insertTopLevelItem(at, row);
  listViewSpecialChars->setCurrentItem(row);
}

void TformOptionsCode::DoDeleteSpecialChar() {
  QTreeWidgetItem *row = listViewSpecialChars->currentItem();
  if (!row || !AskDeleteEntry())
    return;
  FSpecialCharRow = -1;
  {
    // Deleting the current row makes the view pick a neighbour. Signals stay blocked until the
    // selection is cleared, so the one call below empties and disables the fields.
    const QSignalBlocker blocker(listViewSpecialChars);
    delete row;
    listViewSpecialChars->setCurrentItem(nullptr);
  }
  DoSpecialCharsChoose();
}

void TformOptionsCode::DoSpecialCharsDragDrop(int targetRow) {
  QTreeWidgetItem *row = listViewSpecialChars->currentItem();
  if (!row)
    return;
  DoSpecialCharsOk();
  const int from = listViewSpecialChars->indexOfTopLevelItem(row);
  // The row is taken out before it is put back, so `to` has to be a position in the list without
  // it.
  const int to = MoveRowBefore(listViewSpecialChars->topLevelItemCount(), from, targetRow);
  {
    const QSignalBlocker blocker(listViewSpecialChars);
    listViewSpecialChars->takeTopLevelItem(from);
    listViewSpecialChars->insertTopLevelItem(to, row);
    listViewSpecialChars->setCurrentItem(row);
  }
  // The fields still show the moved row, so only its number changes and nothing is reloaded.
  FSpecialCharRow = to;
}

bool TformOptionsCode::listViewSpecialCharsKeyDown(int key) {
  if (key == Qt::Key_Insert)
    DoSpecialCharsAdd();
  else if (key == Qt::Key_Delete)
    DoDeleteSpecialChar();
  else
    return false;
  return true;
}
