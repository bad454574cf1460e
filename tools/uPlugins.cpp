// The plug-in and script manager: which libraries and scripts are active, and the files a change moves.
#include "tools/uPlugins.h"

#include "platform/ini/MemIniFile.h"
#include "plugins/plugin_api.h"
#include "services/hvMultiLanguage.h"
#include "services/hvCommandAction.h"
#include "services/hvNamed.h"
#include "services/TextHelpers.h"

#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>

// Plug-in libraries and scripts are listed from a folder and its inactive subfolder, and changed
// check marks are turned into lists of files to move. PluginListItems collects the rows through
// AddFolder, and TformPlugins shows them sorted. Its Entries and Checked return lists matched by
// index, from which PluginMoves works out what to deactivate and activate; it only names the files
// and moves none. ListedPlugins and ListedPluginAction supply menus and bars, taking names from
// the same .dat files through PluginDescription. formPlugins is set by the dialog's constructor
// and cleared by its destructor.
TformPlugins *formPlugins = nullptr;

namespace {

// Adds the matching files of one folder, hidden ones included. Subfolders are not entered, so a
// scan of the plug-in folder does not pick up what lies in inactive. A folder that does not exist
// adds nothing.
void AddFolder(QList<TPluginListItem> &items, const QString &folder, bool active, const QString &language,
               const QString &pluginWord, const QString &scriptWord) {
  const QDir dir(folder);
  for (const QFileInfo &file : dir.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name)) {
    const QString suffix = file.suffix().toLower();
    const bool script = suffix == QLatin1String("vb") || suffix == QLatin1String("js");
    if (!script && suffix != QLatin1String(kPluginSuffix))
      continue;
    // Only the last extension is cut off: "tool.v2.js" looks for "tool.v2.dat".
    const QString name = PluginDescription(folder, file.completeBaseName(), language).Name;
    items << TPluginListItem{(script ? scriptWord : pluginWord) + QStringLiteral(": ") + name,
                             TPluginEntry{file.absoluteFilePath(), active}};
  }
}

// Lists the file and those of its side files that exist. `taken` holds the paths already listed:
// when a.js and a.vb both move, the first takes a.dat and a.ico and the second adds only itself. A
// main file that has vanished since the listing is skipped too.
void AddWithSideFiles(const QString &fileName, QStringList &files, QSet<QString> &taken) {
  const QFileInfo file(fileName);
  const QString base = file.dir().filePath(file.completeBaseName());
  for (const QString &candidate : {fileName, base + QStringLiteral(".dat"), base + QStringLiteral(".ico")})
    if (!taken.contains(candidate) && QFileInfo(candidate).isFile()) {
      taken.insert(candidate);
      files << candidate;
    }
}

}  // namespace

TPluginDescription PluginDescription(const QString &folder, const QString &base, const QString &language) {
  TPluginDescription description;
  if (const QString file = QDir(folder).filePath(base + QStringLiteral(".dat")); QFileInfo(file).isFile()) {
    const TMemIniFile ini(file);
    // The language is the section name. A missing key reads as empty, so a .dat without this
    // language falls back to `base` just like a missing .dat.
    description.Name = ini.ReadString(language, QStringLiteral("Name"), QString());
    description.Hint = ini.ReadString(language, QStringLiteral("Hint"), QString());
  }
  if (description.Name.isEmpty())
    description.Name = base;
  return description;
}

QList<TListedPlugin> ListedPlugins(const QString &folder, const QString &language,
                                   const std::function<bool(const QString &)> &accepted, const QString &hintFormat) {
  QList<TListedPlugin> listed;
  const QDir dir(folder);
  for (const QFileInfo &file : dir.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name)) {
    // `accepted` is called without a test, so it must hold a function.
    if (!accepted(file.suffix().toLower()))
      continue;
    const QString base = file.fileName().chopped(file.suffix().size() + 1);
    const TPluginDescription description = PluginDescription(dir.path(), base, language);
    QString hint = description.Hint;
    // The format is copied first because replace changes the string it is called on.
    if (hint.isEmpty())
      hint = QString(hintFormat).replace(QStringLiteral("%s"), description.Name);
    listed.append({file.absoluteFilePath(), description.Name, hint});
  }
  return listed;
}

QAction *ListedPluginAction(QWidget *place, const QIcon &icon, const QString &caption, const QString &hint,
                            int index) {
  // `place` becomes the parent and deletes the action with itself.
  auto *item = new QAction(icon, EscapeAmpersands(caption, false), place);
  item->setToolTip(hint);
  item->setStatusTip(hint);
  SetCommandTag(item, index);
  return item;
}

QList<TPluginListItem> PluginListItems(const QString &pluginsFolder, const QString &language,
                                       const QString &pluginWord, const QString &scriptWord) {
  QList<TPluginListItem> items;
  // The folder alone decides whether an entry is active. Active rows come first, an order SetItems
  // keeps between rows of equal text.
  AddFolder(items, pluginsFolder, true, language, pluginWord, scriptWord);
  AddFolder(items, QDir(pluginsFolder).filePath(QStringLiteral("inactive")), false, language, pluginWord, scriptWord);
  return items;
}

void PluginMoves(const QList<TPluginEntry> &entries, const QList<bool> &checked, QStringList &deactivate,
                 QStringList &activate) {
  // One set serves both loops, so no path can land in both lists.
  QSet<QString> taken;
  // Stops at the shorter list; an entry without a check value stays where it is. With A active and
  // checked, B active and unchecked, and C inactive and checked, B goes to `deactivate`, C to
  // `activate` and A to neither.
  for (qsizetype i = 0; i < entries.size() && i < checked.size(); ++i)
    if (entries[i].Active && !checked[i])
      AddWithSideFiles(entries[i].FileName, deactivate, taken);
  for (qsizetype i = 0; i < entries.size() && i < checked.size(); ++i)
    if (!entries[i].Active && checked[i])
      AddWithSideFiles(entries[i].FileName, activate, taken);
}

TformPlugins::TformPlugins(QWidget *parent) : QDialog(parent) {
  formPlugins = this;
  setObjectName(QStringLiteral("TformPlugins"));
  setWindowTitle(QStringLiteral("Plugins & Scripts"));
  setProperty("HelpKeyword", QStringLiteral("plugins"));
  resize(337, 321);

  auto *layout = new QVBoxLayout(this);
  groupBox = Named<QGroupBox>(this, "groupBox");
  groupBox->setTitle(QStringLiteral("Plugins & Scripts aktivieren"));
  auto *groupLayout = new QVBoxLayout(groupBox);
  listBox = Named<QListWidget>(groupBox, "listBox");
  groupLayout->addWidget(listBox);
  auto *markRow = new QHBoxLayout;
  const auto button = [this](QWidget *parent, const char *name, const QString &caption, const QString &hint) {
    auto *result = Named<QPushButton>(parent, name);
    result->setText(caption);
    result->setToolTip(hint);
    // Push buttons in a dialog are auto-default at first and would take Enter when focused.
    // Switched off, Enter goes to the default button, OK.
    result->setAutoDefault(false);
    return result;
  };
  buttonNone = button(groupBox, "buttonNone", QStringLiteral("&Keine mark."), QStringLiteral("Keine markieren"));
  buttonAll = button(groupBox, "buttonAll", QStringLiteral("Alle &mark."), QStringLiteral("Alle markieren"));
  markRow->addWidget(buttonNone);
  markRow->addWidget(buttonAll);
  markRow->addStretch(1);
  groupLayout->addLayout(markRow);
  layout->addWidget(groupBox, 1);

  auto *buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttonOk = button(this, "buttonOk", QStringLiteral("&OK"), QStringLiteral("OK"));
  buttonOk->setDefault(true);
  buttonCancel = button(this, "buttonCancel", QStringLiteral("&Abbrechen"), QStringLiteral("Abbrechen"));
  buttons->addWidget(buttonOk);
  buttons->addWidget(buttonCancel);
  layout->addLayout(buttons);

  multiLanguage = new ThvMultiLanguage(this);
  multiLanguage->setObjectName(QStringLiteral("multiLanguage"));
  multiLanguage->Loaded();

  connect(buttonAll, &QPushButton::clicked, this, &TformPlugins::buttonAllClick);
  connect(buttonNone, &QPushButton::clicked, this, &TformPlugins::buttonNoneClick);
  // 1 equals QDialog::Accepted. Cancel ends with 2 and Escape with 0, so a caller must test for 1
  // and not for a result other than 0.
  connect(buttonOk, &QPushButton::clicked, this, [this] { done(1); });
  connect(buttonCancel, &QPushButton::clicked, this, [this] { done(2); });
}

TformPlugins::~TformPlugins() {
  // If a second manager has been created meanwhile, the pointer names that one and must stay.
  if (formPlugins == this)
    formPlugins = nullptr;
}

void TformPlugins::SetItems(QList<TPluginListItem> items) {
  // The list came by value, so sorting leaves the caller's order alone. Case is ignored, and the
  // stable sort keeps rows of equal text in the order they came.
  std::stable_sort(items.begin(), items.end(), [](const TPluginListItem &a, const TPluginListItem &b) {
    return QString::compare(a.Text, b.Text, Qt::CaseInsensitive) < 0;
  });
  // Rows and FEntries are cleared and filled together: row i belongs to FEntries[i]. Sorting or
  // removing rows in the list box alone would make PluginMoves act on the wrong files.
  listBox->clear();
  FEntries.clear();
  for (const TPluginListItem &item : items) {
    auto *row = new QListWidgetItem(item.Text, listBox);
    row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
    row->setCheckState(item.Entry.Active ? Qt::Checked : Qt::Unchecked);
    FEntries << item.Entry;
  }
}

// The Active flags are those given to SetItems; clicks do not change them. PluginMoves needs this
// old state to compare with Checked.
QList<TPluginEntry> TformPlugins::Entries() const { return FEntries; }

// Reads the boxes as they stand now, in row order, so the result matches Entries index by index.
QList<bool> TformPlugins::Checked() const {
  QList<bool> checked;
  for (int i = 0; i < listBox->count(); ++i)
    checked << (listBox->item(i)->checkState() == Qt::Checked);
  return checked;
}

void TformPlugins::buttonAllClick() { CheckAll(true); }
void TformPlugins::buttonNoneClick() { CheckAll(false); }

// Changes only the boxes; FEntries keeps the state from before, so marking all and then none still
// leaves the active entries recognisable as changed.
void TformPlugins::CheckAll(bool checked) {
  for (int i = 0; i < listBox->count(); ++i)
    listBox->item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}
