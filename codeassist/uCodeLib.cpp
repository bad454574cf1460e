// The code library window: a flat collection of code pieces kept in data/codelib.dat.
#include "codeassist/uCodeLib.h"

#include "codeassist/uCodeLibCode.h"
#include "codeassist/uCodeLibEdit.h"
#include "editor/SrcEdit.h"
#include "platform/text/LineRecord.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "services/hvMultiLanguage.h"
#include "services/hvNamed.h"
#include "services/uDeleteEntry.h"
#include "services/uMainLists.h"
#include "services/uPaths.h"
#include "services/uSettingsIni.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

// Keeps the library as rows of a tree widget, and the rows themselves hold the entries: the
// constructor fills them from the file, adding, editing and deleting change them in memory, and
// closing the window writes them back. The button, menu and key handlers find their entry through
// SelectedItem. listViewSelectItem brings buttons, menu and source view in line with the selected
// row, so it must also run after a change that leaves the selection as it was. Work outside the
// window goes through the callbacks in FHost, which may be unset. The pointer below turns null by
// itself when the window is deleted.
QPointer<TformCodeLib> formCodeLib;

namespace {

// The constructor restores the geometry from this section and the destructor stores it there, so
// both must use the same name.
constexpr QLatin1StringView kSection{"CodeLib"};

} // namespace

TCodeLibItem::TCodeLibItem(const TCodeLibEntry &entry) { SetEntry(entry); }

// Takes over the found mark along with the texts, so an edited row stays marked until the next
// search decides anew.
void TCodeLibItem::SetEntry(const TCodeLibEntry &entry) {
  FEntry = entry;
  setText(0, entry.Description);
  setText(1, entry.Category);
  SetFound(entry.Found);
}

// Keeps the mark in the entry as well as in the drawing, because SetEntry redraws from the entry.
void TCodeLibItem::SetFound(bool found) {
  FEntry.Found = found;
  for (int column = 0; column < 2; ++column) {
    QFont font = this->font(column);
    font.setUnderline(found);
    setFont(column, font);
    // An empty value removes the colour of an earlier search, and the row falls back to the view's
    // own text colour.
    setData(column, Qt::ForegroundRole, found ? QVariant(QColor(Qt::red)) : QVariant());
  }
}

TformCodeLib::TformCodeLib(const TCodeLibHost &host, QWidget *parent)
    : QDialog(parent, Qt::Window | Qt::WindowStaysOnTopHint), FHost(host) {
  setObjectName(QStringLiteral("formCodeLib"));
  // Closing deletes the window, which runs the destructor and clears formCodeLib.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Code-Library"));
  const auto button = [this](QWidget *owner, const char *name, const QString &caption) {
    auto *b = Named<QPushButton>(owner, name);
    b->setText(caption);
    // Push buttons in a dialog are auto-default otherwise, and Enter in the list could then click
    // one of them.
    b->setAutoDefault(false);
    return b;
  };
  listView = Named<QTreeWidget>(this, "listView");
  listView->setColumnCount(2);
  listView->setRootIsDecorated(false);
  listView->setSelectionMode(QAbstractItemView::SingleSelection);
  // A tree widget's header does not react to clicks by default, and sorting depends on its
  // sectionClicked signal.
  listView->header()->setSectionsClickable(true);
  listView->setContextMenuPolicy(Qt::CustomContextMenu);
  buttonAdd = button(this, "buttonAdd", QStringLiteral("&Hinzufügen"));
  buttonDelete = button(this, "buttonDelete", QStringLiteral("&Löschen"));
  buttonSearch = button(this, "buttonSearch", QStringLiteral("&Suchen"));
  groupBoxSource = Named<QGroupBox>(this, "groupBoxSource");
  groupBoxSource->setTitle(QStringLiteral("Quelltext"));
  srcEditEntry = Named<TSrcEdit>(groupBoxSource, "srcEditEntry");
  // The code is only shown here; it changes through EditEntry, which works on the row's entry.
  srcEditEntry->SetReadOnly(true);
  buttonInsert = button(groupBoxSource, "buttonInsert", QStringLiteral("&Einfügen"));
  buttonCode = button(groupBoxSource, "buttonCode", QStringLiteral("&Als Code"));
  buttonClipboard = button(groupBoxSource, "buttonClipboard", QStringLiteral("&Zwischenabl."));

  auto *listButtons = new QVBoxLayout;
  for (QPushButton *b : {buttonAdd, buttonDelete, buttonSearch})
    listButtons->addWidget(b);
  listButtons->addStretch();
  auto *listRow = new QHBoxLayout;
  listRow->addWidget(listView, 1);
  listRow->addLayout(listButtons);
  auto *sourceButtons = new QVBoxLayout;
  for (QPushButton *b : {buttonInsert, buttonCode, buttonClipboard})
    sourceButtons->addWidget(b);
  sourceButtons->addStretch();
  auto *sourceRow = new QHBoxLayout(groupBoxSource);
  sourceRow->addWidget(srcEditEntry, 1);
  sourceRow->addLayout(sourceButtons);
  auto *layout = new QVBoxLayout(this);
  layout->addLayout(listRow, 1);
  layout->addWidget(groupBoxSource, 1);

  popupCodeLib = Named<QMenu>(this, "popupCodeLib");
  // Menu items share the handlers of the buttons and of the double click, so both ways behave
  // alike.
  const auto item = [this](const char *name, const QString &caption, void (TformCodeLib::*handler)()) {
    QAction *action = popupCodeLib->addAction(caption);
    action->setObjectName(QLatin1String(name));
    connect(action, &QAction::triggered, this, handler);
    return action;
  };
  popupAdd = item("popupAdd", QStringLiteral("Hinzufügen"), &TformCodeLib::DoAdd);
  popupEdit = item("popupEdit", QStringLiteral("Bearbeiten"), &TformCodeLib::listViewDblClick);
  popupDelete = item("popupDelete", QStringLiteral("Löschen"), &TformCodeLib::DoDelete);
  popupCode = item("popupCode", QStringLiteral("Als Code"), &TformCodeLib::buttonCodeClick);
  // The popup item copies as the button does.
  popupClipboard = item("popupClipboard", QStringLiteral("Zwischenablage"), &TformCodeLib::buttonClipboardClick);
  popupInsert = item("popupInsert", QStringLiteral("Einfügen"), &TformCodeLib::buttonInsertClick);

  // Must exist before the header labels below, and before Warn and the search ask it for their
  // texts.
  multiLanguage = new ThvMultiLanguage(this);
  multiLanguage->Loaded();
  listView->setHeaderLabels({multiLanguage->GetString(QStringLiteral("ListView_Description"), QStringLiteral("Beschreibung")),
                             multiLanguage->GetString(QStringLiteral("ListView_Category"), QStringLiteral("Kategorie"))});
  listView->setColumnWidth(0, 260);
  for (const TCodeLibEntry &entry : LoadCodeLib(CodeLibFileName()))
    listView->addTopLevelItem(new TCodeLibItem(entry));
  if (SettingsIni)
    RestoreWindowGeometry(*SettingsIni, this, kSection, 475, 525, host.MainWindow);

  // Connected after the rows are in. Filling the list selects nothing, so the call at the end of
  // the constructor sets the first state of buttons, menu and source view.
  connect(listView, &QTreeWidget::itemSelectionChanged, this, &TformCodeLib::listViewSelectItem);
  connect(listView, &QTreeWidget::itemDoubleClicked, this, &TformCodeLib::listViewDblClick);
  connect(listView->header(), &QHeaderView::sectionClicked, this, &TformCodeLib::listViewColumnClick);
  // The position arrives in the coordinates of the viewport, not of the list with its header, so
  // the viewport has to map it.
  connect(listView, &QWidget::customContextMenuRequested, this,
          [this](const QPoint &at) { popupCodeLib->popup(listView->viewport()->mapToGlobal(at)); });
  // Watches the list alone, so Insert and Delete keep their usual meaning in the source view.
  listView->installEventFilter(this);
  connect(buttonAdd, &QPushButton::clicked, this, &TformCodeLib::DoAdd);
  connect(buttonDelete, &QPushButton::clicked, this, &TformCodeLib::DoDelete);
  connect(buttonSearch, &QPushButton::clicked, this, &TformCodeLib::buttonSearchClick);
  connect(buttonInsert, &QPushButton::clicked, this, &TformCodeLib::buttonInsertClick);
  connect(buttonCode, &QPushButton::clicked, this, &TformCodeLib::buttonCodeClick);
  connect(buttonClipboard, &QPushButton::clicked, this, &TformCodeLib::buttonClipboardClick);
  listViewSelectItem();
}

TformCodeLib::~TformCodeLib() {
  if (SettingsIni)
    StoreWindowGeometry(*SettingsIni, this, kSection);
}

// Collects the entries in the order shown, so a sort by column also decides the order in which
// SaveEntries hands them on. The cast holds because only TCodeLibItem rows are ever put into the
// list.
QList<TCodeLibEntry> TformCodeLib::Entries() const {
  QList<TCodeLibEntry> entries;
  for (int row = 0; row < listView->topLevelItemCount(); ++row)
    entries << static_cast<const TCodeLibItem *>(listView->topLevelItem(row))->Entry();
  return entries;
}

// The list allows a single selection, so the first selected row is the only one; null when there
// is none.
TCodeLibItem *TformCodeLib::SelectedItem() const {
  const QList<QTreeWidgetItem *> selected = listView->selectedItems();
  return selected.isEmpty() ? nullptr : static_cast<TCodeLibItem *>(selected.first());
}

// An empty list without a file counts as saved and creates none. An empty list with an existing
// file is still written, or the deleted entries would be back at the next start.
bool TformCodeLib::SaveEntries(QString *error) {
  const QString fileName = CodeLibFileName();
  if (listView->topLevelItemCount() == 0 && !QFileInfo::exists(fileName))
    return true;
  return SaveCodeLib(fileName, Entries(), error);
}

// The inherited version would only hide the dialog and skip closeEvent, where the rows are saved.
void TformCodeLib::reject() { close(); }

void TformCodeLib::closeEvent(QCloseEvent *event) {
  // The rows are the only copy of the library: a failed write keeps the window open.
  if (!SaveEntries()) {
    Warn(QStringLiteral("CodeLibNotSaved"),
         QStringLiteral("Die Code-Library konnte nicht in %s gespeichert werden.$line_break$Das Fenster bleibt "
                        "geöffnet, damit die Einträge nicht verloren gehen."),
         QDir::toNativeSeparators(CodeLibFileName()));
    // An ignored close event also prevents the deletion on close, so the rows survive and closing
    // can be tried again.
    event->ignore();
    return;
  }
  event->accept();
}

// Both keys are consumed even when their handler does nothing, for example Delete without a
// selected row.
bool TformCodeLib::eventFilter(QObject *watched, QEvent *event) {
  if (watched == listView && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key == Qt::Key_Insert) {
      DoAdd();
      return true;
    }
    if (key == Qt::Key_Delete) {
      DoDelete();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// The subject goes in after the language lookup, so a translated text has to keep its "%s". Texts
// without one leave the subject empty.
void TformCodeLib::Warn(const QString &key, const QString &text, const QString &subject) {
  ShowMessageBox(this, multiLanguage->GetString(key, text).replace(QStringLiteral("%s"), subject),
                 multiLanguage->GetString(QStringLiteral("TitleWarning"), QStringLiteral("Warnung")),
                 MB_OK | MB_ICONWARNING);
}

// Offers the categories of the current rows for choice. The entry is changed only after OK, and
// its found mark is left alone.
bool TformCodeLib::EditEntry(TCodeLibEntry &entry) {
  TformCodeLibEdit dialog(this, CodeLibCategories(Entries()));
  dialog.SetValues(entry.Description, entry.Category, entry.Code);
  if (ExecModal(&dialog) != mrOk)
    return false;
  entry.Description = dialog.Description();
  entry.Category = dialog.Category();
  entry.Code = dialog.Code();
  return true;
}

// The new row goes to the end whatever the sort order, and stays unselected.
void TformCodeLib::DoAdd() {
  TCodeLibEntry entry;
  if (EditEntry(entry))
    listView->addTopLevelItem(new TCodeLibItem(entry));
}

void TformCodeLib::listViewDblClick() {
  TCodeLibItem *item = SelectedItem();
  if (!item)
    return;
  // The dialog works on a copy, so a cancelled edit leaves the row as it was.
  TCodeLibEntry entry = item->Entry();
  if (!EditEntry(entry))
    return;
  item->SetEntry(entry);
  // The selection has not changed and sends no signal, so without this call the source view would
  // keep the old code.
  listViewSelectItem();
}

void TformCodeLib::DoDelete() {
  TCodeLibItem *item = SelectedItem();
  // The question comes up only when a row is selected.
  if (!item || !AskDeleteEntry())
    return;
  // Deleting the item also takes it out of the list. The first remaining row is then selected;
  // with none left, the refresh below disables the buttons and empties the source view.
  delete item;
  if (listView->topLevelItemCount() > 0)
    listView->setCurrentItem(listView->topLevelItem(0));
  listViewSelectItem();
}

// Marks the rows that match and reports their number. A cancelled or empty input returns before
// the loop, so the marks of the previous search stay.
void TformCodeLib::buttonSearchClick() {
  QString text;
  if (!AskInput(this, multiLanguage->GetString(QStringLiteral("Search"), QStringLiteral("Code-Library durchsuchen")),
                multiLanguage->GetString(QStringLiteral("SearchTitle"), QStringLiteral("Suchen nach:")), text))
    return;
  if (text.isEmpty()) {
    Warn(QStringLiteral("EmptySearch"), QStringLiteral("Der Suchstring ist leer"));
    return;
  }
  int found = 0;
  for (int row = 0; row < listView->topLevelItemCount(); ++row) {
    auto *item = static_cast<TCodeLibItem *>(listView->topLevelItem(row));
    const bool match = CodeLibEntryMatches(item->Entry(), text);
    // Set for rows without a match too, which clears their earlier marks. With three rows of which
    // the first and third match, the second loses its mark and found ends at 2.
    item->SetFound(match);
    found += match ? 1 : 0;
  }
  const QString message =
      found > 0 ? multiLanguage
                      ->GetString(QStringLiteral("Founded"),
                                  QStringLiteral("'%s' wurde %d mal gefunden!$line_break$Die entsprechenden Einträge "
                                                 "wurden farbig markiert."))
                      .replace(QStringLiteral("%d"), QString::number(found))
                : multiLanguage->GetString(QStringLiteral("NotFounded"), QStringLiteral("'%s' wurde nicht gefunden!"));
  // The count goes in first, so a "%d" in the search text stays as typed.
  ShowMessageBox(this, QString(message).replace(QStringLiteral("%s"), text),
                 multiLanguage->GetString(QStringLiteral("TitleInformation"), QStringLiteral("Information")),
                 MB_OK | MB_ICONINFORMATION);
}

void TformCodeLib::buttonInsertClick() {
  // Calling an unset std::function throws, so the callback is tested together with the selection.
  if (const TCodeLibItem *item = SelectedItem(); item && FHost.InsertText)
    FHost.InsertText(item->Entry().Code);
}

void TformCodeLib::buttonClipboardClick() {
  if (const TCodeLibItem *item = SelectedItem())
    QApplication::clipboard()->setText(item->Entry().Code);
}

void TformCodeLib::buttonCodeClick() {
  const TCodeLibItem *item = SelectedItem();
  if (!item)
    return;
  // A host without this callback is treated like one with an empty snippet tree.
  const QStringList categories = FHost.SnippetCategories ? FHost.SnippetCategories() : QStringList();
  if (categories.isEmpty()) {
    // There is no category to choose, so the command is switched off until listViewSelectItem next
    // runs with a row selected.
    buttonCode->setEnabled(false);
    popupCode->setEnabled(false);
    return;
  }
  // A copy, so the steps after the modal dialog do not depend on the row still being there.
  const TCodeLibEntry entry = item->Entry();
  // A snippet line starting with "~" would read back as a category.
  if (!IsStorableSnippetDescription(entry.Description)) {
    Warn(QStringLiteral("DescriptionNotSnippet"),
         QStringLiteral("Eine Beschreibung, die mit \"~\" beginnt, kann nicht als Code gespeichert werden."));
    return;
  }
  TformCodeLibCode dialog(this, categories);
  if (ExecModal(&dialog) != mrOk)
    return;
  // A negative result means no line was added, so there is nothing to announce or to write.
  if (AddSnippetToCategory(CodeSnippets, dialog.Category(), entry.Description, entry.Code) < 0)
    return;
  // Told before the file is written: the snippet is in the list even when writing fails, and the
  // views must show it either way.
  if (FHost.SnippetsChanged)
    FHost.SnippetsChanged();
  // Written at once: nothing else writes the snippet list before the program ends.
  if (!WriteCodeSnippetsFile(CodeSnippets))
    Warn(QStringLiteral("CodeNotSaved"),
         QStringLiteral("Der Code wurde übernommen, aber %s konnte nicht gespeichert werden."),
         QDir::toNativeSeparators(UserDataPath(QStringLiteral("data/code.dat"))));
}

// Runs on selection signals and directly after edits, deletions and sorts. Without a row it
// disables everything that needs one and loads an empty text.
void TformCodeLib::listViewSelectItem() {
  const TCodeLibItem *item = SelectedItem();
  const bool selected = item != nullptr;
  for (QPushButton *b : {buttonDelete, buttonInsert, buttonClipboard, buttonCode})
    b->setEnabled(selected);
  for (QAction *a : {popupEdit, popupDelete, popupCode, popupClipboard, popupInsert})
    a->setEnabled(selected);
  srcEditEntry->Lines()->LoadFromText(selected ? item->Entry().Code : QString());
}

// Takes all rows out, sorts them and puts them back. The direction belongs to the window and not
// to a column: a first click on column 0 sorts descending, and a following click on column 1
// ascending.
void TformCodeLib::listViewColumnClick(int column) {
  FSortColumn = column;
  // Every click turns the order round; the first sorts descending.
  FSortDescending = !FSortDescending;
  // Remembered now, because a row loses its selection when it is taken out.
  QTreeWidgetItem *selected = SelectedItem();
  QList<QTreeWidgetItem *> rows;
  // The list gives up ownership of the rows here, so each must go back in below. Taking from the
  // front keeps their present order.
  while (listView->topLevelItemCount() > 0)
    rows << listView->takeTopLevelItem(0);
  // The direction swaps the comparison instead of reversing the result, so rows that compare equal
  // keep their order both ways. The comparison must stay strict, as std::stable_sort requires.
  std::stable_sort(rows.begin(), rows.end(), [this](const QTreeWidgetItem *a, const QTreeWidgetItem *b) {
    const int order = CompareCodeLibEntries(static_cast<const TCodeLibItem *>(a)->Entry(),
                                            static_cast<const TCodeLibItem *>(b)->Entry(), FSortColumn);
    return FSortDescending ? order > 0 : order < 0;
  });
  listView->addTopLevelItems(rows);
  if (selected)
    listView->setCurrentItem(selected);
  listViewSelectItem();
}
