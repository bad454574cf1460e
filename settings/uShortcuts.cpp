// The shortcut editor: the main window's commands with their shortcuts and the bindings of the numbered commands.
#include "settings/uShortcuts.h"

#include "platform/ui/MessageBox.h"
#include "platform/ui/VirtualKeys.h"
#include "services/hvMultiLanguage.h"
#include "services/hvNamed.h"
#include "services/TextHelpers.h"
#include "settings/uShortcutDescriptions.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

// Lets the user pick a command in a list, record a chord for it and, for some commands, choose
// what it is bound to. Rows and FHost.Actions share one index, so the list must be neither sorted
// nor filtered. Selecting a row loads its values into the edit controls, and nothing reaches the
// actions until the confirm button is pressed. Reads and changes go through the functions of
// FHost, and the rows are updated alongside. A reset rereads the original shortcuts and rebuilds
// the list.
THotKeyEdit::THotKeyEdit(QWidget *parent) : QKeySequenceEdit(parent) {}

// Only the first chord of the sequence counts. The result is 0 both for an empty field and for a
// key that has no shortcut number, which keyPressEvent uses to turn such keys down.
int THotKeyEdit::ShortCut() const {
  const QKeySequence sequence = keySequence();
  if (sequence.isEmpty())
    return 0;
  return ShortCutFromQt(sequence[0].key(), sequence[0].keyboardModifiers());
}

void THotKeyEdit::SetShortCut(int shortCut) { setKeySequence(KeySequenceFromShortCut(TShortCut(shortCut))); }

void THotKeyEdit::keyPressEvent(QKeyEvent *event) {
  const int key = event->key();
  const bool modifierOnly = key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt ||
                            key == Qt::Key_Meta || key == Qt::Key_AltGr;
  // A modifier alone or a repeat of a held key must not reach the clear below, or holding Ctrl
  // would already wipe the shown shortcut.
  if (modifierOnly || event->isAutoRepeat()) {
    QKeySequenceEdit::keyPressEvent(event);
    return;
  }
  // Kept so that a key without a shortcut number leaves the field as it was: with Ctrl+S shown,
  // such a key brings Ctrl+S back instead of a chord that would be stored as 0.
  const QKeySequence before = keySequence();
  // Every chord starts a new recording, so the field never holds a second one.
  clear();
  QKeySequenceEdit::keyPressEvent(event);
  if (!keySequence().isEmpty() && !ShortCut())
    setKeySequence(before);
}

namespace {
// One entry of the special menu. Its position in the table is the tag that DoSpecialShortcut
// takes, and ShortCut combines modifier flags with a virtual key.
struct TSpecialShortcut {
  const char *Caption;
  int ShortCut;
};

// By the Tag of their popup items.
const TSpecialShortcut kSpecialShortcuts[] = {
    {"Strg+Leerzeichen", scCtrl | vk::Space},
    {"Umsch+Leerzeichen", scShift | vk::Space},
    {"Strg+Alt+Leerzeichen", scCtrl | scAlt | vk::Space},
    {"Umsch+Strg+Leerzeichen", scShift | scCtrl | vk::Space},
    {"Umsch+Alt+Leerzeichen", scShift | scAlt | vk::Space},
    {"Umsch+Strg+Alt+Leerzeichen", scShift | scCtrl | scAlt | vk::Space},
    {"Strg+Enter", scCtrl | vk::Return},
    {"Umsch+Enter", scShift | vk::Return},
    {"Strg+Alt+Enter", scCtrl | scAlt | vk::Return},
    {"Umsch+Strg+Enter", scShift | scCtrl | vk::Return},
    {"Umsch+Alt+Enter", scShift | scAlt | vk::Return},
    {"Umsch+Strg+Alt+Enter", scShift | scCtrl | scAlt | vk::Return},
};
}  // namespace

// Builds the controls, then fills them at once through FormCreate. The host must therefore arrive
// complete: ShortCut, SetShortCut, Category, Tag and SetTag are called unchecked, while Bindings,
// ReadOriginalShortcuts and ApplyCompletionShortCuts may be left empty.
TformShortcuts::TformShortcuts(TShortcutsHost host, QWidget *parent) : QDialog(parent), FHost(std::move(host)) {
  setObjectName(QStringLiteral("TformShortcuts"));
  setWindowTitle(QStringLiteral("Tastenkürzel"));
  resize(560, 520);
  auto *layout = new QVBoxLayout(this);
  listView = Named<QTreeWidget>(this, "listView");
  listView->setColumnCount(2);
  listView->setHeaderLabels({QStringLiteral("Befehl"), QStringLiteral("Tastenkürzel")});
  listView->setRootIsDecorated(false);
  listView->setSelectionMode(QAbstractItemView::SingleSelection);
  listView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  listView->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  layout->addWidget(listView, 1);
  buttonReset = Named<QPushButton>(this, "buttonReset");
  buttonReset->setText(QStringLiteral("Alles &zurücksetzen"));
  buttonReset->setAutoDefault(false);
  auto *resetRow = new QHBoxLayout;
  resetRow->addWidget(buttonReset);
  resetRow->addStretch();
  layout->addLayout(resetRow);

  groupBoxEdit = Named<QGroupBox>(this, "groupBoxEdit");
  groupBoxEdit->setTitle(QStringLiteral("Tastenkürzel editieren"));
  auto *grid = new QGridLayout(groupBoxEdit);
  labelHotKey = Named<QLabel>(groupBoxEdit, "labelHotKey");
  labelHotKey->setText(QStringLiteral("Tastenkürzel:"));
  hotKey = Named(new THotKeyEdit(groupBoxEdit), "hotKey");
  labelHotKey->setBuddy(hotKey);
  labelProgramPluginScript = Named<QLabel>(groupBoxEdit, "labelProgramPluginScript");
  labelProgramPluginScript->setText(QStringLiteral("Programm/Plugin/Script:"));
  comboBoxProgramPluginScript = Named<QComboBox>(groupBoxEdit, "comboBoxProgramPluginScript");
  labelProgramPluginScript->setBuddy(comboBoxProgramPluginScript);
  labelNote = Named<QLabel>(groupBoxEdit, "labelNote");
  labelNote->setText(QStringLiteral("Achtung: Bei Änderungen an Programmen, Plugins oder Scripts besteht die "
                                    "Möglichkeit dass der Shortcut nicht mehr wie gewünscht funktioniert."));
  labelNote->setWordWrap(true);
  buttonChangesOk = Named<QPushButton>(groupBoxEdit, "buttonChangesOk");
  buttonChangesOk->setText(QStringLiteral("Änderungen &bestätigen"));
  buttonSpecial = Named<QPushButton>(groupBoxEdit, "buttonSpecial");
  buttonSpecial->setText(QStringLiteral("&Spezial-Tastenkürzel"));
  buttonSpecial->setAutoDefault(false);
  grid->addWidget(labelHotKey, 0, 0);
  grid->addWidget(hotKey, 0, 1);
  grid->addWidget(buttonSpecial, 0, 2);
  grid->addWidget(labelProgramPluginScript, 1, 0);
  grid->addWidget(comboBoxProgramPluginScript, 1, 1, 1, 2);
  grid->addWidget(labelNote, 2, 0, 1, 3);
  grid->addWidget(buttonChangesOk, 3, 2);
  grid->setColumnStretch(1, 1);
  layout->addWidget(groupBoxEdit);
  buttonClose = Named<QPushButton>(this, "buttonClose");
  buttonClose->setText(QStringLiteral("&Schließen"));
  buttonClose->setAutoDefault(false);
  auto *closeRow = new QHBoxLayout;
  closeRow->addStretch();
  closeRow->addWidget(buttonClose);
  layout->addLayout(closeRow);

  popupShortcut = new QMenu(this);
  popupShortcut->setObjectName(QStringLiteral("popupShortcut"));
  auto *remove = popupShortcut->addAction(QStringLiteral("Tastenkürzel entfernen"));
  remove->setObjectName(QStringLiteral("menuRemove"));
  connect(remove, &QAction::triggered, this, &TformShortcuts::buttonRemoveClick);
  popupShortcut->addSeparator();
  // The tag is captured by value, as each item needs its own number after the loop has ended.
  for (int tag = 0; tag < int(std::size(kSpecialShortcuts)); ++tag) {
    auto *item = popupShortcut->addAction(QString::fromUtf8(kSpecialShortcuts[tag].Caption));
    item->setObjectName(QStringLiteral("menuSpecial%1").arg(tag));
    item->setProperty("Tag", tag);
    connect(item, &QAction::triggered, this, [this, tag] { DoSpecialShortcut(tag); });
  }
  // Replaces the field's own context menu with the one that buttonSpecial also opens.
  hotKey->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(hotKey, &QWidget::customContextMenuRequested, this,
          [this](const QPoint &at) { popupShortcut->popup(hotKey->mapToGlobal(at)); });

  multiLanguage = new ThvMultiLanguage(this);
  multiLanguage->setObjectName(QStringLiteral("multiLanguage"));
  multiLanguage->Loaded();

  connect(listView, &QTreeWidget::itemSelectionChanged, this, &TformShortcuts::listViewSelectItem);
  connect(listView, &QTreeWidget::itemDoubleClicked, this, &TformShortcuts::listViewDblClick);
  connect(buttonChangesOk, &QPushButton::clicked, this, &TformShortcuts::buttonChangesOkClick);
  connect(buttonSpecial, &QPushButton::clicked, this, &TformShortcuts::buttonSpecialClick);
  connect(buttonReset, &QPushButton::clicked, this, &TformShortcuts::buttonResetClick);
  connect(buttonClose, &QPushButton::clicked, this, &QDialog::close);
  // Comes last because filling the rows needs multiLanguage for the descriptions and ends in
  // listViewSelectItem, which touches most of the edit controls.
  FormCreate();
}

// Looks up the action's German line and passes it as the default for the translation. An action
// without a line gives an empty default.
QString TformShortcuts::Description(const QAction *action) const {
  // The equals sign belongs to the prefix, so that a name such as "actionSave" does not match the
  // line of "actionSaveAs".
  const QString prefix = action->objectName() + QLatin1Char('=');
  QString description;
  for (const QString &line : FDescriptions)
    if (line.startsWith(prefix)) {
      description = line.mid(prefix.size());
      break;
    }
  return multiLanguage->GetString(action->objectName(), description);
}

QString TformShortcuts::ShortCutText(int shortCut) const {
  return KeySequenceFromShortCut(TShortCut(shortCut)).toString(QKeySequence::NativeText);
}

// The categories "none" and "insert" have no binding; every other category counts as bindable and
// gets the second list.
bool TformShortcuts::Bindable(const QAction *action) const {
  const QString category = FHost.Category(action);
  return category != QLatin1String("none") && category != QLatin1String("insert");
}

void TformShortcuts::FillRows() {
  {
    // Signals are blocked while rows come and go, so listViewSelectItem does not run on a
    // half-filled list. The block scope ends before the one call made by hand below.
    const QSignalBlocker blocker(listView);
    listView->setUpdatesEnabled(false);
    listView->clear();
    for (const QAction *action : FHost.Actions)
      listView->addTopLevelItem(new QTreeWidgetItem({Description(action), ShortCutText(FHost.ShortCut(action))}));
    listView->setUpdatesEnabled(true);
    if (listView->topLevelItemCount())
      listView->setCurrentItem(listView->topLevelItem(0));
  }
  // Called directly because the selection of the first row was made with signals blocked. With no
  // rows it disables and empties the edit controls.
  listViewSelectItem();
}

void TformShortcuts::FormCreate() {
  FDescriptions = ShortcutDescriptions();
  FillRows();
}

// Loads the selected command into the edit controls, dropping whatever was typed there but not
// confirmed. Without a selection the row is -1, and both the shortcut and the binding list are
// emptied.
void TformShortcuts::listViewSelectItem() {
  QTreeWidgetItem *item = listView->currentItem();
  const int row = item && item->isSelected() ? listView->indexOfTopLevelItem(item) : -1;
  const bool selected = row >= 0 && row < FHost.Actions.size();
  for (QWidget *widget : std::initializer_list<QWidget *>{hotKey, labelHotKey, buttonChangesOk, buttonSpecial})
    widget->setEnabled(selected);
  const bool bindable = selected && Bindable(FHost.Actions[row]);
  for (QWidget *widget : std::initializer_list<QWidget *>{labelProgramPluginScript, labelNote, comboBoxProgramPluginScript})
    widget->setEnabled(bindable);
  comboBoxProgramPluginScript->clear();
  if (!selected) {
    hotKey->SetShortCut(0);
    return;
  }
  QAction *action = FHost.Actions[row];
  hotKey->SetShortCut(FHost.ShortCut(action));
  if (!bindable)
    return;
  // The blank entry takes index 0, so the list index equals the command's tag: tag 0 is unbound
  // and tag 2 is the second binding.
  comboBoxProgramPluginScript->addItem(QString());
  if (FHost.Bindings)
    comboBoxProgramPluginScript->addItems(FHost.Bindings(FHost.Category(action)));
  // A tag beyond the list shows no entry. With three bindings the count is 4, so tag 3 selects the
  // last one and tag 4 gives -1.
  comboBoxProgramPluginScript->setCurrentIndex(FHost.Tag(action) < comboBoxProgramPluginScript->count() ? FHost.Tag(action) : -1);
}

// Writes the edited chord and binding to the selected command. A chord held by another command is
// taken from it only after a question; an empty chord skips the search, as any number of commands
// may have none.
void TformShortcuts::buttonChangesOkClick() {
  QTreeWidgetItem *item = listView->currentItem();
  const int row = item && item->isSelected() ? listView->indexOfTopLevelItem(item) : -1;
  if (row < 0 || row >= FHost.Actions.size())
    return;
  QAction *selected = FHost.Actions[row];
  int shortCut = hotKey->ShortCut();
  if (shortCut) {
    for (int i = 0; i < FHost.Actions.size(); ++i) {
      QAction *holder = FHost.Actions[i];
      // Keeping one's own shortcut takes it from no one.
      if (holder == selected || FHost.ShortCut(holder) != shortCut)
        continue;
      const QString holderText = Description(holder);
      // The default text has three gaps: the holder is named twice, as the present owner and as
      // the one losing the shortcut, then the selected command.
      const QString question = FillPercentS(
          multiLanguage->GetString(
              QStringLiteral("ShortcutInUse"),
              QStringLiteral("Das Tastenkürzel wird bereits von '%s' genutzt!$line_break$Soll dieses Tastenkürzel für "
                             "'%s' entfernt werden und für '%s' zugewiesen werden?.")),
          {holderText, holderText, item->text(0)});
      if (ShowMessageBox(this, question,
                         multiLanguage->GetString(QStringLiteral("TitleInformation"), QStringLiteral("Information")),
                         MB_OKCANCEL | MB_ICONINFORMATION) != mrOk) {
        // Refusing puts the command's own stored shortcut back into the field and returns before
        // anything is assigned to it.
        hotKey->SetShortCut(FHost.ShortCut(selected));
        hotKey->setFocus();
        return;
      }
      FHost.SetShortCut(holder, 0);
      // Index i serves both lists, so the holder's row is cleared together with its action.
      listView->topLevelItem(i)->setText(1, QString());
    }
  }
  FHost.SetShortCut(selected, shortCut);
  item->setText(1, ShortCutText(shortCut));
  if (!Bindable(selected))
    return;
  // Removing the shortcut of a bindable command also removes its binding: index 0 leads to tag 0
  // below.
  if (!shortCut)
    comboBoxProgramPluginScript->setCurrentIndex(0);
  // An index of -1, where no entry is selected, counts as unbound.
  const int tag = qMax(0, comboBoxProgramPluginScript->currentIndex());
  FHost.SetTag(selected, tag);
  // A bindable command without a binding keeps no shortcut, so the one assigned above is taken
  // back from the field, the row and the action.
  if (tag == 0) {
    hotKey->SetShortCut(0);
    item->setText(1, QString());
    FHost.SetShortCut(selected, 0);
  }
}

// Only fills the key field, as the remove item does; the command changes when the user confirms. A
// tag outside the table is ignored.
void TformShortcuts::DoSpecialShortcut(int tag) {
  if (tag >= 0 && tag < int(std::size(kSpecialShortcuts)))
    hotKey->SetShortCut(kSpecialShortcuts[tag].ShortCut);
}

void TformShortcuts::buttonSpecialClick() {
  popupShortcut->popup(buttonSpecial->mapToGlobal(buttonSpecial->rect().bottomRight()));
}

void TformShortcuts::buttonRemoveClick() { hotKey->SetShortCut(0); }

void TformShortcuts::listViewDblClick() { hotKey->setFocus(); }

// Asks first, since the reset replaces the shortcuts of the actions themselves and not just the
// rows.
void TformShortcuts::buttonResetClick() {
  const QString question = multiLanguage->GetString(
      QStringLiteral("ResetShortcuts"), QStringLiteral("Möchten Sie die Tastenkürzel wirklich zurücksetzen?$line_break$"
                                                       "Alle Änderungen gehen damit unwiderruflich verloren!"));
  if (ShowMessageBox(this, question,
                     multiLanguage->GetString(QStringLiteral("TitleConfirmation"), QStringLiteral("Bestätigung")),
                     MB_OKCANCEL | MB_ICONQUESTION) != mrOk)
    return;
  // If there is no reader or it reports false, the list stays as it is.
  if (!FHost.ReadOriginalShortcuts || !FHost.ReadOriginalShortcuts())
    return;
  // Runs after the original shortcuts are back in the actions, because the completion keys take
  // theirs from the commands.
  if (FHost.ApplyCompletionShortCuts)
    FHost.ApplyCompletionShortCuts();
  // Rebuilds every row from the actions, which also moves the selection to the first command.
  FillRows();
}
