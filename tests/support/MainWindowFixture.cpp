// A main window for the tests on a user folder of its own.
#include "support/MainWindowFixture.h"

#include "DocumentTestSupport.h"
#include "app/uMain.h"

TMainWindowFixture::TMainWindowFixture() = default;

TMainWindowFixture::~TMainWindowFixture() { Release(); }

bool TMainWindowFixture::Prepare(TUserFolder userFolder) {
  Release();
  FDir = std::make_unique<QTemporaryDir>();
  if (!FDir->isValid())
    return false;
  if (userFolder == TUserFolder::Empty)
    UseUserData(UserFolder());
  else if (!PrepareUserData(UserFolder()))
    return false;
  Requests.clear();
  Replies.clear();
  AnswerInTurn(Requests, Replies);
  return true;
}

void TMainWindowFixture::Release() {
  // The window goes while the answerer and the folder still stand: its shut-down may ask or write.
  FMain.reset();
  if (FDir) {
    ForgetDocuments();
    FDir.reset();
  }
}

TformMain &TMainWindowFixture::Main() {
  if (!FMain)
    FMain = std::make_unique<TformMain>();
  return *FMain;
}

QString TMainWindowFixture::Path() const { return FDir ? FDir->path() : QString(); }

QString TMainWindowFixture::FilePath(const QString &name) const { return FDir ? FDir->filePath(name) : QString(); }

QString TMainWindowFixture::UserFolder() const { return FilePath(QStringLiteral("Halvetra - Morvanti")); }

QString TMainWindowFixture::UserFile(const QString &name) const { return UserFolder() + QLatin1Char('/') + name; }
