// A main window for the tests: a user folder of its own filled with the shipped lists, every question answered in turn.
#pragma once

#include "platform/ui/ModalRunner.h"

#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <memory>

class TformMain;

// Made in a test's init() and released in its cleanup(): the user folder is a
// temporary "Halvetra - Morvanti" folder with the shipped lists and the
// settings path set to it; every question is recorded in Requests and answered
// with the next of Replies (cancel once none is left). The window is made, with
// its whole start-up, on the first Main(), so a test can write the user folder's
// files before. Release() closes the window first, then forgets the shared lists
// and the answerer, and removes the folder.
class TMainWindowFixture {
public:
  TMainWindowFixture();
  ~TMainWindowFixture();
  TMainWindowFixture(const TMainWindowFixture &) = delete;
  TMainWindowFixture &operator=(const TMainWindowFixture &) = delete;

  // What Prepare() puts in the user folder: the shipped lists, or nothing (the
  // folder is not made), as before the program's very first start.
  enum class TUserFolder { Filled, Empty };
  // False when the temporary folder could not be made or the user folder filled.
  bool Prepare(TUserFolder userFolder = TUserFolder::Filled);
  void Release();
  TformMain &Main();
  bool MainMade() const { return FMain != nullptr; }
  // The temporary folder, which holds the user folder "Halvetra - Morvanti".
  const QTemporaryDir &Dir() const { return *FDir; }
  QString Path() const;
  QString FilePath(const QString &name) const;
  // The user folder and a file in it (e.g. "data/config.dat").
  QString UserFolder() const;
  QString UserFile(const QString &name) const;

  QList<TModalRequest> Requests;
  QList<TModalReply> Replies;

private:
  std::unique_ptr<QTemporaryDir> FDir;
  std::unique_ptr<TformMain> FMain;
};
