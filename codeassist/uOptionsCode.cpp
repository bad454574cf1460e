// The code options dialog "Code": its pages and controls, and loading the copies it edits.
#include "codeassist/uOptionsCode.h"
#include "codeassist/uReplaceVars.h"
#include "platform/highlighters/SrcHvVarsHighlighter.h"

#include "editor/SrcEdit.h"
#include "platform/text/LineRecord.h"
#include "platform/text/ProgramFiles.h"
#include "services/widgets/hvDialogButtons.h"
#include "services/hvMultiLanguage.h"
#include "services/hvNamed.h"
#include "services/uMainLists.h"
#include "services/uPaths.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <utility>

namespace {

// The buddy receives the focus when the label's mnemonic is used. It must already exist, which is
// why the pages create a field before its label.
QLabel *Label(QWidget *parent, const char *name, const QString &text, QWidget *buddy = nullptr) {
  auto *label = Named<QLabel>(parent, name);
  label->setText(text);
  if (buddy)
    label->setBuddy(buddy);
  return label;
}

QPushButton *Button(QWidget *parent, const char *name, const QString &text) {
  auto *button = Named<QPushButton>(parent, name);
  button->setText(text);
  // Buttons in a dialog are auto-default from the start. Without this, Enter in a text field could
  // press one of them, such as an add or delete button.
  button->setAutoDefault(false);
  return button;
}

}  // namespace

// Asks the Drop callback with false whether a move to this place is possible, without carrying it
// out. Drags from other widgets are refused, and so is everything while no callback is set. Below
// the last row itemAt gives null, and the callback has to cope with that.
void TDropTreeWidget::dragMoveEvent(QDragMoveEvent *event) {
  if (event->source() == this && Drop && Drop(itemAt(event->position().toPoint()), false))
    event->acceptProposedAction();
  else
    event->ignore();
}

// Calls Drop with true, which carries out the move. The base class is not called, so the
// rearranging is left entirely to the owner of the callback.
void TDropTreeWidget::dropEvent(QDropEvent *event) {
  if (event->source() == this && Drop && Drop(itemAt(event->position().toPoint()), true))
    event->acceptProposedAction();
  // The owner rebuilt the rows; the view must not move them a second time.
  event->setDropAction(Qt::IgnoreAction);
  event->accept();
}

// Builds all pages empty; the data follows in FormCreate. Tabs appear in the order of the calls,
// so the code and special character pages come before the five text pages. ConnectControls stands
// last because it needs the finished controls.
TformOptionsCode::TformOptionsCode(TOptionsCodeHost &host, QWidget *parent) : QDialog(parent), FHost(host) {
  setObjectName(QStringLiteral("TformOptionsCode"));
  setWindowTitle(QStringLiteral("Code"));
  resize(720, 560);
  auto *layout = new QVBoxLayout(this);
  pageControlCode = Named<QTabWidget>(this, "pageControlCode");
  layout->addWidget(pageControlCode, 1);
  CreatePageCode();
  CreatePageSpecialChars();
  srcEditPHP = CreateTextPage(pageCodePHP, "pageCodePHP", "srcEditPHP", QStringLiteral("PHP-Funktionen"));
  srcEditJavascript = CreateTextPage(pageCodeJavascript, "pageCodeJavascript", "srcEditJavascript",
                                     QStringLiteral("Javascript-Funktionen"));
  srcEditHtml = CreateTextPage(pageCodeHtml, "pageCodeHtml", "srcEditHtml", QStringLiteral("HTML-Completion"));
  srcEditCSS = CreateTextPage(pageCodeCss, "pageCodeCss", "srcEditCSS", QStringLiteral("CSS-Completion"));
  srcEditSQL = CreateTextPage(pageCodeSQL, "pageCodeSQL", "srcEditSQL", QStringLiteral("SQL-Completion"));
  layout->addLayout(OkCancelRow(this, buttonOk, buttonCancel));
  // Removes any click connections to this dialog that exist after the button row is made. This
  // must happen before ConnectControls, whose own connections from these buttons to the dialog
  // would be cut as well.
  disconnect(buttonOk, &QPushButton::clicked, this, nullptr);
  disconnect(buttonCancel, &QPushButton::clicked, this, nullptr);

  multiLanguage = new ThvMultiLanguage(this);
  multiLanguage->setObjectName(QStringLiteral("multiLanguage"));
  // Runs once all controls exist, and before FormCreate fills in the data.
  multiLanguage->Loaded();
  ConnectControls();
}

// The view must not keep the highlighter past its end.
TformOptionsCode::~TformOptionsCode() { srcEditCode->SetHighlighter(nullptr); }

// Creates the controls of the snippet page first and places them in the grid afterwards. The order
// of creation thus follows the buddies, and the layout can be read in one block.
void TformOptionsCode::CreatePageCode() {
  pageCodeCode = Named<QWidget>(this, "pageCodeCode");
  pageControlCode->addTab(pageCodeCode, QStringLiteral("Code"));
  auto *grid = new QGridLayout(pageCodeCode);
  treeViewCode = Named(new TDropTreeWidget(pageCodeCode), "treeViewCode");
  treeViewCode->setHeaderHidden(true);
  treeViewCode->setDragEnabled(true);
  treeViewCode->setAcceptDrops(true);
  // The view offers moves within itself only; whether a place is allowed is left to
  // TDropTreeWidget's Drop callback.
  treeViewCode->setDragDropMode(QAbstractItemView::InternalMove);
  // The tree merely signals the request for a menu; popupCode does not open until something
  // connected to that signal shows it.
  treeViewCode->setContextMenuPolicy(Qt::CustomContextMenu);
  labelCategories = Label(pageCodeCode, "labelCategories", QStringLiteral("Kategorien:"), treeViewCode);
  labelCodeTree = Label(pageCodeCode, "labelCodeTree", QStringLiteral("Code:"));
  editCode = Named<QLineEdit>(pageCodeCode, "editCode");
  labelCode = Label(pageCodeCode, "labelCode", QStringLiteral("Beschreibung:"), editCode);
  srcEditCode = Named<TSrcEdit>(pageCodeCode, "srcEditCode");
  // The dialog owns the highlighter and the editor only gets a pointer. Members are destroyed
  // before the child widgets, so the destructor has to detach it from the editor first.
  FCodeHighlighter = std::make_unique<TSrcHvVarsSrc>();
  SetTemplateHighlighting(*FCodeHighlighter);
  srcEditCode->SetHighlighter(FCodeHighlighter.get());
  labelSrcEditCode = Label(pageCodeCode, "labelSrcEditCode", QStringLiteral("Einzufügender Text:"));
  buttonCodeColor = Button(pageCodeCode, "buttonCodeColor", QStringLiteral("$color$"));
  buttonCodeCursor = Button(pageCodeCode, "buttonCodeCursor", QStringLiteral("$cursor$"));
  buttonCodeFileName = Button(pageCodeCode, "buttonCodeFileName", QStringLiteral("$filename$"));
  buttonCodeSelText = Button(pageCodeCode, "buttonCodeSelText", QStringLiteral("$seltext$"));
  buttonCodeVar = Button(pageCodeCode, "buttonCodeVar", QStringLiteral("$var:name$"));
  checkBoxCodeVisible = Named<QCheckBox>(pageCodeCode, "checkBoxCodeVisible");
  checkBoxCodeVisible->setText(QStringLiteral("Sichtbar"));
  checkBoxCode = Named<QCheckBox>(pageCodeCode, "checkBoxCode");
  checkBoxCode->setText(QStringLiteral("Tastenkürzel"));
  comboBoxCode = Named<QComboBox>(pageCodeCode, "comboBoxCode");
  labelComboBoxCode = Label(pageCodeCode, "labelComboBoxCode", QStringLiteral("Tastenkürzel:"), comboBoxCode);
  checkBoxAutoCompleteCode = Named<QCheckBox>(pageCodeCode, "checkBoxAutoCompleteCode");
  checkBoxAutoCompleteCode->setText(QStringLiteral("Auto-Complete"));
  editAutoCompleteCode = Named<QLineEdit>(pageCodeCode, "editAutoCompleteCode");
  labelAutoCompleteCode =
      Label(pageCodeCode, "labelAutoCompleteCode", QStringLiteral("Text für Auto-Completion:"), editAutoCompleteCode);
  // The four buttons use different letters as mnemonics, H, L, z and s, because they stand on the
  // same page and a shared letter would be ambiguous.
  buttonCodeCategoryAdd = Button(pageCodeCode, "buttonCodeCategoryAdd", QStringLiteral("&Hinzufügen"));
  buttonCodeCategoryDelete = Button(pageCodeCode, "buttonCodeCategoryDelete", QStringLiteral("&Löschen"));
  buttonCodeAdd = Button(pageCodeCode, "buttonCodeAdd", QStringLiteral("Hin&zufügen"));
  buttonCodeDelete = Button(pageCodeCode, "buttonCodeDelete", QStringLiteral("Lö&schen"));
  // The placeholder buttons take no focus, so the text keeps its caret.
  for (QPushButton *button : {buttonCodeColor, buttonCodeCursor, buttonCodeFileName, buttonCodeSelText, buttonCodeVar})
    button->setFocusPolicy(Qt::NoFocus);

  popupCode = Named<QMenu>(this, "popupCode");
  const auto item = [this](const char *name, const QString &text) {
    QAction *action = popupCode->addAction(text);
    action->setObjectName(QLatin1String(name));
    return action;
  };
  popupCodeAddCategory = item("popupCodeAddCategory", QStringLiteral("Kategorie hinzufügen"));
  popupCodeDeleteCategory = item("popupCodeDeleteCategory", QStringLiteral("Kategorie löschen"));
  popupCodeAddCode = item("popupCodeAddCode", QStringLiteral("Code hinzufügen"));
  popupCodeDeleteCode = item("popupCodeDeleteCode", QStringLiteral("Code löschen"));

  grid->addWidget(labelCategories, 0, 0, 1, 2);
  // The tree covers rows 1 to 10 in the two left columns, with its label above and the buttons
  // below. The fields on the right use columns 2 to 6.
  grid->addWidget(treeViewCode, 1, 0, 10, 2);
  grid->addWidget(labelCodeTree, 11, 0, 1, 2);
  grid->addWidget(buttonCodeCategoryAdd, 12, 0);
  grid->addWidget(buttonCodeCategoryDelete, 12, 1);
  grid->addWidget(buttonCodeAdd, 13, 0);
  grid->addWidget(buttonCodeDelete, 13, 1);
  grid->addWidget(labelCode, 0, 2, 1, 5);
  grid->addWidget(editCode, 1, 2, 1, 5);
  grid->addWidget(labelSrcEditCode, 2, 2, 1, 5);
  grid->addWidget(srcEditCode, 3, 2, 1, 5);
  // The five placeholder buttons fill columns 2 to 6 in row 4, one each; this is why the fields
  // above them span five columns.
  int column = 2;
  for (QPushButton *button : {buttonCodeColor, buttonCodeCursor, buttonCodeFileName, buttonCodeSelText, buttonCodeVar})
    grid->addWidget(button, 4, column++);
  grid->addWidget(checkBoxCodeVisible, 5, 2, 1, 5);
  grid->addWidget(checkBoxCode, 6, 2, 1, 5);
  grid->addWidget(labelComboBoxCode, 7, 2, 1, 5);
  grid->addWidget(comboBoxCode, 8, 2, 1, 3);
  grid->addWidget(checkBoxAutoCompleteCode, 9, 2, 1, 5);
  grid->addWidget(labelAutoCompleteCode, 10, 2, 1, 5);
  grid->addWidget(editAutoCompleteCode, 11, 2, 1, 3);
  // Row 3 holds the editor for the snippet text and takes the extra height when the dialog grows.
  grid->setRowStretch(3, 1);
  grid->setColumnStretch(0, 1);
  grid->setColumnStretch(1, 1);
}

// Builds the page with the list of special characters and the fields for one entry. The rows come
// later, from FormCreate.
void TformOptionsCode::CreatePageSpecialChars() {
  pageSpecialChars = Named<QWidget>(this, "pageSpecialChars");
  pageControlCode->addTab(pageSpecialChars, QStringLiteral("Sonderzeichen"));
  auto *grid = new QGridLayout(pageSpecialChars);
  listViewSpecialChars = Named(new TDropTreeWidget(pageSpecialChars), "listViewSpecialChars");
  // The rows have no children, so the space for expand marks is left out.
  listViewSpecialChars->setRootIsDecorated(false);
  listViewSpecialChars->setColumnCount(3);
  // The captions of columns 1 and 2 are provisional: FormCreate replaces them with those of the
  // main window, as far as the host supplies them.
  listViewSpecialChars->setHeaderLabels({QStringLiteral("Code"), QStringLiteral("HTML"), QStringLiteral("Zeichen")});
  listViewSpecialChars->setDragEnabled(true);
  listViewSpecialChars->setAcceptDrops(true);
  listViewSpecialChars->setDragDropMode(QAbstractItemView::InternalMove);
  editSpecialCharsCode = Named<QLineEdit>(pageSpecialChars, "editSpecialCharsCode");
  editSpecialCharsChar = Named<QLineEdit>(pageSpecialChars, "editSpecialCharsChar");
  editSpecialCharsHtml = Named<QLineEdit>(pageSpecialChars, "editSpecialCharsHtml");
  labelSpecialCharsCode =
      Label(pageSpecialChars, "labelSpecialCharsCode", QStringLiteral("ASCII-Code:"), editSpecialCharsCode);
  labelSpecialCharsChar = Label(pageSpecialChars, "labelSpecialCharsChar", QStringLiteral("Zeichen:"), editSpecialCharsChar);
  labelSpecialCharsHtml = Label(pageSpecialChars, "labelSpecialCharsHtml", QStringLiteral("HTML:"), editSpecialCharsHtml);
  buttonSpecialCharsAdd = Button(pageSpecialChars, "buttonSpecialCharsAdd", QStringLiteral("&Hinzufügen"));
  buttonSpecialCharsDelete = Button(pageSpecialChars, "buttonSpecialCharsDelete", QStringLiteral("&Löschen"));
  // The list spans eight rows, matching the right side: three labels, three fields and two
  // buttons.
  grid->addWidget(listViewSpecialChars, 0, 0, 8, 1);
  grid->addWidget(labelSpecialCharsCode, 0, 1);
  grid->addWidget(editSpecialCharsCode, 1, 1);
  grid->addWidget(labelSpecialCharsChar, 2, 1);
  grid->addWidget(editSpecialCharsChar, 3, 1);
  grid->addWidget(labelSpecialCharsHtml, 4, 1);
  grid->addWidget(editSpecialCharsHtml, 5, 1);
  grid->addWidget(buttonSpecialCharsAdd, 6, 1);
  grid->addWidget(buttonSpecialCharsDelete, 7, 1);
  grid->setColumnStretch(0, 1);
}

// Makes one tab with a single editor. The page goes back through the reference, so the caller's
// member is set here, and the editor is the return value. Its text stays empty until FormCreate
// reads the file.
TSrcEdit *TformOptionsCode::CreateTextPage(QWidget *&page, const char *pageName, const char *editName,
                                           const QString &caption) {
  page = Named<QWidget>(this, pageName);
  pageControlCode->addTab(page, caption);
  auto *layout = new QVBoxLayout(page);
  auto *edit = Named<TSrcEdit>(page, editName);
  layout->addWidget(edit);
  return edit;
}

// Loads what the dialog edits: captions, auto-complete list, special characters, snippets,
// commands and the text files. It must run after the constructor and before a node is selected or
// the dialog shown.
void TformOptionsCode::FormCreate() {
  const QStringList captions = FHost.SpecialCharCaptions();
  // Stops at column 2 or at the last caption, whichever comes first. With one caption just column
  // 1 is renamed.
  for (int column = 1; column <= 2 && column <= captions.size(); ++column)
    listViewSpecialChars->headerItem()->setText(column, captions[column - 1]);
  AutoCompleteList = FHost.AutoCompleteList();

  listViewSpecialChars->addTopLevelItems(SpecialCharRows(SpecialChars));

  // The tree model is loaded first and the visible rows are built from it. The slots collected
  // below come from the model too, so loading has to precede them.
  FTree.Load(CodeSnippets);
  RebuildCodeTree(-1);

  // Commands without a shortcut are offered only for the slots snippets
  // already use, so showing and storing such a snippet keeps its slot.
  QList<int> usedSlots;
  for (int i = 0; i < FTree.Count(); ++i)
    if (!FTree.IsCategory(i))
      usedSlots << FTree.Node(i).Data.Slot;
  comboBoxCode->clear();
  // The slot is stored as item data and the text is for display only. A command with a shortcut
  // always gets in; one without, say with slot 7, appears under its caption only if a snippet
  // already uses slot 7.
  for (const TCodeShortCut &command : FHost.InsertCommands()) {
    if (!command.ShortCut.isEmpty())
      comboBoxCode->addItem(command.ShortCut, command.Slot);
    else if (usedSlots.contains(command.Slot))
      comboBoxCode->addItem(command.Caption, command.Slot);
  }
  // Adding to an empty combo box makes its first entry current. Resetting to -1 shows no shortcut
  // until one is chosen.
  comboBoxCode->setCurrentIndex(-1);

  const std::pair<TSrcEdit *, const char *> pages[] = {{srcEditPHP, "functions.dat"},
                                                       {srcEditJavascript, "javascript.dat"},
                                                       {srcEditHtml, "html_tags.dat"},
                                                       {srcEditCSS, "css.dat"},
                                                       {srcEditSQL, "sql.dat"}};
  for (const auto &[edit, file] : pages) {
    QStringList lines;
    // The result of the read is not checked: lines is new in each pass, so a file that yields
    // nothing gives an empty page and not the text of the one before.
    ReadProgramLines(UserDataPath(QStringLiteral("data/") + QLatin1String(file)), lines);
    // The break goes between lines, not after the last one: the lines "a" and "b" become "a", a
    // carriage return with line feed, and "b".
    edit->SetText(lines.join(QStringLiteral("\r\n")));
  }
  // Both calls stand at the end so that they find the tree, the combo box and the list already
  // filled.
  DoActivateCodeButtons();
  DoSpecialCharsChoose();
}
