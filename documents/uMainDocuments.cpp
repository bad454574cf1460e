// The main window's document bookkeeping: the extension map and its filters, the recent-files list.
#include "app/uMain.h"

#include "app/uPaths.h"
#include "platform/ini/MemIniFile.h"

void TMruList::Add(const QString &name) {
  // Taking the name out first keeps it from appearing twice and moves a known file to the front:
  // a, b, c with c added becomes c, a, b.
  Items.removeAll(name);
  Items.prepend(name);
  // The entries at the end were used longest ago, so they go first.
  while (Items.size() > MaxItems)
    Items.removeLast();
}

void TMruList::Remove(const QString &name) { Items.removeAll(name); }

void TformMain::LoadHighlighterExtensions() {
  const TMemIniFile map(UserDataPath(QStringLiteral("highlighters/extensions.dat")));
  HighlighterExtensions = ReadHighlighterExtensions(
      map, [this](const QString &key, const QString &defaultText) { return GetString(key, defaultText); });
  // Copies for the dialogs; they have to be set again whenever the map is reloaded.
  FOpenDialogFilter = HighlighterExtensions.FilterDocuments;
  FHtmlDialogFilter = HighlighterExtensions.FilterHtml;
}

void TformMain::LatestFiles(const QString &fileName) {
  tbxMRUList.Add(fileName);
  RebuildRecentMenus();
}
