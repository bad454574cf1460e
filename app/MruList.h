// The most recently used files or projects of a menu.
#pragma once

#include <QString>
#include <QStringList>

class TMemIniFile;

// The most recently used files or projects of a menu, stored as "MRU<n>" keys.
struct TMruList {
  QStringList Items;
  int MaxItems = 10;
  bool ShowPaths = true;
  void LoadFromIni(const TMemIniFile &ini, const QString &section);
  void SaveToIni(TMemIniFile &ini, const QString &section) const;
  // Puts a name at the top (once; the oldest beyond MaxItems drop out), or removes it.
  // A name with a line break or NUL cannot be stored and is not taken.
  void Add(const QString &name);
  void Remove(const QString &name);
};
