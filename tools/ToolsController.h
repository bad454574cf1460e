// The image viewer, the database accounts and the MySQL window as the main window's commands open them.
#pragma once

#include "tools/uImageViewer.h"

#include <QObject>

#include <functional>

class TFrameHost;
class TSrcCustomHighlighter;

// Opens the tool windows: the image viewer (with an image too), the database
// accounts editor and the MySQL window; loads the database accounts at start-up.
class TToolsController : public QObject {
  Q_OBJECT

public:
  // `imageViewerHost` gives what the image viewer asks of the program at the
  // moment it opens; `sqlHighlighter` colours the MySQL window's statements.
  TToolsController(TFrameHost &frame, std::function<TImageViewerHost()> imageViewerHost,
                   TSrcCustomHighlighter *sqlHighlighter, QObject *parent = nullptr);

  // The accounts of data/database.dat; the MySQL client library is bound here, once.
  void LoadDatabaseAccounts();
  void DoOpenDatabaseData();
  void DoOpenSQL();
  void DoOpenImageViewer();
  void ShowImageInViewer(const QString &fileName);

private:
  TFrameHost &FFrame;
  std::function<TImageViewerHost()> FImageViewerHost;
  TSrcCustomHighlighter *FSqlHighlighter;
};
