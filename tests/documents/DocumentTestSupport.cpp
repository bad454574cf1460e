// What the document tests share: file bytes, the program's data folder, documents opened in a main window.
#include "DocumentTestSupport.h"

#include "app/uMain.h"
#include "documents/uChild.h"
#include "app/uMainChildren.h"
#include "platform/text/ProgramFiles.h"
#include "platform/ui/ModalRunner.h"
#include "services/uMainLists.h"
#include "services/uPaths.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

// Opened without text mode, so CR LF arrives as stored and byte comparisons cover the line ends.
// An empty result can also mean an empty file.
QByteArray ReadBytes(const QString &fileName) {
  QFile f(fileName);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool WriteBytes(const QString &fileName, const QByteArray &bytes) {
  QFile f(fileName);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QString WriteLinesIn(const QTemporaryDir &dir, const QString &name, const QStringList &lines) {
  const QString path = dir.filePath(name);
  WriteProgramLines(path, lines);
  return path;
}

void UseUserData(const QString &folder) {
  SetProgramDir(HV_TEST_PROGRAM_DIR);
  SetUserDataDir(folder);
}

bool PrepareUserData(const QString &folder) {
  UseUserData(folder);
  return CopyOriginalsToDataFolder();
}

void AnswerInTurn(QList<TModalRequest> &requests, QList<TModalReply> &replies) {
  SetModalAnswerer([&requests, &replies](const TModalRequest &request) -> std::optional<TModalReply> {
    // Recorded before a reply is chosen, so questions asked after the replies have run out still
    // show up in the list. Replies used are taken out of the caller's list; what remains there was
    // never asked for.
    requests << request;
    return replies.isEmpty() ? TModalReply{2} : replies.takeFirst();
  });
}

void ForgetDocuments() {
  // The answerer may hold references to lists of the test that is ending, so it must be dropped
  // along with the shared lists.
  SetModalAnswerer(nullptr);
  OpenedFileList.clear();
  CursorPositions.clear();
}

TformChild *OpenWrittenFile(TformMain &main, const QString &path, const QByteArray &bytes) {
  // The steps depend on each other from left to right: nothing is opened unless the bytes were
  // written, and the active document is looked up only after opening succeeded.
  return WriteBytes(path, bytes) && main.CreateMDIChild(path) ? ActiveChild(main) : nullptr;
}

TformChild *OpenTextWithCaret(TformMain &main, const QString &path, QString text) {
  const int caret = int(text.indexOf(u'|'));
  if (caret >= 0)
    text.remove(caret, 1);
  main.show();
  TformChild *child = OpenWrittenFile(main, path, text.toUtf8());
  // Lets the events pending from showing the window and opening the document run before the caret
  // is placed.
  QCoreApplication::processEvents();
  if (child && caret >= 0)
    child->GetActiveEditor()->SetCaretXY({caret + 1, 1});
  return child;
}
