// The toolbar editor: which of the main window's toolbars and toolbar items are shown.
#include "settings/uOptionsBars.h"

#include "services/widgets/hvDialogButtons.h"
#include "services/hvMultiLanguage.h"
#include "services/hvNamed.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
// The position of a text is its row number, and the same number indexes FHost.Bars, FItems and
// listBoxButtons, so the order here has to follow the order of Bars. A text stays on screen only
// where the toolbar pointer is null.
const char *const kDefaultRows[] = {"Toolbar", "Bearbeiten", "Optionen", "Extras",
                                    "Snippets", "Programme", "Plugins", "Scripts"};
// One object name for each entry of listBoxButtons. The constructor's loop runs over that array
// and indexes this one, so both need the same length.
const char *const kButtonListNames[] = {"listBoxButtonsA", "listBoxButtonsB", "listBoxButtonsC", "listBoxButtonsD",
                                        "listBoxButtonsE"};

// A text shown in place of a button list: Key is the lookup name for ThvMultiLanguage, Text the
// German wording passed along with it.
struct TNote {
  const char *Key;
  const char *Text;
};
// Rows 5 to 7 have no button list.
const TNote kNotes[] = {
    {"InfoPrograms", "Die Einstellungen der Symbolleiste 'Programme' hängt von den eingerichteten Programmen "
                     "ab.$line_break$$line_break$Sie können die Programme unter 'Optionen | Programme' konfigurieren!"},
    {"InfoPlugins", "Die Einstellungen der Symbolleiste 'Plugins' hängt von den eingerichteten Plugins "
                    "ab.$line_break$$line_break$Sie können die Plugins unter 'Optionen | Plugins && Scripts' "
                    "konfigurieren!"},
    {"InfoScripts", "Die Einstellungen der Symbolleiste 'Scripts' hängt von den eingerichteten Scripts "
                    "ab.$line_break$$line_break$Sie können die Scripts unter 'Optionen | Plugins && Scripts' "
                    "konfigurieren!"},
};

// Constructing the item with the list as parent appends it and gives the list ownership, so rows
// are numbered in the order of the calls. OkChanges relies on this to match rows with FItems.
QListWidgetItem *CheckRow(QListWidget *list, const QString &text, bool checked) {
  auto *item = new QListWidgetItem(text, list);
  item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
  item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
  return item;
}

// A row the list doesn't have counts as unchecked, because item() returns null for it.
bool Checked(const QListWidget *list, int row) {
  return list->item(row) && list->item(row)->checkState() == Qt::Checked;
}
}  // namespace

TformOptionsBars::TformOptionsBars(TOptionsBarsHost host, QWidget *parent) : QDialog(parent), FHost(std::move(host)) {
  setObjectName(QStringLiteral("TformOptionsBars"));
  setWindowTitle(QStringLiteral("Symbolleisten"));
  resize(480, 380);
  auto *layout = new QVBoxLayout(this);
  auto *grid = new QGridLayout;
  labelBars = Named<QLabel>(this, "labelBars");
  labelBars->setText(QStringLiteral("Symbolleisten:"));
  listBoxBars = Named<QListWidget>(this, "listBoxBars");
  labelButtons = Named<QLabel>(this, "labelButtons");
  labelButtons->setText(QStringLiteral("Buttons:"));
  labelText = Named<QLabel>(this, "labelText");
  labelText->setWordWrap(true);
  labelText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  labelText->hide();
  grid->addWidget(labelBars, 0, 0);
  grid->addWidget(listBoxBars, 1, 0);
  grid->addWidget(labelButtons, 0, 1);
  auto *pages = new QVBoxLayout;
  // The five lists and labelText share one grid cell. All start hidden, and listBoxBarsClick shows
  // at most one of them.
  for (size_t i = 0; i < listBoxButtons.size(); ++i) {
    listBoxButtons[i] = Named<QListWidget>(this, kButtonListNames[i]);
    listBoxButtons[i]->hide();
    pages->addWidget(listBoxButtons[i]);
  }
  pages->addWidget(labelText);
  grid->addLayout(pages, 1, 1);
  grid->setColumnStretch(0, 1);
  grid->setColumnStretch(1, 1);
  layout->addLayout(grid, 1);
  layout->addLayout(OkCancelRow(this, buttonOk, buttonCancel));
  // Removes any connection OkCancelRow made from the buttons to this dialog, so that the buttons
  // end it through the two handlers below, with results 1 and 2.
  disconnect(buttonOk, &QPushButton::clicked, this, nullptr);
  disconnect(buttonCancel, &QPushButton::clicked, this, nullptr);
  connect(buttonOk, &QPushButton::clicked, this, &TformOptionsBars::OkChanges);
  connect(buttonCancel, &QPushButton::clicked, this, &TformOptionsBars::DeleteChanges);

  multiLanguage = new ThvMultiLanguage(this);
  multiLanguage->setObjectName(QStringLiteral("multiLanguage"));
  multiLanguage->Loaded();
  FormCreate();
  // Connected after FormCreate, so filling the list can't call listBoxBarsClick while rows are
  // still being added.
  connect(listBoxBars, &QListWidget::currentRowChanged, this, &TformOptionsBars::listBoxBarsClick);
}

// Adds all eight default rows before looking at a toolbar, so item(row) exists for every index of
// Bars.
void TformOptionsBars::FormCreate() {
  for (const char *text : kDefaultRows)
    CheckRow(listBoxBars, QString::fromUtf8(text), false);
  for (int row = 0; row < int(FHost.Bars.size()); ++row) {
    // A toolbar that is missing keeps its row's default text; the others are still filled.
    QToolBar *bar = FHost.Bars[size_t(row)];
    if (!bar)
      continue;
    listBoxBars->item(row)->setText(bar->windowTitle());
    // isHidden() reports an explicit hide. isVisible() would also be false while the window around
    // the toolbar isn't shown, and the row would then appear unchecked.
    listBoxBars->item(row)->setCheckState(bar->isHidden() ? Qt::Unchecked : Qt::Checked);
    // Rows 5 to 7 have no list. An unset Items function has to be skipped as well, since calling
    // an empty std::function throws.
    if (row >= int(listBoxButtons.size()) || !FHost.Items)
      continue;
    for (QAction *item : FHost.Items(bar)) {
      if (FHost.Skipped.contains(item))
        continue;
      // The action and its row are appended together, after the skip test, so row i of the list
      // stands for FItems[row][i]. Filtering only one of them would shift every later row.
      FItems[size_t(row)] << item;
      CheckRow(listBoxButtons[size_t(row)], item->text(), item->isVisible());
    }
  }
}

// Returns to the neutral state first, then shows what belongs to the row. With no current row (-1)
// everything stays hidden except the heading.
void TformOptionsBars::listBoxBarsClick() {
  for (QListWidget *list : listBoxButtons)
    list->hide();
  labelText->hide();
  labelButtons->show();
  const int row = listBoxBars->currentRow();
  if (row >= 0 && row < int(listBoxButtons.size())) {
    listBoxButtons[size_t(row)]->show();
  } else if (row >= int(listBoxButtons.size()) && row < int(FHost.Bars.size())) {
    // Row 5 gives kNotes[0] and row 7 gives kNotes[2].
    const TNote &note = kNotes[row - int(listBoxButtons.size())];
    // The note texts double "&" as menu captions do; a label without a buddy shows it as typed.
    labelText->setText(multiLanguage->GetString(QLatin1String(note.Key), QString::fromUtf8(note.Text))
                           .replace(QStringLiteral("&&"), QStringLiteral("&")));
    labelText->show();
    labelButtons->hide();
  }
}

void TformOptionsBars::OkChanges() {
  // barTool, barOptions, barExtras, barInsert, barEdit, then the three without button lists.
  for (const int row : {0, 2, 3, 4, 1, 5, 6, 7}) {
    QToolBar *bar = FHost.Bars[size_t(row)];
    if (!bar)
      continue;
    // This sets the toolbar as a whole; its items are set below even if the toolbar itself gets
    // hidden.
    bar->setVisible(Checked(listBoxBars, row));
    if (row >= int(listBoxButtons.size()))
      continue;
    const QList<QAction *> &items = FItems[size_t(row)];
    for (int i = 0; i < items.size(); ++i) {
      const bool shown = Checked(listBoxButtons[size_t(row)], i);
      items[i]->setVisible(shown);
      // The line-number box is an item of its own and follows the check mark of GotoLine, so the
      // pair appears and disappears together.
      if (items[i] == FHost.GotoLine && FHost.LineField)
        FHost.LineField->setVisible(shown);
    }
  }
  done(1);
}
