// A small site for the explorer tests: a main-window fixture and a folder with two sub-folders and two pages.
#pragma once

#include "platform/text/ProgramFiles.h"
#include "services/uMainLists.h"
#include "services/uPaths.h"
#include "support/MainWindowFixture.h"
#include "workspace/ShellCtrls.h"

#include <QDir>
#include <QFile>
#include <QtTest>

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

// site/css, site/img, site/index.html and site/about.html in the folder of a
// main-window fixture, beside the main window's user folder.
class TExplorerSite {
public:
  void Make() {
    QVERIFY(FFixture.Prepare());
    QVERIFY(QDir().mkpath(Folder(QStringLiteral("css"))));
    QVERIFY(QDir().mkpath(Folder(QStringLiteral("img"))));
    Touch(Folder(QStringLiteral("index.html")));
    Touch(Folder(QStringLiteral("about.html")));
  }
  // Forgets the shared lists and the answerer and removes the folder.
  void Release() { FFixture.Release(); }
  void WriteConfig(const QStringList &lines) {
    QVERIFY(QDir().mkpath(FFixture.UserFile(QStringLiteral("data"))));
    QVERIFY(WriteProgramLines(FFixture.UserFile(QStringLiteral("data/config.dat")), lines));
  }
  QString Folder(const QString &name) const { return Path(QStringLiteral("site/") + name); }
  QString Path(const QString &name) const { return FFixture.FilePath(name); }

private:
  TMainWindowFixture FFixture;
};
