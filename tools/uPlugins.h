// The plug-in and script manager: which libraries and scripts are active, and the files a change moves.
#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QGroupBox;
class QIcon;
class QWidget;
class QListWidget;
class QPushButton;
class ThvMultiLanguage;

// One library or script of the manager's list: active while it lies in plugins/, not in plugins/inactive/.
struct TPluginEntry {
  QString FileName;
  bool Active = false;
};

// One row of the manager: its text ("Plugin: name", "Script: name") and its file.
struct TPluginListItem {
  QString Text;
  TPluginEntry Entry;
};

// The name and hint of a library or script from [language] of the <base>.dat beside it: the name
// is `base` when none is given, the hint empty.
struct TPluginDescription {
  QString Name, Hint;
};
TPluginDescription PluginDescription(const QString &folder, const QString &base, const QString &language);

// One library or script the menus and bars list, with the name and hint of its .dat.
struct TListedPlugin {
  QString Path;
  QString Name;
  QString Hint;  // `hintFormat` with the name for "%s" when the .dat gives none
};
// The files of `folder` whose lower-case suffix `accepted` takes, sorted by file name (the
// numbered commands bind by this order).
QList<TListedPlugin> ListedPlugins(const QString &folder, const QString &language,
                                   const std::function<bool(const QString &)> &accepted, const QString &hintFormat);
// An item for the listed entry `index` in a menu or bar: caption (ampersands kept literal), hint as
// tool and status tip, the index as its command tag. The caller adds it and connects it.
QAction *ListedPluginAction(QWidget *place, const QIcon &icon, const QString &caption, const QString &hint, int index);

// The libraries and scripts of `pluginsFolder` and its inactive/ folder; other files are left out.
// The name comes from [language] Name of <base>.dat, else the file name without its extension.
QList<TPluginListItem> PluginListItems(const QString &pluginsFolder, const QString &language,
                                       const QString &pluginWord, const QString &scriptWord);

// The files to move for every entry whose check differs from its state, each with the .dat
// and .ico beside it. A file shared by a library and a script is moved once.
void PluginMoves(const QList<TPluginEntry> &entries, const QList<bool> &checked, QStringList &deactivate,
                 QStringList &activate);

// "Plugins & Scripts": a check box per library and script, checked meaning active.
class TformPlugins : public QDialog {
  Q_OBJECT
public:
  explicit TformPlugins(QWidget *parent = nullptr);
  ~TformPlugins() override;

  // Shows the items sorted by text, the active ones checked.
  void SetItems(QList<TPluginListItem> items);
  QList<TPluginEntry> Entries() const;
  QList<bool> Checked() const;

  void buttonAllClick();
  void buttonNoneClick();

  QGroupBox *groupBox;
  QListWidget *listBox;
  QPushButton *buttonNone, *buttonAll, *buttonOk, *buttonCancel;
  ThvMultiLanguage *multiLanguage;

private:
  void CheckAll(bool checked);
  QList<TPluginEntry> FEntries;
};

// The open manager, none while it is closed.
extern TformPlugins *formPlugins;
