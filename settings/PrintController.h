// Printing: the two print engines, the print options and margins, the preview and list prints.
#pragma once

#include "platform/print/SrcEditPrint.h"
#include "services/PrintSettings.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>

class QPrinter;
class TFrameHost;
class TImageList;
class TSrcWebHighlighter;
class TformChild;
class TformPrintOptions;
class TformPrintPreview;

// Prints documents (Print, Print setup, Print preview) and lists through their
// own engine. The engines read the print settings held here; only the print
// options' OK changes them (remember = true).
class TPrintController : public QObject {
  Q_OBJECT

public:
  // `htmlHighlighter` dims the languages away from the caret, which a print
  // does not; `images` gives the preview window its picture.
  TPrintController(TFrameHost &frame, TSrcWebHighlighter *htmlHighlighter, const TImageList &images,
                   QObject *parent = nullptr);
  ~TPrintController() override;

  void LoadPrintMargins();
  void SavePrintMargins(QString &failures);
  void PreparePrintEngine(bool remember, bool extra);
  void DoPrint();
  void DoPrintSetup();
  void DoPrintPreview();
  // Prints a document through the print dialog with its page range.
  void PrintDocument(TformChild &child);
  // Prints lines with a title through the list engine and the print dialog
  // (no page range); false when nothing was printed.
  bool PrintList(const QStringList &lines, const QString &title);
  // The print options dialog filled from the print settings; true after OK.
  bool RunPrintOptions();
  // The print dialog for an engine's pages; true after OK.
  bool ExecutePrintDialog(TSrcEditPrint &engine, bool pageRange);
  // Prints the engine's pages with the dialog's copies (and range, when it
  // offered one); margins without room for a line are reported, nothing printed.
  bool PrintPages(TSrcEditPrint &engine, bool pageRange);
  // The print options dialog, made on first use and kept.
  TformPrintOptions *PrintOptions();
  // The printer the print dialogs and the page setup share.
  QPrinter *Printer();

  std::unique_ptr<TSrcEditPrint> srcEditPrint = std::make_unique<TSrcEditPrint>(),
                                 srcEditPrintExtra = std::make_unique<TSrcEditPrint>();
  std::unique_ptr<QPrinter> FPrinter;
  TformPrintOptions *formPrintOptions = nullptr;
  TformPrintPreview *formPrintPreview = nullptr;
  // The print settings in force: read at start-up; the print options replace the [Printer] part,
  // the main window the editor's font and tab width when the options dialog changed them.
  TPrintSettings FPrintSettings;

private:
  TFrameHost &FFrame;
  TSrcWebHighlighter *FHtmlHighlighter;
  const TImageList &FImages;
};
