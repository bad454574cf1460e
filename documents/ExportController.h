// Exporting the active document, coloured by its highlighter, as an HTML page or an RTF document.
#pragma once

#include <QObject>

class QAction;
class TDocumentHost;
class TFrameHost;

// Datei → Exportieren: the active document as an HTML page or an RTF document. The main window
// makes one with its export command.
class TExportController : public QObject {
  Q_OBJECT
public:
  TExportController(TFrameHost &frame, TDocumentHost &documents, QAction *exportCommand, QObject *parent);

  void DoExport();

private:
  TFrameHost &FFrame;
  TDocumentHost &FDocuments;
};
