// The most recently used files or projects of a menu, kept in the settings file.
#include "app/MruList.h"

#include "platform/ini/MemIniFile.h"
#include "platform/text/ProgramFiles.h"
#include "services/uSettingsTable.h"

void TMruList::LoadFromIni(const TMemIniFile &ini, const QString &section) {
  Items.clear();
  for (int i = 1; i <= MaxItems; ++i) {
    const QString item = ReadSettingText(ini, section, QStringLiteral("MRU%1").arg(i));
    if (!item.isEmpty())
      Items << item;
  }
}

// Rewrites the section in place, so a settings file keeps its order. A name
// the settings file cannot hold is left out and the numbers stay gapless.
void TMruList::SaveToIni(TMemIniFile &ini, const QString &section) const {
  int count = 0;
  for (const QString &item : Items)
    if (count < MaxItems && WriteSettingText(ini, section, QStringLiteral("MRU%1").arg(count + 1), item))
      ++count;
  for (const QString &key : ini.ReadSection(section)) {
    bool ok = false;
    const int number = key.mid(3).toInt(&ok);
    if (!key.startsWith(QLatin1String("MRU"), Qt::CaseInsensitive) || !ok || number > count)
      ini.DeleteKey(section, key);
  }
}

void TMruList::Add(const QString &name) {
  if (!FitsOneLine(name))
    return;
  Items.removeAll(name);
  Items.prepend(name);
  while (Items.size() > MaxItems)
    Items.removeLast();
}

void TMruList::Remove(const QString &name) { Items.removeAll(name); }
