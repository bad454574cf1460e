// TformTodo: the open project's to-do list: rows, counters, sorting, editing, filter and search.
#include "workspace/uTodo.h"

#include "platform/text/LineRecord.h"
#include "platform/text/ProgramFiles.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "services/hvMultiLanguage.h"
#include "services/uDeleteEntry.h"
#include "services/TextHelpers.h"
#include "services/uSettingsIni.h"
#include "services/uSettingsTable.h"
#include "workspace/uTodoEdit.h"

#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

// Loads the to-do list from the project's side file into tree rows, lets the user edit, mark and
// sort them, and writes them back when the window is destroyed. The rows are the only store: the
// item's Entry holds part of an entry, the columns and the check box the rest, and RowOf joins
// them for counting, sorting, saving and editing. New and edited rows go through AddRow or
// ShowRow, then UpdateCounters and SortList. FFilling makes the itemChanged handler ignore writes
// by code. Filter and search share the row marking, so each clears the other's marks.
TformTodo *formTodo = nullptr;

namespace {

constexpr QLatin1StringView kSection{"Todo"};

// Keeps the first spelling met and the order of the rest: "Anna", "anna", "Ben" gives "Anna",
// "Ben".
QStringList DistinctIgnoringCase(const QStringList &values) {
  QStringList distinct;
  for (const QString &value : values)
    if (!distinct.contains(value, Qt::CaseInsensitive))
      distinct << value;
  return distinct;
}

void SortVersions(QStringList &versions) {
  std::stable_sort(versions.begin(), versions.end(),
                   [](const QString &a, const QString &b) { return CompareVersions(a, b) < 0; });
}

}  // namespace

// The order of the steps counts: widgets come before the texts set on them, and multiLanguage and
// the labels before LoadEntries, whose UpdateCounters uses both.
TformTodo::TformTodo(TProjectToolHost host, QWidget *parent) : QWidget(parent, Qt::Tool), FHost(std::move(host)) {
  setObjectName(QStringLiteral("TformTodo"));
  setWindowTitle(QStringLiteral("Todo-Liste"));
  // Closing the window deletes it, which runs the destructor and with it the saving of entries and
  // geometry.
  setAttribute(Qt::WA_DeleteOnClose);
  setMinimumSize(300, 300);
  setProperty("HelpKeyword", QStringLiteral("project_todo_list"));
  if (FHost.MainWindow)
    setWindowIcon(FHost.MainWindow->windowIcon());
  auto *layout = new QVBoxLayout(this);

  groupBoxTodo = new QGroupBox(this);
  groupBoxTodo->setObjectName(QStringLiteral("groupBoxTodo"));
  auto *listLayout = new QVBoxLayout(groupBoxTodo);
  listView = new QTreeWidget(groupBoxTodo);
  listView->setObjectName(QStringLiteral("listView"));
  listView->setRootIsDecorated(false);
  listView->setUniformRowHeights(true);
  listView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  listView->setSelectionBehavior(QAbstractItemView::SelectRows);
  listView->setSelectionMode(QAbstractItemView::SingleSelection);
  listView->setContextMenuPolicy(Qt::CustomContextMenu);
  listView->setHeaderLabels({QStringLiteral("Beschreibung"), QStringLiteral("Benutzer"), QStringLiteral("Kategorie"),
                             QStringLiteral("Version"), QStringLiteral("Priorität")});
  listView->header()->setStretchLastSection(false);
  listView->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  listView->header()->setSectionsClickable(true);
  // Column 0 stretches over what the other four leave, so its width here is a filler and the loop
  // starts at 1.
  const int widths[] = {0, 80, 80, 65, 60};
  for (int column = 1; column < 5; ++column)
    listView->setColumnWidth(column, widths[column]);
  listView->headerItem()->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
  listView->headerItem()->setTextAlignment(4, Qt::AlignRight | Qt::AlignVCenter);
  // The list has the focus while the user works in it, so its key presses are caught by
  // eventFilter of this window.
  listView->installEventFilter(this);
  listLayout->addWidget(listView);
  auto *counts = new QGridLayout;
  // Takes the member pointer by reference, so each call both creates the label and fills the
  // member.
  const auto label = [this](QLabel *&target, const char *name, QWidget *parent) {
    target = new QLabel(parent);
    target->setObjectName(QLatin1String(name));
  };
  label(labelChecked, "labelChecked", groupBoxTodo);
  label(labelUnchecked, "labelUnchecked", groupBoxTodo);
  label(labelFilterA, "labelFilterA", groupBoxTodo);
  label(labelFilterB, "labelFilterB", groupBoxTodo);
  counts->addWidget(labelChecked, 0, 0);
  counts->addWidget(labelUnchecked, 1, 0);
  counts->addWidget(labelFilterA, 0, 1);
  counts->addWidget(labelFilterB, 1, 1);
  listLayout->addLayout(counts);
  layout->addWidget(groupBoxTodo, 1);

  groupBoxEntry = new QGroupBox(QStringLiteral("Todo-Eintrag"), this);
  groupBoxEntry->setObjectName(QStringLiteral("groupBoxEntry"));
  auto *details = new QGridLayout(groupBoxEntry);
  // This table and detailNames run in parallel: index i is the same pair of labels in both and
  // also its grid row. A further detail needs a line in each and a higher loop limit.
  const std::pair<QLabel **, QLabel **> detailLabels[] = {
      {&labelDescription, &labelDescriptionValue}, {&labelUser, &labelUserValue},
      {&labelCategory, &labelCategoryValue},       {&labelVersion, &labelVersionValue},
      {&labelPriority, &labelPriorityValue},       {&labelStatus, &labelStatusValue}};
  const char *const detailNames[][2] = {{"labelDescription", "labelDescriptionValue"},
                                        {"labelUser", "labelUserValue"},
                                        {"labelCategory", "labelCategoryValue"},
                                        {"labelVersion", "labelVersionValue"},
                                        {"labelPriority", "labelPriorityValue"},
                                        {"labelStatus", "labelStatusValue"}};
  for (int i = 0; i < 6; ++i) {
    label(*detailLabels[i].first, detailNames[i][0], groupBoxEntry);
    label(*detailLabels[i].second, detailNames[i][1], groupBoxEntry);
    details->addWidget(*detailLabels[i].first, i, 0);
    details->addWidget(*detailLabels[i].second, i, 1);
  }
  details->setColumnStretch(1, 1);
  layout->addWidget(groupBoxEntry);

  auto *buttons = new QHBoxLayout;
  const auto button = [this, buttons](QPushButton *&target, const char *name, const QString &caption) {
    target = new QPushButton(caption, this);
    target->setObjectName(QLatin1String(name));
    buttons->addWidget(target);
  };
  button(buttonDelete, "buttonDelete", QStringLiteral("&Löschen"));
  button(buttonAdd, "buttonAdd", QStringLiteral("&Hinzufügen"));
  button(buttonSearch, "buttonSearch", QStringLiteral("&Suchen"));
  buttons->addStretch();
  layout->addLayout(buttons);
  CreateMenus();

  multiLanguage = new ThvMultiLanguage(this);
  multiLanguage->setObjectName(QStringLiteral("multiLanguage"));
  multiLanguage->Loaded();
  // The column headers and the labels of the detail box take their words from this one list, so
  // both show the same caption; the labels add a colon.
  const QStringList captions = ColumnCaptions();
  listView->setHeaderLabels(QStringList(captions));
  // The order must be that of ColumnCaptions, as the two are matched by index.
  QLabel *captionLabels[] = {labelDescription, labelUser, labelCategory, labelVersion, labelPriority};
  for (int i = 0; i < 5; ++i)
    captionLabels[i]->setText(captions[i] + u':');
  labelStatus->setText(Text(QStringLiteral("ListView_Status"), QStringLiteral("Status")) + u':');
  // More than a caption: EditRow compares the chosen type with this text to tell that an entry has
  // no changelog part, so FillEditor must offer the same string.
  NotInChangelogText = Text(QStringLiteral("NotInChangelog"), QStringLiteral("[&] Nicht in Changelog aufnehmen"));
  TypeAddedText = Text(QStringLiteral("TypeAdded"), QStringLiteral("[+] Hinzufügt"));
  TypeRemovedText = Text(QStringLiteral("TypeRemoved"), QStringLiteral("[-] Entfernt"));
  TypeChangedText = Text(QStringLiteral("TypeChanged"), QStringLiteral("[*] Geändert"));
  // SortColumn must name one of the five columns, so a stored 9 becomes 4 and a negative number 0.
  // The rows keep the order of the side file until the first SortList.
  SortColumn = std::clamp(ReadSettingInt(CurrentSettings(), kSection, QStringLiteral("ColumnToSort")), 0, 4);

  connect(buttonAdd, &QPushButton::clicked, this, &TformTodo::DoAdd);
  connect(buttonDelete, &QPushButton::clicked, this, &TformTodo::DoDelete);
  connect(buttonSearch, &QPushButton::clicked, this, &TformTodo::buttonSearchClick);
  connect(listView, &QTreeWidget::itemSelectionChanged, this, &TformTodo::SelectionChanged);
  connect(listView, &QTreeWidget::itemDoubleClicked, this, &TformTodo::listViewDblClick);
  connect(listView->header(), &QHeaderView::sectionClicked, this, &TformTodo::ColumnClick);
  connect(listView, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item, int column) {
    // Rows are not editable in place, so a change by the user is a click on the check box in
    // column 0. Changes made by code are skipped through FFilling.
    if (FFilling || column != 0)
      return;
    UpdateRowLook(static_cast<TTodoItem *>(item));
    // The detail box shows the status of the selected row, so it is refreshed only when that row
    // was ticked.
    if (item == SelectedRow())
      SelectionChanged();
    UpdateCounters();
  });
  // The position is relative to the viewport, which lies below the header, so the viewport has to
  // map it to the screen.
  connect(listView, &QWidget::customContextMenuRequested, this,
          [this](const QPoint &pos) { popupTodo->popup(listView->viewport()->mapToGlobal(pos)); });

  LoadEntries();
  // Nothing is selected yet, so this empties the detail box and disables the delete button. It
  // also sets the counters, which LoadEntries leaves alone when there is no readable side file.
  SelectionChanged();
  RestoreToolWindow(this, kSection, 575, 475, FHost.MainWindow);
}

TformTodo::~TformTodo() {
  // Must happen in this body: the list is a child widget and is destroyed only afterwards, by the
  // base class.
  SaveEntries();
  if (SettingsIni) {
    StoreWindowGeometry(*SettingsIni, this, kSection);
    WriteSettingInt(*SettingsIni, kSection, QStringLiteral("ColumnToSort"), SortColumn);
  }
  // The pointer is cleared only if it still names this window, so another window that has taken
  // its place stays registered.
  if (formTodo == this)
    formTodo = nullptr;
}

QString TformTodo::Text(const QString &key, const QString &defaultText) const {
  return multiLanguage->GetString(key, defaultText);
}

// The index in the list is the column number, which the header, the detail labels and the exported
// texts rely on.
QStringList TformTodo::ColumnCaptions() const {
  return {Text(QStringLiteral("ListView_Description"), QStringLiteral("Beschreibung")),
          Text(QStringLiteral("ListView_User"), QStringLiteral("Benutzer")),
          Text(QStringLiteral("ListView_Category"), QStringLiteral("Kategorie")),
          Text(QStringLiteral("ListView_Version"), QStringLiteral("Version")),
          Text(QStringLiteral("ListView_Priority"), QStringLiteral("Priorität"))};
}

void TformTodo::CreateMenus() {
  popupTodo = new QMenu(this);
  popupTodo->setObjectName(QStringLiteral("popupTodo"));
  const auto item = [](QMenu *menu, const char *name, const QString &caption) {
    QAction *action = menu->addAction(caption);
    action->setObjectName(QLatin1String(name));
    return action;
  };
  const auto subMenu = [](QMenu *menu, const char *name, const QString &caption) {
    QMenu *sub = menu->addMenu(caption);
    sub->setObjectName(QLatin1String(name));
    return sub;
  };
  popupTodoAdd = item(popupTodo, "popupTodoAdd", QStringLiteral("Hinzufügen"));
  popupTodoDuplicate = item(popupTodo, "popupTodoDuplicate", QStringLiteral("Duplizieren"));
  popupTodoEdit = item(popupTodo, "popupTodoEdit", QStringLiteral("Bearbeiten"));
  popupTodoDelete = item(popupTodo, "popupTodoDelete", QStringLiteral("Löschen"));
  popupTodo->addSeparator();
  popupTodoFilter = subMenu(popupTodo, "popupTodoFilter", QStringLiteral("Filterung"));
  popupTodoFilterNone = item(popupTodoFilter, "popupTodoFilterNone", QStringLiteral("Kein Filter"));
  popupTodoFilter->addSeparator();
  popupTodoFilterUser = subMenu(popupTodoFilter, "popupTodoFilterUser", QStringLiteral("Benutzer"));
  popupTodoFilterCategory = subMenu(popupTodoFilter, "popupTodoFilterCategory", QStringLiteral("Kategorie"));
  popupTodoFilterVersion = subMenu(popupTodoFilter, "popupTodoFilterVersion", QStringLiteral("Version"));
  popupTodo->addSeparator();
  popupTodoChangelog = subMenu(popupTodo, "popupTodoChangelog", QStringLiteral("Changelog"));
  popupTodoChangelogCopy = item(popupTodoChangelog, "popupTodoChangelogCopy", QStringLiteral("Kopieren"));
  popupTodoChangelogCopy->setToolTip(QStringLiteral("Changelog in die Zwischenablage kopieren"));
  popupTodoChangelogExport = item(popupTodoChangelog, "popupTodoChangelogExport", QStringLiteral("Exportieren"));
  popupTodoChangelogExport->setToolTip(QStringLiteral("Changelog exportieren"));
  popupTodoChangelogPrint = item(popupTodoChangelog, "popupTodoChangelogPrint", QStringLiteral("Drucken"));
  popupTodoChangelogPrint->setToolTip(QStringLiteral("Changelog drucken"));
  popupTodoTodo = subMenu(popupTodo, "popupTodoTodo", QStringLiteral("Todo-Liste"));
  popupTodoTodo->setToolTip(QStringLiteral("Todo-Liste"));
  QMenu *copyMenu = subMenu(popupTodoTodo, "popupTodoTodoCopy", QStringLiteral("Kopieren als"));
  QMenu *exportMenu = subMenu(popupTodoTodo, "popupTodoTodoExport", QStringLiteral("Exportieren als"));
  // Serves both submenus: `kind` picks the format, and `tag` is 0 for the copy entries and 1 for
  // the export entries. The handler copies both values, so it does not depend on the captured
  // `item`, which ends with CreateMenus.
  const auto format = [this, &item](QMenu *menu, const char *name, const QString &caption, TListExportFormat kind,
                                    int tag) {
    QAction *action = item(menu, name, caption);
    action->setData(tag);
    connect(action, &QAction::triggered, this, [this, kind, tag] { popupTodoTodoCopy(kind, tag); });
    return action;
  };
  popupTodoTodoCopyText = format(copyMenu, "popupTodoTodoCopyText", QStringLiteral("Text"), TListExportFormat::Text, 0);
  popupTodoTodoCopyCSV = format(copyMenu, "popupTodoTodoCopyCSV", QStringLiteral("CSV"), TListExportFormat::Csv, 0);
  popupTodoTodoCopyHTML =
      format(copyMenu, "popupTodoTodoCopyHTML", QStringLiteral("HTML-Tabelle"), TListExportFormat::Html, 0);
  popupTodoTodoExportText =
      format(exportMenu, "popupTodoTodoExportText", QStringLiteral("Text"), TListExportFormat::Text, 1);
  popupTodoTodoExportCSV = format(exportMenu, "popupTodoTodoExportCSV", QStringLiteral("CSV"), TListExportFormat::Csv, 1);
  popupTodoTodoExportHTML =
      format(exportMenu, "popupTodoTodoExportHTML", QStringLiteral("HTML-Tabelle"), TListExportFormat::Html, 1);
  QMenu *printMenu = subMenu(popupTodoTodo, "popupTodoTodoPrint", QStringLiteral("Drucken"));
  const char *const printNames[] = {"popupTodoPrintNormal", "popupTodoPrintUser", "popupTodoPrintCategory",
                                    "popupTodoPrintVersion", "popupTodoPrintPriority"};
  const QString printCaptions[] = {QStringLiteral("Normal"), QStringLiteral("Gruppiert nach Benutzer"),
                                   QStringLiteral("Gruppiert nach Kategorie"), QStringLiteral("Gruppiert nach Version"),
                                   QStringLiteral("Gruppiert nach Priorität")};
  // The tag is the index of the entry: 0 prints the plain list, and 1 to 4 match the columns for
  // user, category, version and priority.
  for (int tag = 0; tag < 5; ++tag) {
    popupTodoPrint[tag] = item(printMenu, printNames[tag], printCaptions[tag]);
    popupTodoPrint[tag]->setData(tag);
    connect(popupTodoPrint[tag], &QAction::triggered, this, [this, tag] { popupTodoPrintClick(tag); });
  }

  connect(popupTodoAdd, &QAction::triggered, this, &TformTodo::DoAdd);
  connect(popupTodoDuplicate, &QAction::triggered, this, &TformTodo::DoDuplicate);
  connect(popupTodoEdit, &QAction::triggered, this, &TformTodo::listViewDblClick);
  connect(popupTodoDelete, &QAction::triggered, this, &TformTodo::DoDelete);
  // Kind -1 stands for no filter; 0, 1 and 2 are user, category and version, one less than their
  // column.
  connect(popupTodoFilterNone, &QAction::triggered, this, [this] { SetFilter(-1, QString()); });
  QMenu *filterMenus[] = {popupTodoFilterUser, popupTodoFilterCategory, popupTodoFilterVersion};
  for (int kind = 0; kind < 3; ++kind) {
    QMenu *menu = filterMenus[kind];
    // The submenu is refilled each time it opens, so it offers the values of the present rows and
    // nothing has to update it after an edit.
    connect(menu, &QMenu::aboutToShow, this, [this, menu, kind] {
      menu->clear();
      for (const QString &value : FilterValues(kind)) {
        // "&" would become an accelerator in the menu.
        QAction *action = menu->addAction(EscapeAmpersands(value, false));
        // Hands on the value itself, not the escaped caption, because SetFilter compares it with
        // the text of the rows.
        connect(action, &QAction::triggered, this, [this, kind, value] { SetFilter(kind, value); });
      }
    });
  }
  connect(popupTodoChangelogCopy, &QAction::triggered, this, &TformTodo::popupTodoChangelogCopyClick);
  connect(popupTodoChangelogExport, &QAction::triggered, this, &TformTodo::popupTodoChangelogExportClick);
  connect(popupTodoChangelogPrint, &QAction::triggered, this, &TformTodo::popupTodoChangelogPrintClick);
}

bool TformTodo::eventFilter(QObject *watched, QEvent *event) {
  if (watched == listView && event->type() == QEvent::KeyPress) {
    const auto *key = static_cast<QKeyEvent *>(event);
    // Only the bare key counts, so combinations such as Shift+Insert go on to the base class.
    // Returning true keeps the list from handling the key a second time.
    if (key->key() == Qt::Key_Insert && key->modifiers() == Qt::NoModifier) {
      DoAdd();
      return true;
    }
    if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier) {
      DoDelete();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TformTodo::LoadEntries() {
  QStringList lines;
  // Without a side file, or with one that cannot be read, the list stays empty and the window is
  // still usable.
  if (FHost.SideFile.isEmpty() || !ReadProgramLines(FHost.SideFile, lines))
    return;
  for (const QString &line : std::as_const(lines)) {
    TTodoRow row;
    // A line that is no entry is left out; the entries around it still come up.
    if (ParseTodoLine(line, row))
      AddRow(row);
  }
  UpdateCounters();
}

TTodoItem *TformTodo::AddRow(const TTodoRow &row) {
  auto *item = new TTodoItem;
  // The flags leave out editing, so texts change only through the dialog, while the check box
  // stays clickable.
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
  item->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
  item->setTextAlignment(4, Qt::AlignRight | Qt::AlignVCenter);
  // The item is filled before it joins the list, so it appears complete. Rows are added at the
  // end; callers that want them in order call SortList.
  ShowRow(item, row);
  FFilling = true;
  listView->addTopLevelItem(item);
  FFilling = false;
  return item;
}

void TformTodo::ShowRow(TTodoItem *item, const TTodoRow &row) {
  // The former value is kept and put back, because these guards nest: UpdateRowLook runs inside
  // this one, and resetting to false there would open the handler too early.
  const bool filling = FFilling;
  FFilling = true;
  item->Entry = row.Entry;
  // Column 0 is for display only. RowOf takes the description from Entry, so Entry has to be set
  // along with the texts.
  for (int column = 0; column < 5; ++column)
    item->setText(column, row.Column(column));
  item->setToolTip(0, row.Caption());
  item->setCheckState(0, row.Done ? Qt::Checked : Qt::Unchecked);
  // Follows setCheckState, because the look is worked out from the item's check state.
  UpdateRowLook(item);
  FFilling = filling;
}

void TformTodo::UpdateRowLook(TTodoItem *item) {
  const bool filling = FFilling;
  FFilling = true;
  const bool done = item->checkState(0) == Qt::Checked;
  // One look serves both kinds of mark; SetFilter and buttonSearchClick see to it that only one
  // kind is set at a time.
  const bool marked = item->Entry.FilterMatch || item->Entry.SearchMatch;
  QFont font = listView->font();
  font.setStrikeOut(done);
  font.setUnderline(marked);
  // A mark outranks the done state: a finished row that matches is red and underlined but still
  // struck out, and without the mark it is grey. An empty brush restores the normal text colour.
  const QBrush brush = marked ? QBrush(Qt::red) : (done ? QBrush(Qt::gray) : QBrush());
  for (int column = 0; column < 5; ++column) {
    item->setFont(column, font);
    item->setForeground(column, brush);
  }
  FFilling = filling;
}

// The cast holds because AddRow is what creates the rows, always as TTodoItem. An index out of
// range gives null.
TTodoItem *TformTodo::Row(int index) const { return static_cast<TTodoItem *>(listView->topLevelItem(index)); }

TTodoItem *TformTodo::SelectedRow() const {
  // The list allows a single selection, so the first item is the only one.
  const QList<QTreeWidgetItem *> selected = listView->selectedItems();
  return selected.isEmpty() ? nullptr : static_cast<TTodoItem *>(selected.first());
}

TTodoRow TformTodo::RowOf(const QTreeWidgetItem *item) const {
  TTodoRow row;
  // The description, changelog part and marks come from Entry, the other fields from columns 1 to
  // 4 and the check box. This is the reverse of ShowRow, so a new field has to be added to both.
  row.Entry = static_cast<const TTodoItem *>(item)->Entry;
  row.User = item->text(1);
  row.Category = item->text(2);
  row.Version = item->text(3);
  row.Priority = item->text(4);
  row.Done = item->checkState(0) == Qt::Checked;
  return row;
}

QList<TTodoRow> TformTodo::Rows() const {
  QList<TTodoRow> rows;
  for (int i = 0; i < listView->topLevelItemCount(); ++i)
    rows << RowOf(listView->topLevelItem(i));
  return rows;
}

bool TformTodo::SaveEntries() {
  // A side file that no longer exists is not created again, and this counts as success, so closing
  // the window after its removal neither writes nor warns.
  if (FHost.SideFile.isEmpty() || !QFileInfo::exists(FHost.SideFile))
    return true;
  QStringList lines;
  for (const TTodoRow &row : Rows())
    lines << TodoLine(row);
  if (WriteProgramLines(FHost.SideFile, lines))
    return true;
  WarnSideFileSaving(this, *multiLanguage);
  return false;
}

TTodoTexts TformTodo::Texts() const {
  TTodoTexts texts;
  texts.ColumnCaptions = ColumnCaptions();
  // The field's own initial text is passed as the default, so the standard wording stays in
  // TTodoTexts and is not repeated here.
  texts.HeaderGroup = Text(QStringLiteral("HeaderGroup"), texts.HeaderGroup);
  texts.Checked = Text(QStringLiteral("Checked"), texts.Checked);
  texts.Unchecked = Text(QStringLiteral("Unchecked"), texts.Unchecked);
  texts.TextChecked = Text(QStringLiteral("TextChecked"), texts.TextChecked);
  texts.TextUnchecked = Text(QStringLiteral("TextUnchecked"), texts.TextUnchecked);
  // Taken from the labels as shown, so these texts already carry the colon.
  texts.StatusLabel = labelStatus->text();
  texts.UserLabel = labelUser->text();
  texts.CategoryLabel = labelCategory->text();
  texts.VersionLabel = labelVersion->text();
  texts.PriorityLabel = labelPriority->text();
  texts.DescriptionLabel = labelDescription->text();
  return texts;
}

void TformTodo::UpdateCounters() {
  const TTodoTexts texts = Texts();
  const QList<TTodoRow> rows = Rows();
  int done = 0, filtered = 0, filteredDone = 0;
  for (const TTodoRow &row : rows) {
    done += row.Done ? 1 : 0;
    // Column 0 is the description, so kind 0 for the user reads column 1. A negative kind skips
    // the comparison.
    if (FilterKind >= 0 && row.Column(FilterKind + 1) == FilterValue) {
      ++filtered;
      filteredDone += row.Done ? 1 : 0;
    }
  }
  const int total = int(rows.size());
  groupBoxTodo->setTitle(FormatTodoText(Text(QStringLiteral("Header"), QStringLiteral("Todo-Liste (%d Einträge)")),
                                        {QString::number(total)}));
  labelChecked->setText(CheckedText(texts, done, total));
  labelUnchecked->setText(UncheckedText(texts, total - done, total));
  // Without a filter the second line has nothing to count and is cleared, or it would keep the
  // numbers of the last filter.
  if (FilterKind < 0) {
    labelFilterA->setText(Text(QStringLiteral("NoFilter"), QStringLiteral("Keine Filterung")));
    labelFilterB->clear();
    return;
  }
  const QString names[][2] = {{QStringLiteral("FilterUser"), QStringLiteral("Filterung: Benutzer")},
                              {QStringLiteral("FilterCategory"), QStringLiteral("Filterung: Kategorie")},
                              {QStringLiteral("FilterVersion"), QStringLiteral("Filterung: Version")}};
  // The caption joins name and value, as in "Filterung: Benutzer: Anna", followed by the number of
  // matching rows.
  labelFilterA->setText(FormatTodoText(texts.HeaderGroup, {Text(names[FilterKind][0], names[FilterKind][1]) +
                                                               QStringLiteral(": ") + FilterValue,
                                                           QString::number(filtered)}));
  // Both parts are measured against the matching rows, not the whole list: with 5 matches of which
  // 2 are done, they get 2 of 5 and 3 of 5.
  labelFilterB->setText(CheckedText(texts, filteredDone, filtered) + QStringLiteral(" / ") +
                        UncheckedText(texts, filtered - filteredDone, filtered));
}

void TformTodo::SelectionChanged() {
  TTodoItem *item = SelectedRow();
  buttonDelete->setEnabled(item);
  // In column order, so that the loop below can use one index for the label and the item's text.
  QLabel *values[] = {labelDescriptionValue, labelUserValue, labelCategoryValue, labelVersionValue,
                      labelPriorityValue};
  if (!item) {
    for (QLabel *value : values)
      value->clear();
    labelStatusValue->clear();
    // Keeps the title and counters right when the selection goes away, and sets them for an empty
    // list.
    UpdateCounters();
    return;
  }
  for (int column = 0; column < 5; ++column)
    values[column]->setText(EscapeAmpersands(item->text(column), false));
  labelStatusValue->setText(item->checkState(0) == Qt::Checked
                                ? Text(QStringLiteral("TextChecked"), QStringLiteral("Erledigt"))
                                : Text(QStringLiteral("TextUnchecked"), QStringLiteral("Ausstehend")));
}

void TformTodo::SortList() {
  // Takes the rows out without deleting them, so pointers held by callers stay valid while the
  // order changes.
  QList<QTreeWidgetItem *> items = listView->invisibleRootItem()->takeChildren();
  const int column = SortColumn;
  const bool descending = SortDescending;
  std::stable_sort(items.begin(), items.end(), [this, column, descending](QTreeWidgetItem *a, QTreeWidgetItem *b) {
    return TodoRowLess(RowOf(a), RowOf(b), column, descending);
  });
  FFilling = true;
  listView->addTopLevelItems(items);
  FFilling = false;
  if (TTodoItem *selected = SelectedRow())
    listView->scrollToItem(selected);
}

void TformTodo::ColumnClick(int column) {
  SortColumn = column;
  // The direction turns with every click, also when another column is clicked.
  SortDescending = !SortDescending;
  SortList();
}

void TformTodo::SelectAndShow(TTodoItem *item) {
  listView->setCurrentItem(item);
  listView->scrollToItem(item);
  // Gives the list the focus, so that Insert and Delete work on the row right away.
  listView->setFocus();
}

QStringList TformTodo::FilterValues(int kind) const {
  QStringList values;
  for (const TTodoRow &row : Rows())
    values << row.Column(kind + 1);
  values = DistinctIgnoringCase(values);
  // Versions have an order of their own through CompareVersions; users and categories are sorted
  // in natural order, where "Team 2" comes before "Team 10".
  if (kind == 2)
    SortVersions(values);
  else
    std::stable_sort(values.begin(), values.end(),
                     [](const QString &a, const QString &b) { return NaturalCompare(a, b) < 0; });
  return values;
}

void TformTodo::FillEditor(TformTodoEdit &editor) const {
  const QList<TTodoRow> rows = Rows();
  // The three standard types are always offered, then those found in the rows, then the entry for
  // no changelog part. The test before each addition keeps a type that is already listed from
  // appearing twice.
  QStringList types{TypeAddedText, TypeRemovedText, TypeChangedText};
  for (const QString &type : UsedChangeTypes(rows))
    if (!types.contains(type))
      types << type;
  if (!types.contains(NotInChangelogText))
    types << NotInChangelogText;
  const auto sorted = [](QStringList values) {
    std::stable_sort(values.begin(), values.end(),
                     [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return values;
  };
  // Types, users and categories are sorted without regard to case, while versions below keep the
  // order of SortVersions.
  editor.comboBoxChangelog->addItems(sorted(types));
  QStringList users, categories, versions;
  for (const TTodoRow &row : rows) {
    users << row.User;
    categories << row.Category;
    versions << row.Version;
  }
  editor.comboBoxUser->addItems(sorted(DistinctIgnoringCase(users)));
  editor.comboBoxCategory->addItems(sorted(DistinctIgnoringCase(categories)));
  versions = DistinctIgnoringCase(versions);
  SortVersions(versions);
  editor.comboBoxVersion->addItems(versions);
}

void TformTodo::EditRow(TTodoItem *item) {
  // The dialog goes when the command ends, whichever way it ends.
  std::unique_ptr<TformTodoEdit> editor(new TformTodoEdit(this));
  FillEditor(*editor);
  // An existing row puts its values into the dialog; null means a new entry, which starts with
  // blank fields, no changelog part and priority 1.
  if (item) {
    const TTodoRow row = RowOf(item);
    editor->SetDescription(row.Entry.Description);
    TformTodoEdit::SetComboValue(editor->comboBoxUser, row.User);
    TformTodoEdit::SetComboValue(editor->comboBoxCategory, row.Category);
    TformTodoEdit::SetComboValue(editor->comboBoxVersion, row.Version);
    TformTodoEdit::SetComboValue(editor->comboBoxChangelog,
                                 IsRecordNil(row.Entry.ChangelogType) ? NotInChangelogText : row.Entry.ChangelogType);
    editor->editChangelog->setText(row.Entry.ChangelogText);
    // A text that is no number gives 0, and the spin box then moves it into its own range.
    editor->editPriority->setValue(row.Priority.toInt());
  } else {
    // The lists were just filled, and a combo box selects its first item on its own. Without this
    // reset a new entry would start with the first user, category and version.
    for (QComboBox *box : {editor->comboBoxUser, editor->comboBoxCategory, editor->comboBoxVersion}) {
      box->setCurrentIndex(-1);
      box->clearEditText();
    }
    TformTodoEdit::SetComboValue(editor->comboBoxChangelog, NotInChangelogText);
    editor->editPriority->setValue(1);
  }
  // Every text the fields hold can be stored: the side file escapes what would read back otherwise.
  if (ExecModal(editor.get()) != mrOk)
    return;
  // Starting from the row's present state carries over what the dialog does not show, namely the
  // done state and the marks.
  TTodoRow row = item ? RowOf(item) : TTodoRow();
  row.Entry.Description = editor->Description();
  const QString type = editor->comboBoxChangelog->currentText();
  // The reverse of the mapping used when filling the dialog: the displayed text turns back into
  // the stored marker, so the side file does not depend on the language.
  row.Entry.ChangelogType = type == NotInChangelogText ? kRecordNil : type;
  row.Entry.ChangelogText = editor->editChangelog->text();
  row.User = editor->comboBoxUser->currentText();
  row.Category = editor->comboBoxCategory->currentText();
  row.Version = editor->comboBoxVersion->currentText();
  row.Priority = QString::number(editor->editPriority->value());
  if (item) {
    ShowRow(item, row);
    // ShowRow blocks the itemChanged handler, so the detail box has to be refreshed by hand.
    SelectionChanged();
  } else {
    row.Done = false;
    // A new entry starts unmarked, even when its values would match the current filter.
    row.Entry.FilterMatch = row.Entry.SearchMatch = false;
    // From here on `item` names the new row, so both cases share the steps below.
    item = AddRow(row);
  }
  UpdateCounters();
  SortList();
  // Comes last, because SortList takes all rows out of the list and the selection is lost with
  // them.
  SelectAndShow(item);
}

void TformTodo::DoAdd() { EditRow(nullptr); }

void TformTodo::listViewDblClick() {
  // A double click and the menu entry both arrive here; with nothing selected neither opens the
  // dialog.
  if (TTodoItem *item = SelectedRow())
    EditRow(item);
}

void TformTodo::DoDuplicate() {
  TTodoItem *item = SelectedRow();
  if (!item)
    return;
  TTodoRow row = RowOf(item);
  // The copy starts as open work even if the original is done. The marks sit in Entry and are
  // copied along, so a duplicate of a matching row is marked too.
  row.Done = false;
  TTodoItem *copy = AddRow(row);
  UpdateCounters();
  SortList();
  SelectAndShow(copy);
}

void TformTodo::DoDelete() {
  TTodoItem *item = SelectedRow();
  // The question is asked only when there is a row to delete, and a refusal leaves the list
  // untouched.
  if (!item || !AskDeleteEntry())
    return;
  // Deleting the item also removes it from the list, so no separate removal is needed.
  delete item;
  // The first row becomes current, so pressing Delete again has a target as long as rows remain.
  if (listView->topLevelItemCount() > 0)
    listView->setCurrentItem(listView->topLevelItem(0));
  UpdateCounters();
}

void TformTodo::SetFilter(int kind, const QString &value) {
  FilterKind = kind;
  // The value is dropped together with the filter, so no old value stays behind when `kind` is -1.
  FilterValue = kind < 0 ? QString() : value;
  for (int i = 0; i < listView->topLevelItemCount(); ++i) {
    TTodoItem *item = Row(i);
    item->Entry.SearchMatch = false;
    // A filter hides nothing; it only marks rows whose column equals the value exactly. Testing
    // `kind` first keeps -1 from comparing column 0.
    item->Entry.FilterMatch = kind >= 0 && item->text(kind + 1) == value;
    UpdateRowLook(item);
  }
  UpdateCounters();
}

void TformTodo::buttonSearchClick() {
  QString text;
  // Cancelling leaves the marks and the filter of the last run as they are.
  if (!AskInput(this, Text(QStringLiteral("Search"), QStringLiteral("Todo-Liste durchsuchen")),
                Text(QStringLiteral("SearchTitle"), QStringLiteral("Suchen nach:")), text))
    return;
  // Both sides are put in lower case, here and in the comparison below, so the search ignores
  // case. The messages show the lower-case form.
  text = text.toLower();
  // An empty text is contained in every string and would mark all rows, so it is turned away.
  if (text.isEmpty()) {
    ShowMessageBox(this, Text(QStringLiteral("EmptySearch"), QStringLiteral("Der Suchstring ist leer")),
                   Text(QStringLiteral("TitleWarning"), QStringLiteral("Warnung")), MB_OK | MB_ICONWARNING);
    return;
  }
  int found = 0;
  for (int i = 0; i < listView->topLevelItemCount(); ++i) {
    TTodoItem *item = Row(i);
    const TTodoRow row = RowOf(item);
    // The fields are taken from the whole entry, so a match in the changelog text marks the row
    // although no column shows it.
    QStringList fields{row.Caption(), row.User, row.Category, row.Version, row.Priority, row.Entry.ChangelogText,
                       row.Entry.Description};
    // An entry without a changelog part holds no type to find.
    if (!IsRecordNil(row.Entry.ChangelogType))
      fields << row.Entry.ChangelogType;
    item->Entry.FilterMatch = false;
    item->Entry.SearchMatch = std::any_of(fields.cbegin(), fields.cend(),
                                          [&text](const QString &field) { return field.toLower().contains(text); });
    // Counts rows, not places: a word found in three fields of one entry adds 1.
    found += item->Entry.SearchMatch ? 1 : 0;
    UpdateRowLook(item);
  }
  // The marks now belong to the search, so the filter is dropped before UpdateCounters; otherwise
  // the labels would go on describing a filter no row shows.
  FilterKind = -1;
  FilterValue.clear();
  UpdateCounters();
  const QString title = Text(QStringLiteral("TitleInformation"), QStringLiteral("Information"));
  // Shown after marks and counters are updated, so the list behind the message already shows the
  // result. The values fill the placeholders in order, first the search text and then the number.
  if (found > 0)
    ShowMessageBox(this,
                   FormatTodoText(Text(QStringLiteral("Founded"),
                                       QStringLiteral("'%s' wurde %d mal gefunden!$line_break$Die entsprechenden "
                                                      "Einträge wurden farbig markiert.")),
                                  {text, QString::number(found)}),
                   title, MB_OK | MB_ICONINFORMATION);
  else
    ShowMessageBox(this,
                   FormatTodoText(Text(QStringLiteral("NotFounded"), QStringLiteral("'%s' wurde nicht gefunden!")),
                                  {text}),
                   title, MB_OK | MB_ICONINFORMATION);
}
