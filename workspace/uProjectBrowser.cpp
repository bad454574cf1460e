// TformProjectBrowser: the tool window listing the open project's PHP symbols, with filters, search, jump and outputs.
#include "workspace/uProjectBrowser.h"

#include "platform/export/SrcExporter.h"
#include "platform/text/ProgramFiles.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "services/hvMultiLanguage.h"
#include "services/widgets/hvOpenDialog.h"
#include "services/widgets/hvSaveDialog.h"
#include "services/VMDetection.h"
#include "services/uBrowseForFolder.h"
#include "services/TextHelpers.h"
#include "services/uNaturalOrder.h"
#include "services/uSettingsIni.h"
#include "services/uSettingsTable.h"
#include "workspace/uProjectInfo.h"
#include "workspace/uProjectToolHost.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

// Cleared by the destructor, so it does not outlive the window it points to.
TformProjectBrowser *formProjectBrowser = nullptr;

namespace {

constexpr QLatin1StringView kSection{"ProjectBrowser"};

// Draws the rows whose caption matches the search in red, underlined.
class TEmphasisDelegate : public QStyledItemDelegate {
public:
  explicit TEmphasisDelegate(TformProjectBrowser *window) : QStyledItemDelegate(window->listViewMain), FWindow(window) {}

protected:
  void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    // The match is worked out afresh each time a cell is drawn and is not stored in the row, so a
    // new search text needs no more than a repaint.
    if (FWindow->Emphasized(FWindow->listViewMain->itemFromIndex(index))) {
      option->font.setUnderline(true);
      option->palette.setColor(QPalette::Text, Qt::red);
      // A selected row is drawn with this colour instead of Text, so a match stays red when the
      // search selects it.
      option->palette.setColor(QPalette::HighlightedText, Qt::red);
    }
  }

private:
  TformProjectBrowser *FWindow;
};

// Both lists are built here with the same three columns, because rows move between them and are
// read by column number: 0 for the name, 1 for the kind, 2 for the file.
QTreeWidget *RowList(QWidget *parent, const char *name) {
  auto *list = new QTreeWidget(parent);
  list->setObjectName(QLatin1String(name));
  list->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Typ"), QStringLiteral("Datei")});
  list->setRootIsDecorated(false);
  list->setUniformRowHeights(true);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setColumnWidth(0, 150);
  list->setColumnWidth(1, 80);
  return list;
}

}  // namespace

// Quotes a field that holds a quote or the separator, and doubles the quotes inside. With ";" as
// separator, a;b becomes "a;b" and say "x" becomes "say ""x""". Other fields are returned
// unchanged.
QString QuoteCsvField(const QString &field, const QString &separator) {
  // An empty separator is tested first, because contains() is true for an empty string and would
  // put quotes around every field.
  if (!field.contains(QLatin1Char('"')) && (separator.isEmpty() || !field.contains(separator)))
    return field;
  QString quoted = field;
  quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
  return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// Builds the whole list as one string in the chosen format, with CR LF between the lines. Without
// rows the captions still come out. The last line end is trimmed off, and WriteListExport() puts
// one back for files.
QString BuildListExport(TListExportFormat format, const QStringList &captions, const QList<QStringList> &rows,
                        const QString &separator) {
  const QString crlf = QStringLiteral("\r\n");
  QString text;
  switch (format) {
  case TListExportFormat::Text:
    text = captions.join(QLatin1Char('\t')) + crlf;
    for (const QStringList &row : rows)
      text += row.join(QLatin1Char('\t')) + crlf;
    break;
  case TListExportFormat::Csv:
    text = captions.join(separator) + crlf;
    for (const QStringList &row : rows) {
      QStringList fields;
      for (const QString &field : row)
        fields << QuoteCsvField(field, separator);
      text += fields.join(separator) + crlf;
    }
    break;
  case TListExportFormat::Html:
    text = QStringLiteral("<table>") + crlf + QStringLiteral("<tr>") + crlf;
    for (const QString &caption : captions)
      text += QStringLiteral("  <th>") + caption + QStringLiteral("</th>") + crlf;
    text += QStringLiteral("</tr>") + crlf;
    for (const QStringList &row : rows) {
      text += QStringLiteral("<tr>") + crlf;
      // The fields are escaped, so a "<" in a symbol's text shows as a character and does not open
      // a tag.
      for (const QString &field : row)
        text += QStringLiteral("  <td>") + EscapeHtmlText(field) + QStringLiteral("</td>") + crlf;
      text += QStringLiteral("</tr>") + crlf;
    }
    text += QStringLiteral("</table>");
    break;
  }
  return TrimmedOutput(text);
}

// Cuts characters with codes up to 32, that is blanks and control characters, from both ends and
// leaves the inside alone. "\r\n a b \t" becomes "a b", and a text of nothing but blanks becomes
// empty because start stops at end.
QString TrimmedOutput(const QString &text) {
  qsizetype start = 0, end = text.size();
  while (start < end && text[start].unicode() <= 32)
    ++start;
  while (end > start && text[end - 1].unicode() <= 32)
    --end;
  return text.mid(start, end - start);
}

bool WriteListExport(const QString &fileName, const QString &text, TListExportFormat format, QString *error) {
  // UTF-8 with CR LF; the HTML table says so itself, so a browser reads the umlauts right.
  QString body = text + QStringLiteral("\r\n");
  if (format == TListExportFormat::Html)
    body.prepend(QStringLiteral("<meta charset=\"utf-8\">\r\n"));
  return WriteFileAtomic(fileName, body.toUtf8(), error);
}

TformProjectBrowser::TformProjectBrowser(TProjectBrowserHost host, QWidget *parent)
    : QWidget(parent, Qt::Tool), FHost(std::move(host)) {
  setObjectName(QStringLiteral("TformProjectBrowser"));
  setWindowTitle(QStringLiteral("Projekt-Browser"));
  setMinimumSize(300, 300);
  setProperty("HelpKeyword", QStringLiteral("project_browser"));
  if (FHost.MainWindow)
    setWindowIcon(FHost.MainWindow->windowIcon());
  auto *layout = new QVBoxLayout(this);

  auto *searchRow = new QHBoxLayout;
  editSearch = new QLineEdit(this);
  editSearch->setObjectName(QStringLiteral("editSearch"));
  checkBoxRegularExpression = new QCheckBox(QStringLiteral("Regulärer Ausdruck"), this);
  checkBoxRegularExpression->setObjectName(QStringLiteral("checkBoxRegularExpression"));
  searchRow->addWidget(editSearch, 1);
  searchRow->addWidget(checkBoxRegularExpression);
  layout->addLayout(searchRow);

  auto *kindRow = new QHBoxLayout;
  // The order is the kind number, 0 for classes to 4 for variables. The object names below, the
  // menu items, KindBox() and the host's KindWords are read with the same number, so a new or
  // moved kind has to change in all of them.
  const std::pair<QCheckBox **, const char *> kinds[] = {{&checkBoxClasses, "Klassen"},
                                                          {&checkBoxInterfaces, "Interfaces"},
                                                          {&checkBoxMethods, "Methoden"},
                                                          {&checkBoxConstants, "Konstanten"},
                                                          {&checkBoxVariables, "Variablen"}};
  const char *const kindNames[] = {"checkBoxClasses", "checkBoxInterfaces", "checkBoxMethods", "checkBoxConstants",
                                   "checkBoxVariables"};
  for (int kind = 0; kind < 5; ++kind) {
    auto *box = new QCheckBox(QString::fromUtf8(kinds[kind].second), this);
    box->setObjectName(QLatin1String(kindNames[kind]));
    box->setToolTip(box->text() + QStringLiteral(" ein-/ausblenden"));
    // Variables start hidden, the other four kinds shown. The boxes are not connected to
    // KindFilter() yet, so this moves no rows.
    box->setChecked(kind != 4);
    *kinds[kind].first = box;
    kindRow->addWidget(box);
  }
  kindRow->addStretch();
  layout->addLayout(kindRow);

  auto *filterRow = new QHBoxLayout;
  radioButtonAll = new QRadioButton(QStringLiteral("Alle Dateien"), this);
  radioButtonAll->setObjectName(QStringLiteral("radioButtonAll"));
  radioButtonAll->setChecked(true);
  radioButtonFile = new QRadioButton(QStringLiteral("Ausgewählte Datei"), this);
  radioButtonFile->setObjectName(QStringLiteral("radioButtonFile"));
  radioButtonDirectory = new QRadioButton(QStringLiteral("Dateien eines Verzeichnis"), this);
  radioButtonDirectory->setObjectName(QStringLiteral("radioButtonDirectory"));
  for (QRadioButton *radio : {radioButtonAll, radioButtonFile, radioButtonDirectory})
    filterRow->addWidget(radio);
  filterRow->addStretch();
  layout->addLayout(filterRow);

  auto *fileRow = new QHBoxLayout;
  auto *fileLabel = new QLabel(QStringLiteral("Datei/Verzeichnis:"), this);
  fileLabel->setObjectName(QStringLiteral("labelFileDirectory"));
  editFileDirectory = new QLineEdit(this);
  editFileDirectory->setObjectName(QStringLiteral("editFileDirectory"));
  buttonFileDirectory = new QPushButton(QStringLiteral("..."), this);
  buttonFileDirectory->setObjectName(QStringLiteral("buttonFileDirectory"));
  // Matches the ticked "all files" button. FileFilterChanged() enables both controls once a file
  // or folder filter is chosen.
  editFileDirectory->setEnabled(false);
  buttonFileDirectory->setEnabled(false);
  fileRow->addWidget(fileLabel);
  fileRow->addWidget(editFileDirectory, 1);
  fileRow->addWidget(buttonFileDirectory);
  layout->addLayout(fileRow);

  listViewMain = RowList(this, "listViewMain");
  listViewMain->header()->setStretchLastSection(true);
  listViewMain->setItemDelegate(new TEmphasisDelegate(this));
  listViewMain->setContextMenuPolicy(Qt::CustomContextMenu);
  layout->addWidget(listViewMain, 1);
  // Holds the rows that the filters have taken out of view. It is never shown; filtering moves the
  // same row items between the two lists, so a row keeps its data and comes back without a new
  // search of the project.
  listViewTemp = RowList(this, "listViewTemp");
  listViewTemp->hide();

  buttonRefresh = new QPushButton(QStringLiteral("&Aktualisieren"), this);
  buttonRefresh->setObjectName(QStringLiteral("buttonRefresh"));
  layout->addWidget(buttonRefresh, 0, Qt::AlignRight);

  popupProjectBrowser = new QMenu(this);
  popupProjectBrowser->setObjectName(QStringLiteral("popupProjectBrowser"));
  popupProjectBrowserFilter = popupProjectBrowser->addMenu(QStringLiteral("Filterung"));
  popupProjectBrowserFilter->setObjectName(QStringLiteral("popupProjectBrowserFilter"));
  const char *const kindItems[] = {"popupProjectBrowserClasses", "popupProjectBrowserInterfaces",
                                   "popupProjectBrowserMethods", "popupProjectBrowserConstants",
                                   "popupProjectBrowserVariables"};
  for (int kind = 0; kind < 5; ++kind) {
    QAction *item = popupProjectBrowserFilter->addAction(KindBox(kind)->text());
    item->setObjectName(QLatin1String(kindItems[kind]));
    item->setCheckable(true);
    popupProjectBrowserKinds[kind] = item;
    // The check box holds the state and the menu item just passes the click on. Clicking
    // "Methoden" unticks box 2, whose toggled signal then runs KindFilter(2). The item uses
    // triggered, which setChecked() does not send, so updating the ticks below causes no second
    // round.
    connect(item, &QAction::triggered, this, [this, kind](bool checked) { KindBox(kind)->setChecked(checked); });
    connect(KindBox(kind), &QCheckBox::toggled, this, [this, kind] { KindFilter(kind); });
  }
  popupProjectBrowserFilter->addSeparator();
  popupProjectBrowserFilterFile = popupProjectBrowserFilter->addAction(QStringLiteral("Nach dieser Datei filtern"));
  popupProjectBrowserFilterFile->setObjectName(QStringLiteral("popupProjectBrowserFilterFile"));
  popupProjectBrowserFilterDirectory =
      popupProjectBrowserFilter->addAction(QStringLiteral("Nach Dateien dieses Verzeichnis filtern"));
  popupProjectBrowserFilterDirectory->setObjectName(QStringLiteral("popupProjectBrowserFilterDirectory"));
  popupProjectBrowserBrowser = popupProjectBrowser->addMenu(QStringLiteral("Projekt-Browser"));
  popupProjectBrowserBrowser->setObjectName(QStringLiteral("popupProjectBrowserBrowser"));
  QMenu *copyMenu = popupProjectBrowserBrowser->addMenu(QStringLiteral("Kopieren als"));
  copyMenu->setObjectName(QStringLiteral("popupProjectBrowserCopy"));
  QMenu *exportMenu = popupProjectBrowserBrowser->addMenu(QStringLiteral("Exportieren als"));
  exportMenu->setObjectName(QStringLiteral("popupProjectBrowserExport"));
  // Makes an item for the copy or the export menu; both kinds share the formats and differ in
  // where the text goes.
  const auto formatItem = [this](QMenu *menu, const char *name, const QString &caption, TListExportFormat format,
                                 bool exporting) {
    QAction *item = menu->addAction(caption);
    item->setObjectName(QLatin1String(name));
    connect(item, &QAction::triggered, this, [this, format, exporting] {
      if (exporting)
        ExportAs(format);
      else
        CopyAs(format);
    });
    return item;
  };
  popupProjectBrowserCopyText =
      formatItem(copyMenu, "popupProjectBrowserCopyText", QStringLiteral("Text"), TListExportFormat::Text, false);
  popupProjectBrowserCopyCsv =
      formatItem(copyMenu, "popupProjectBrowserCopyCsv", QStringLiteral("CSV"), TListExportFormat::Csv, false);
  popupProjectBrowserCopyHtml = formatItem(copyMenu, "popupProjectBrowserCopyHtml", QStringLiteral("HTML-Tabelle"),
                                           TListExportFormat::Html, false);
  popupProjectBrowserExportText =
      formatItem(exportMenu, "popupProjectBrowserExportText", QStringLiteral("Text"), TListExportFormat::Text, true);
  popupProjectBrowserExportCsv =
      formatItem(exportMenu, "popupProjectBrowserExportCsv", QStringLiteral("CSV"), TListExportFormat::Csv, true);
  popupProjectBrowserExportHtml = formatItem(exportMenu, "popupProjectBrowserExportHtml",
                                             QStringLiteral("HTML-Tabelle"), TListExportFormat::Html, true);
  popupProjectBrowserPrint = popupProjectBrowserBrowser->addAction(QStringLiteral("Drucken"));
  popupProjectBrowserPrint->setObjectName(QStringLiteral("popupProjectBrowserPrint"));
  popupProjectBrowserProjectBrowserOnlyEmphasized =
      popupProjectBrowserBrowser->addAction(QStringLiteral("Nur hervorgehobene Einträge berücksichtigen"));
  popupProjectBrowserProjectBrowserOnlyEmphasized->setObjectName(
      QStringLiteral("popupProjectBrowserProjectBrowserOnlyEmphasized"));
  popupProjectBrowserProjectBrowserOnlyEmphasized->setCheckable(true);

  dlgOpen = new ThvOpenDialog(this);
  dlgOpen->setObjectName(QStringLiteral("dlgOpen"));
  dlgOpen->Filter = FHost.OpenDialogFilter;
  dlgOpen->FilterIndex = 2;
  const QString filesDir = FHost.FilesDir ? FHost.FilesDir() : QString();
  dlgOpen->InitialDir = !filesDir.isEmpty() ? filesDir : (FHost.ExplorerFolder ? FHost.ExplorerFolder() : QString());

  multiLanguage = new ThvMultiLanguage(this);
  multiLanguage->setObjectName(QStringLiteral("multiLanguage"));
  multiLanguage->Loaded();
  // The translated headings go to the visible list first, since ColumnCaptions() reads them from
  // there for the hidden list, the exports and the printout.
  listViewMain->setHeaderLabels({multiLanguage->GetString(QStringLiteral("ListView_Name"), QStringLiteral("Name")),
                                 multiLanguage->GetString(QStringLiteral("ListView_Type"), QStringLiteral("Typ")),
                                 multiLanguage->GetString(QStringLiteral("ListView_File"), QStringLiteral("Datei"))});
  listViewTemp->setHeaderLabels(ColumnCaptions());

  connect(editSearch, &QLineEdit::textChanged, this, [this] { editSearchChange(); });
  connect(checkBoxRegularExpression, &QCheckBox::toggled, this, [this] { editSearchChange(); });
  // Lets Enter, Up and Down work on the list while the typing focus stays in the search field.
  editSearch->installEventFilter(this);
  connect(listViewMain, &QTreeWidget::itemDoubleClicked, this, [this] { JumpToSelected(); });
  connect(listViewMain->header(), &QHeaderView::sectionClicked, this, [this](int column) { SortBy(column); });
  connect(listViewMain, &QWidget::customContextMenuRequested, this, [this](const QPoint &point) {
    popupProjectBrowser->popup(listViewMain->viewport()->mapToGlobal(point));
  });
  // The boxes can also be clicked directly, so the ticks are brought up to date just before the
  // menu opens. The two file filters need a selected row to take their path from.
  connect(popupProjectBrowserFilter, &QMenu::aboutToShow, this, [this] {
    for (int kind = 0; kind < 5; ++kind)
      popupProjectBrowserKinds[kind]->setChecked(KindBox(kind)->isChecked());
    const bool selected = listViewMain->currentItem() && listViewMain->currentItem()->isSelected();
    popupProjectBrowserFilterFile->setEnabled(selected);
    popupProjectBrowserFilterDirectory->setEnabled(selected);
  });
  // Switching sends two signals, one from the button going off and one from the button going on;
  // acting on the latter runs the change once.
  for (QRadioButton *radio : {radioButtonAll, radioButtonFile, radioButtonDirectory})
    connect(radio, &QRadioButton::toggled, this, [this](bool on) {
      if (on)
        FileFilterChanged();
    });
  // The filter runs once the text names an existing file or folder of the chosen sort. While a
  // path is half typed, the previous result stays on screen; an emptied field names nothing and
  // changes nothing.
  connect(editFileDirectory, &QLineEdit::textChanged, this, [this] {
    const QFileInfo target(editFileDirectory->text());
    if ((radioButtonFile->isChecked() && target.isFile()) || (radioButtonDirectory->isChecked() && target.isDir()))
      ApplyFileFilter();
  });
  connect(buttonFileDirectory, &QPushButton::clicked, this, [this] { buttonFileDirectoryClick(); });
  connect(popupProjectBrowserFilterFile, &QAction::triggered, this, [this] { FilterByRowFile(false); });
  connect(popupProjectBrowserFilterDirectory, &QAction::triggered, this, [this] { FilterByRowFile(true); });
  connect(popupProjectBrowserPrint, &QAction::triggered, this, [this] { Print(); });
  connect(buttonRefresh, &QPushButton::clicked, this, [this] {
    if (FHost.Restart)
      FHost.Restart();
  });

  // Runs at the end, when the window's controls and layout are complete.
  RestoreToolWindow(this, kSection, 475, 400, FHost.MainWindow);
}

TformProjectBrowser::~TformProjectBrowser() {
  // The geometry is stored here and not in closeEvent(), because closing merely hides the window.
  if (SettingsIni)
    StoreWindowGeometry(*SettingsIni, this, kSection);
  if (formProjectBrowser == this)
    formProjectBrowser = nullptr;
}

void TformProjectBrowser::closeEvent(QCloseEvent *event) {
  // Closing only hides: the rows stay for the next showing.
  event->ignore();
  hide();
}

QStringList TformProjectBrowser::ColumnCaptions() const {
  QStringList captions;
  for (int column = 0; column < 3; ++column)
    captions << listViewMain->headerItem()->text(column);
  return captions;
}

// The number is not checked, so callers have to pass 0 to 4.
QCheckBox *TformProjectBrowser::KindBox(int kind) const {
  QCheckBox *const boxes[] = {checkBoxClasses, checkBoxInterfaces, checkBoxMethods, checkBoxConstants,
                              checkBoxVariables};
  return boxes[kind];
}

// The kind is read back from the word shown in the row, which FillBrowser() took from the same
// list. A word not found there gives -1, which must not reach KindBox().
int TformProjectBrowser::KindOf(const QTreeWidgetItem *row) const {
  return int(FHost.KindWords.indexOf(row->text(1)));
}

// Replaces the rows of both lists with a new result. The kind boxes decide which list a row goes
// to; painting is off meanwhile, so a large result is drawn once.
void TformProjectBrowser::FillBrowser(const TProjectBrowserResults &results) {
  listViewMain->setUpdatesEnabled(false);
  listViewTemp->setUpdatesEnabled(false);
  listViewMain->clear();
  listViewTemp->clear();
  QList<QTreeWidgetItem *> shown, hidden;
  shown.reserve(results.size());
  for (const TProjectBrowserResult &result : results) {
    // Keeps the number within the five kinds, so the box and the word below exist for it: -1
    // becomes 0 and 7 becomes 4.
    const int kind = std::clamp(result.Entry.Kind, 0, 4);
    auto *row = new QTreeWidgetItem({result.Text, FHost.KindWords.value(kind), result.Entry.FileName});
    // The position has no column of its own; it travels with the row for JumpToSelected().
    row->setData(0, Qt::UserRole, result.Entry.Position);
    (KindBox(kind)->isChecked() ? shown : hidden) << row;
  }
  listViewTemp->addTopLevelItems(hidden);
  listViewMain->addTopLevelItems(shown);
  SortRows();
  listViewMain->setUpdatesEnabled(true);
  listViewTemp->setUpdatesEnabled(true);
  // Clearing the lists dropped the selection, so the current search is run again to select its
  // first match among the new rows.
  editSearchChange();
}

// The one test for a match, shared by drawing, stepping and exporting. It looks at the name column
// alone; a null row or an empty search text gives false.
bool TformProjectBrowser::Emphasized(const QTreeWidgetItem *row) const {
  const QString search = editSearch->text();
  return row && !search.isEmpty() && TextMatches(search, row->text(0), checkBoxRegularExpression->isChecked());
}

void TformProjectBrowser::SelectRow(QTreeWidgetItem *row) {
  listViewMain->setCurrentItem(row);
  // Jumping and stepping test isSelected() as well as the current item, so the selection is set
  // explicitly.
  row->setSelected(true);
  listViewMain->scrollToItem(row);
}

// Selects the topmost match. When nothing matches or the field is empty, the selection stays where
// it was.
void TformProjectBrowser::editSearchChange() {
  if (!editSearch->text().isEmpty())
    for (int i = 0; i < listViewMain->topLevelItemCount(); ++i)
      if (QTreeWidgetItem *row = listViewMain->topLevelItem(i); Emphasized(row)) {
        SelectRow(row);
        break;
      }
  // The row data has not changed, so the view would not redraw by itself and the old marks would
  // stay.
  listViewMain->viewport()->update();
}

// Moves to the next match below with 1 or above with -1, without wrapping round. With matches in
// rows 2, 5 and 9 and row 5 selected, 1 goes to 9 and -1 to 2; at row 9, 1 changes nothing. The
// direction must not be 0, because the loop would stay on the same row.
void TformProjectBrowser::StepToMatch(int direction) {
  QTreeWidgetItem *current = listViewMain->currentItem();
  if (!current || !current->isSelected())
    return;
  for (int i = listViewMain->indexOfTopLevelItem(current) + direction; i >= 0 && i < listViewMain->topLevelItemCount();
       i += direction)
    if (QTreeWidgetItem *row = listViewMain->topLevelItem(i); Emphasized(row)) {
      SelectRow(row);
      return;
    }
}

// Handles the search field's keys. Returning true keeps a key from the field, so Up and Down are
// used up even when there is no further match.
bool TformProjectBrowser::eventFilter(QObject *watched, QEvent *event) {
  if (watched != editSearch || event->type() != QEvent::KeyPress)
    return QWidget::eventFilter(watched, event);
  switch (static_cast<QKeyEvent *>(event)->key()) {
  case Qt::Key_Return:
  case Qt::Key_Enter:
    // The jump comes before the clearing. Emptying the field removes the marks, but the row just
    // jumped to stays selected.
    JumpToSelected();
    editSearch->clear();
    return true;
  case Qt::Key_Up:
    StepToMatch(-1);
    return true;
  case Qt::Key_Down:
    StepToMatch(1);
    return true;
  default:
    return QWidget::eventFilter(watched, event);
  }
}

// Hands the row's file and stored position to the host. Nothing happens without a selected row or
// a jump callback.
void TformProjectBrowser::JumpToSelected() {
  QTreeWidgetItem *row = listViewMain->currentItem();
  if (row && row->isSelected() && FHost.Jump)
    FHost.Jump(row->text(2), row->data(0, Qt::UserRole).toInt());
}

// Takes the visible rows out, orders them and puts them back in one go. Taking them out also drops
// the selection. The hidden list is left unsorted, since its rows are sorted when they return.
void TformProjectBrowser::SortRows() {
  const QList<QTreeWidgetItem *> rows = listViewMain->invisibleRootItem()->takeChildren();
  // Keys made once per row: a large project has tens of thousands of rows.
  std::vector<std::pair<QCollatorSortKey, QTreeWidgetItem *>> keyed;
  keyed.reserve(size_t(rows.size()));
  for (QTreeWidgetItem *row : rows)
    keyed.emplace_back(NaturalOrderKey(row->text(SortColumn)), row);
  const bool descending = SortDescending;
  // Descending order swaps the two keys and does not negate the result: negation would call equal
  // keys smaller both ways round, which the sort does not allow. Being stable, it leaves rows with
  // equal keys in their previous order.
  std::stable_sort(keyed.begin(), keyed.end(), [descending](const auto &a, const auto &b) {
    return descending ? b.first.compare(a.first) < 0 : a.first.compare(b.first) < 0;
  });
  QList<QTreeWidgetItem *> sorted;
  sorted.reserve(rows.size());
  for (const auto &[key, row] : keyed)
    sorted << row;
  listViewMain->addTopLevelItems(sorted);
}

void TformProjectBrowser::SortBy(int column) {
  SortColumn = column;
  // The direction flips with each click on a header, also when the click picks a different column.
  SortDescending = !SortDescending;
  SortRows();
}

// Splits one list by the given test: rows that pass go to the other list, the rest go back in
// their old order. The row items themselves are moved, so pointers to them stay valid.
void TformProjectBrowser::MoveRows(QTreeWidget *from, QTreeWidget *to,
                                   const std::function<bool(const QTreeWidgetItem *)> &take) {
  from->setUpdatesEnabled(false);
  to->setUpdatesEnabled(false);
  const QList<QTreeWidgetItem *> rows = from->invisibleRootItem()->takeChildren();
  QList<QTreeWidgetItem *> stay, moved;
  for (QTreeWidgetItem *row : rows)
    (take(row) ? moved : stay) << row;
  from->addTopLevelItems(stay);
  to->addTopLevelItems(moved);
  // New rows are added at the bottom, so the visible list has to be sorted again; without arrivals
  // its order still holds.
  if (to == listViewMain && !moved.isEmpty())
    SortRows();
  from->setUpdatesEnabled(true);
  to->setUpdatesEnabled(true);
}

// Ticking and unticking use the same test and differ in which list gives and which one takes.
void TformProjectBrowser::KindFilter(int kind) {
  const auto ofKind = [this, kind](const QTreeWidgetItem *row) { return KindOf(row) == kind; };
  if (KindBox(kind)->isChecked())
    MoveRows(listViewTemp, listViewMain, ofKind);
  else
    MoveRows(listViewMain, listViewTemp, ofKind);
}

// Undoes the file filter but respects the kind boxes: a hidden row whose kind is ticked can come
// back, while rows of unticked kinds stay hidden.
void TformProjectBrowser::BringBackTickedRows() {
  MoveRows(listViewTemp, listViewMain, [this](const QTreeWidgetItem *row) {
    const int kind = KindOf(row);
    // The test for -1 comes first, because KindBox() would otherwise read in front of its array.
    return kind >= 0 && KindBox(kind)->isChecked();
  });
}

// Runs when another of the three file choices is picked. The previous filter is lifted at once;
// the new one waits until the field names a file or folder.
void TformProjectBrowser::FileFilterChanged() {
  BringBackTickedRows();
  const bool filtering = !radioButtonAll->isChecked();
  // The old path may be of the wrong sort for the new choice. Clearing sends textChanged, but an
  // empty text passes neither test there, so no filter runs.
  if (filtering)
    editFileDirectory->clear();
  editFileDirectory->setEnabled(filtering);
  buttonFileDirectory->setEnabled(filtering);
}

void TformProjectBrowser::ApplyFileFilter() {
  // The filter has to start from the full set: after filtering for a.php, the rows of b.php are in
  // the hidden list, and a change to b.php would otherwise find none.
  BringBackTickedRows();
  // Cleaning drops a closing slash and resolves "..", so "/www/inc/" and "/www/inc" mean the same
  // folder. The row's path is cleaned in the same way before the comparison.
  const QString target = QDir::cleanPath(editFileDirectory->text());
  const bool byFolder = radioButtonDirectory->isChecked();
  // A folder keeps the files inside it, sub-folders included, and no folder that only starts with its name.
  MoveRows(listViewMain, listViewTemp, [&](const QTreeWidgetItem *row) {
    const QString file = QDir::cleanPath(row->text(2));
    return byFolder ? !PathInsideProjectFolder(file, target) : file != target;
  });
}

// Fills in the path from a file or folder dialog, depending on the ticked choice. Setting the text
// is enough to start the filter, through the textChanged handler; a cancelled dialog leaves text
// and filter as they are.
void TformProjectBrowser::buttonFileDirectoryClick() {
  const QString text = editFileDirectory->text();
  if (radioButtonFile->isChecked()) {
    dlgOpen->InitialDir = QFileInfo(text).path();
    dlgOpen->FileName = QFileInfo(text).fileName();
    if (dlgOpen->Execute(this) && !dlgOpen->FileName.isEmpty())
      editFileDirectory->setText(dlgOpen->FileName);
  } else if (radioButtonDirectory->isChecked()) {
    TFolderBrowser browser(this,
                           multiLanguage->GetString(QStringLiteral("SelectDirCaption"),
                                                    QStringLiteral("Verzeichnis wählen:")),
                           text, false, !VirtualMachineKind5);
    browser.OwnerRect = geometry();
    browser.SetCentered(true);
    if (browser.Execute())
      editFileDirectory->setText(WithFolderSlash(browser.ChosenFolder()));
  }
}

void TformProjectBrowser::FilterByRowFile(bool folder) {
  QTreeWidgetItem *row = listViewMain->currentItem();
  if (!row || !row->isSelected())
    return;
  // The path is copied before the choice changes, since that change already moves rows and drops
  // the selection.
  const QString file = row->text(2);
  (folder ? radioButtonDirectory : radioButtonFile)->setChecked(true);
  // Comes after the button, whose change clears the field. For a row of "/www/inc/a.php" this is
  // "/www/inc/" for the folder filter and the full path for the file filter; the new text then
  // starts the filter.
  editFileDirectory->setText(folder ? WithFolderSlash(QFileInfo(file).path()) : file);
}

// Produces the text for both copying and exporting from the visible rows. The flag reports a
// cancelled separator question, so callers can tell it from a result and stop.
QString TformProjectBrowser::ExportText(TListExportFormat format, bool *cancelled) {
  *cancelled = false;
  // The suggested answer for CSV; the other formats are not asked for a separator.
  QString separator = QStringLiteral(";");
  if (format == TListExportFormat::Csv &&
      !AskInput(this, multiLanguage->GetString(QStringLiteral("ChooseSeparator"), QStringLiteral("Trennzeichen auswählen")),
                multiLanguage->GetString(QStringLiteral("ChooseSeparatorTitle"), QStringLiteral("Trennzeichen:")),
                separator)) {
    *cancelled = true;
    return QString();
  }
  // Without a search text no row counts as emphasized, so the menu option is ignored then and the
  // list does not come out empty.
  const bool onlyEmphasized =
      popupProjectBrowserProjectBrowserOnlyEmphasized->isChecked() && !editSearch->text().isEmpty();
  QList<QStringList> rows;
  for (int i = 0; i < listViewMain->topLevelItemCount(); ++i) {
    const QTreeWidgetItem *row = listViewMain->topLevelItem(i);
    if (!onlyEmphasized || Emphasized(row))
      rows << QStringList{row->text(0), row->text(1), row->text(2)};
  }
  return BuildListExport(format, ColumnCaptions(), rows, separator);
}

void TformProjectBrowser::CopyAs(TListExportFormat format) {
  bool cancelled = false;
  const QString text = ExportText(format, &cancelled);
  // After a cancel the clipboard keeps what it had.
  if (!cancelled)
    QApplication::clipboard()->setText(text);
}

// With the working folder "/www", an explorer folder "/www/css" is used, while "/tmp" gives
// "/www". Without a working folder the explorer's folder is taken as it is, even when empty.
QString TformProjectBrowser::ExportFolder() const {
  const QString explorer = FHost.ExplorerFolder ? FHost.ExplorerFolder() : QString();
  const QString filesDir = FHost.FilesDir ? FHost.FilesDir() : QString();
  if (filesDir.isEmpty())
    return explorer;
  // The explorer's folder only when it lies in the working folder.
  return !explorer.isEmpty() && PathInsideProjectFolder(QDir::cleanPath(explorer), filesDir) ? explorer : filesDir;
}

void TformProjectBrowser::ExportAs(TListExportFormat format) {
  bool cancelled = false;
  // The text is made before the file name is asked for, so cancelling the separator question also
  // skips the save dialog, and the file gets the rows as they were at that moment.
  const QString text = ExportText(format, &cancelled);
  if (cancelled)
    return;
  ThvSaveDialog dlgSave;
  dlgSave.InitialDir = ExportFolder();
  dlgSave.Filter = FHost.AllFilesFilter.isEmpty() ? QStringLiteral("Alle Dateien|*.*") : FHost.AllFilesFilter;
  if (!dlgSave.Execute(this) || dlgSave.FileName.isEmpty())
    return;
  QString error;
  // A failed write is reported with the error text it returned; success passes without a message.
  if (!WriteListExport(dlgSave.FileName, text, format, &error))
    ShowMessageBox(this, error, multiLanguage->GetString(QStringLiteral("TitleWarning"), QStringLiteral("Warnung")),
                   MB_OK | MB_ICONWARNING);
}

void TformProjectBrowser::Print() {
  const QString name = FHost.ProjectName ? FHost.ProjectName() : QString();
  const QString heading =
      multiLanguage->GetString(QStringLiteral("PrintProjectBrowser"), QStringLiteral("Projekt-Browser des Projektes"));
  QStringList lines{multiLanguage->GetString(QStringLiteral("PrintBrowserProject"), QStringLiteral("Projekt")) +
                        QStringLiteral(": ") + name,
                    heading, QString(30, QLatin1Char('='))};
  // A row prints as three lines, such as "Name: ..." with the heading in front of the value,
  // followed by a blank line that separates it from the next.
  const QStringList captions = ColumnCaptions();
  for (int i = 0; i < listViewMain->topLevelItemCount(); ++i) {
    const QTreeWidgetItem *row = listViewMain->topLevelItem(i);
    for (int column = 0; column < 3; ++column)
      lines << captions[column] + QStringLiteral(": ") + row->text(column);
    lines << QString();
  }
  if (FHost.PrintList)
    FHost.PrintList(lines, heading + QStringLiteral(": ") + name);
}
