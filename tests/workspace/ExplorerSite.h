// A small site for the explorer tests: a data folder for the main window and a folder with two sub-folders and two pages.
#pragma once

#include "platform/text/ProgramFiles.h"
#include "services/uMainLists.h"
#include "services/uPaths.h"
#include "workspace/ShellCtrls.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

inline void Touch(const QString &path) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
}

inline QStringList Captions(const TShellListView *list) {
  QStringList names;
  for (int row = 0; row < list->ItemCount(); ++row)
    names << list->GetFolder(row)->ItemCaption();
  return names;
}

// site/css, site/img, site/index.html and site/about.html in a fresh folder
// that also holds the main window's data folder.
class TExplorerSite {
public:
  void Make() {
    FDir = std::make_unique<QTemporaryDir>();
    SetProgramDir(HV_TEST_PROGRAM_DIR);
    SetUserDataDir(FDir->filePath("Halvetra - Morvanti"));
    QVERIFY(CopyOriginalsToDataFolder());
    QVERIFY(QDir().mkpath(Folder(QStringLiteral("css"))));
    QVERIFY(QDir().mkpath(Folder(QStringLiteral("img"))));
    Touch(Folder(QStringLiteral("index.html")));
    Touch(Folder(QStringLiteral("about.html")));
  }
  void WriteConfig(const QStringList &lines) {
    QVERIFY(QDir().mkpath(UserDataPath("data")));
    QVERIFY(WriteProgramLines(UserDataPath("data/config.dat"), lines));
  }
  QString Folder(const QString &name) const { return FDir->filePath(QStringLiteral("site/") + name); }
  QString Path(const QString &name) const { return FDir->filePath(name); }

private:
  std::unique_ptr<QTemporaryDir> FDir;
};
