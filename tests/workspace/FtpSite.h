// A running test FTP server and a main window set up to reach it, for the FTP explorer tests.
#pragma once

#include "ExplorerSite.h"
#include "app/uMain.h"
#include "platform/ftp/FtpClient.h"
#include "platform/ui/ModalRunner.h"
#include "support/FtpServerFixture.h"
#include "workspace/FtpSound.h"

#include <QFile>
#include <QMutex>
#include <QThread>
#include <QLocale>
#include <QTreeWidget>

// Writes `bytes` to `path`, making its folder.
inline void WriteWithFolder(const QString &path, const QByteArray &bytes) {
  QVERIFY(QDir().mkpath(QFileInfo(path).path()));
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

inline QStringList FtpCaptions(const QTreeWidget *list) {
  QStringList names;
  for (int i = 0; i < list->topLevelItemCount(); ++i)
    names << list->topLevelItem(i)->text(0);
  return names;
}

// Points the main window's client at the server with the right password; the FTP
// list is the right pane so listings fill it.
inline void AimAtServer(TformMain &main, const TFtpServerFixture &server, const QString &startFolder = QString()) {
  main.Ftp().idFTP->Host = server.Host();
  main.Ftp().idFTP->Port = server.Port();
  main.Ftp().idFTP->Username = server.User();
  main.Ftp().idFTP->Password = server.Password();
  main.Ftp().idFTP->Passive = true;
  main.Ftp().FFtpStartFolder = startFolder;
  main.Ftp().FFtpCurrentDir = startFolder;
  main.Ftp().FFtpChangeToLocalDir = false;
  main.Explorer().DoChangeExplorerViewMode(main.Explorer().barExplorerRightFTP);
}

// Every question is recorded and answered from a queue of results (OK when the queue is empty).
struct TRecordedQuestions {
  QList<TModalRequest> Requests;
  QList<TModalReply> Replies;
  void Install() {
    SetModalAnswerer([this](const TModalRequest &request) -> std::optional<TModalReply> {
      Requests << request;
      if (Replies.isEmpty())
        return TModalReply{1};
      return Replies.takeFirst();
    });
  }
  QStringList Texts() const {
    QStringList texts;
    for (const TModalRequest &request : Requests)
      texts << request.Text;
    return texts;
  }
};

// The names of the sounds asked for, in order. The player runs on the sounds' own thread;
// `playMs` lets each sound take that long, as a real device does while it plays.
class TSoundLog {
public:
  void Install(int playMs = 0) {
    FinishFtpSounds();
    Clear();
    SetFtpSoundPlayer([this, playMs](const QString &path) {
      if (playMs > 0)
        QThread::msleep(playMs);
      QMutexLocker lock(&FLock);
      FNames << QFileInfo(path).fileName();
    });
  }
  void Clear() {
    QMutexLocker lock(&FLock);
    FNames.clear();
  }
  // Every sound asked for so far, once it has played.
  QStringList Played() {
    FinishFtpSounds();
    QMutexLocker lock(&FLock);
    return FNames;
  }

private:
  QMutex FLock;
  QStringList FNames;
};
