// Printing: the two print engines, print options and margins, preview and list prints.
#include "settings/PrintController.h"

#include "documents/uChild.h"
#include "platform/shell/ImageLists.h"
#include "platform/highlighters/SrcWebHighlighter.h"
#include "platform/print/SrcEditPrintPreview.h"
#include "platform/text/ProgramFiles.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "services/FrameHost.h"
#include "services/VMDetection.h"
#include "services/TextHelpers.h"
#include "services/uPaths.h"
#include "services/uSettingsIni.h"
#include "services/uSettingsTable.h"
#include "settings/uMargins.h"
#include "settings/uPrintOptions.h"
#include "settings/uPrintPreview.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace {

// The HTML highlighter dims the languages away from the caret while its
// switch is on; a print shows every language in colour, so the switch is off
// for the command and back as it was on every way out.
class THighlighterSwitchOff {
public:
  explicit THighlighterSwitchOff(TSrcWebHighlighter *highlighter)
      : FHighlighter(highlighter), FWas(highlighter && highlighter->ActiveHighlighterSwitch()) {
    // Without a highlighter, or with the switch already off, FWas is false and neither end touches
    // anything. That makes nesting work: a print started from the preview finds the switch off,
    // and its inner object does not turn it on again while the preview is still open.
    if (FWas)
      FHighlighter->SetActiveHighlighterSwitch(false);
  }
  ~THighlighterSwitchOff() {
    if (FWas)
      FHighlighter->SetActiveHighlighterSwitch(true);
  }
  // A copy would turn the switch back on when the first of the two is destroyed.
  THighlighterSwitchOff(const THighlighterSwitchOff &) = delete;
  THighlighterSwitchOff &operator=(const THighlighterSwitchOff &) = delete;

private:
  TSrcWebHighlighter *FHighlighter;
  bool FWas;
};

}  // namespace

TPrintController::TPrintController(TFrameHost &frame, TSrcWebHighlighter *htmlHighlighter, const TImageList &images,
                                   QObject *parent)
    : QObject(parent), FFrame(frame), FHtmlHighlighter(htmlHighlighter), FImages(images) {}

TPrintController::~TPrintController() = default;

void TPrintController::LoadPrintMargins() {
  QFile file(UserDataPath(QStringLiteral("data/margins.dat")));
  QByteArray record;
  if (file.open(QIODevice::ReadOnly))
    record = file.read(TSrcEditPrintMargins::RecordSize);
  // A missing, short or unusable file leaves the engine's own margins; start-up goes on.
  const TSrcEditPrintMargins margins = TSrcEditPrintMargins::LoadFromRecord(record).value_or(TSrcEditPrintMargins());
  srcEditPrint->SetMargins(margins);
  srcEditPrintExtra->SetMargins(margins);
}

// One record serves both engines, because loading and the margins dialog give them the same
// margins. A failed write adds the file name to `failures` as a new line and raises nothing.
void TPrintController::SavePrintMargins(QString &failures) {
  const QString name = UserDataPath(QStringLiteral("data/margins.dat"));
  if (!WriteFileAtomic(name, srcEditPrint->Margins().SaveToRecord()))
    failures += QStringLiteral("\r\n") + name;
}

TformPrintOptions *TPrintController::PrintOptions() {
  if (formPrintOptions)
    return formPrintOptions;
  formPrintOptions = new TformPrintOptions(FFrame.FrameWindow());
  formPrintOptions->HelpParent = VirtualMachineKind5 ? FFrame.FrameWindow() : nullptr;
  // Page setup works on the shared printer, so the paper and orientation chosen here reach the
  // engine when the next print or preview copies the printer's page layout.
  formPrintOptions->OnPrintSetup = [this] {
    QPageSetupDialog dialog(Printer(), formPrintOptions);
    ExecModal(&dialog);
  };
  formPrintOptions->OnSetMargins = [this] {
    TformMargins dialog(formPrintOptions);
    dialog.ShowMargins(srcEditPrint->Margins());
    // StoreMargins works on a copy: after a cancel, or when it answers false, both engines keep
    // their margins.
    TSrcEditPrintMargins margins = srcEditPrint->Margins();
    if (ExecModal(&dialog) != 1 || !dialog.StoreMargins(margins))
      return;
    srcEditPrint->SetMargins(margins);
    srcEditPrintExtra->SetMargins(margins);
  };
  return formPrintOptions;
}

// Created at the first call and the same object from then on, so choices made in one dialog are
// still there in the next.
QPrinter *TPrintController::Printer() {
  if (!FPrinter)
    FPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
  return FPrinter.get();
}

// Sets an engine up afresh from FPrintSettings before each use. With `remember` the dialog's
// controls are copied into the settings first, provided the dialog exists. `extra` picks the list
// engine, which takes the font, header and footer from the settings but has a fixed tab width of 4
// and no line numbers, highlighting or background.
void TPrintController::PreparePrintEngine(bool remember, bool extra) {
  if (remember && formPrintOptions) {
    FPrintSettings.Texts = formPrintOptions->Texts();
    FPrintSettings.LineNumbers = formPrintOptions->checkBoxLineNumbers->isChecked();
    FPrintSettings.Highlight = formPrintOptions->checkBoxHighlight->isChecked();
    FPrintSettings.UseBackground = formPrintOptions->checkBoxBackground->isChecked();
  }
  const QFont font = PrintFont(FPrintSettings.FontName, FPrintSettings.FontSize);
  TSrcEditPrint &engine = extra ? *srcEditPrintExtra : *srcEditPrint;
  // The loop below only adds items, so without clearing, every further print would repeat the
  // header and footer lines.
  engine.Header().Clear();
  engine.Footer().Clear();
  engine.SetTabWidth(extra ? 4 : FPrintSettings.TabSize);
  engine.SetLineNumbers(!extra && FPrintSettings.LineNumbers);
  engine.SetHighlight(!extra && FPrintSettings.Highlight);
  engine.SetUseBackground(!extra && FPrintSettings.UseBackground);
  engine.SetFont(font);
  // The file name for the placeholders comes from the active document, also for a list print; with
  // no document open it is empty.
  const TformChild *child = FFrame.TakeActiveDocumentWindow();
  const QString fileName = child ? child->FileName() : QString();
  for (int i = 0; i < 12; ++i) {
    if (FPrintSettings.Texts[i].trimmed().isEmpty())
      continue;
    // Keys and edits run HeaderAA..HeaderBC, FooterAA..FooterBC: line, then position.
    TSrcEditPrintHeaderFooter &part = i < 6 ? engine.Header() : engine.Footer();
    part.Add(ReplaceTitlePlaceholders(FPrintSettings.Texts[i], fileName, QString(), extra, font), font,
             TSrcEditPrintHFItem::TAlignment(i % 3), (i % 6) / 3 + 1);
  }
}

bool TPrintController::ExecutePrintDialog(TSrcEditPrint &engine, bool pageRange) {
  QPrinter *printer = Printer();
  printer->setFullPage(true);
  // The engine gets the page layout before it is asked for its page count, which the dialog needs
  // as its upper limit.
  engine.SetPageLayout(printer->pageLayout());
  QPrintDialog dialog(printer, FFrame.FrameWindow());
  // The limit is at least 1, so an engine that reports no pages still gives a valid range of 1 to
  // 1.
  dialog.setMinMax(1, std::max(1, engine.PageCount()));
  // After setMinMax, which offers the page range again.
  dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, pageRange);
  // The printer is kept between prints, so a page range chosen last time would otherwise still be
  // selected.
  printer->setPrintRange(QPrinter::AllPages);
  return ExecModal(&dialog) == QDialog::Accepted;
}

bool TPrintController::PrintPages(TSrcEditPrint &engine, bool pageRange) {
  QPrinter *printer = Printer();
  printer->setFullPage(true);
  // The layout is copied again because the user may have changed paper or orientation in the print
  // dialog; room and page count are then judged by the final page.
  engine.SetPageLayout(printer->pageLayout());
  if (!engine.HasRoom()) {
    ShowMessageBox(FFrame.FrameWindow(),
                   FFrame.GetString(QStringLiteral("PrintNoRoom"),
                             QStringLiteral("Die Ränder lassen keinen Platz für eine Zeile. Es wird nichts gedruckt.")),
                   FFrame.GetString(QStringLiteral("TitleWarning"), QStringLiteral("Warnung")), MB_OK | MB_ICONWARNING);
    return false;
  }
  int first = 1, last = engine.PageCount();
  // Qt reports page 0 when no range is set, so the full document is printed then. With pages 2 to
  // 4 chosen, first is 2 and last is 4.
  if (pageRange && printer->printRange() == QPrinter::PageRange && printer->fromPage() > 0) {
    first = printer->fromPage();
    last = printer->toPage();
  }
  return engine.Print(*printer, first, last, printer->copyCount());
}

void TPrintController::PrintDocument(TformChild &child) {
  // Lives until the method returns, so it covers page counting, the dialog and the printing
  // itself.
  THighlighterSwitchOff switchOff(FHtmlHighlighter);
  srcEditPrint->SetSrcEdit(child.srcEdit);
  // `remember` is false: the print uses the settings last confirmed with OK, not whatever the
  // options dialog's controls happen to hold.
  PreparePrintEngine(false, false);
  srcEditPrint->SetTitle(child.FileName());
  if (ExecutePrintDialog(*srcEditPrint, true))
    PrintPages(*srcEditPrint, true);
}

void TPrintController::DoPrint() {
  TformChild *child = FFrame.TakeActiveDocumentWindow();
  if (!child) {
    ShowMessageBox(FFrame.FrameWindow(), FFrame.GetString(QStringLiteral("NoFile"), QStringLiteral("Es ist keine Datei geöffnet")),
                   FFrame.GetString(QStringLiteral("TitleWarning"), QStringLiteral("Warnung")), MB_OK | MB_ICONWARNING);
    return;
  }
  PrintDocument(*child);
}

bool TPrintController::RunPrintOptions() {
  THighlighterSwitchOff switchOff(FHtmlHighlighter);
  // The options can also be opened with no document; the engine then keeps the source it had.
  if (TformChild *child = FFrame.TakeActiveDocumentWindow())
    srcEditPrint->SetSrcEdit(child->srcEdit);
  TformPrintOptions *options = PrintOptions();
  // The dialog is reused, so its controls are refilled each time; otherwise edits from a cancelled
  // round would show up again.
  options->SetTexts(FPrintSettings.Texts);
  options->checkBoxHighlight->setChecked(FPrintSettings.Highlight);
  options->checkBoxLineNumbers->setChecked(FPrintSettings.LineNumbers);
  options->checkBoxBackground->setChecked(FPrintSettings.UseBackground);
  if (ExecModal(options) != 1)
    return false;
  // Copies the confirmed controls into FPrintSettings and sets up the document engine from them,
  // so an open preview has an engine with the new settings.
  PreparePrintEngine(true, false);
  return true;
}

void TPrintController::DoPrintSetup() { RunPrintOptions(); }

void TPrintController::DoPrintPreview() {
  TformChild *child = FFrame.TakeActiveDocumentWindow();
  if (!child)
    return;
  THighlighterSwitchOff switchOff(FHtmlHighlighter);
  srcEditPrint->SetSrcEdit(child->srcEdit);
  srcEditPrint->SetTitle(child->FileName());
  PreparePrintEngine(false, false);
  Printer()->setFullPage(true);
  srcEditPrint->SetPageLayout(Printer()->pageLayout());
  // The window and its handlers are made once and used for later previews, so the handlers must
  // not capture `child`, which belongs to this call only.
  if (!formPrintPreview) {
    formPrintPreview = new TformPrintPreview(FFrame.FrameWindow());
    formPrintPreview->Translate = [this](const QString &key, const QString &text) { return FFrame.GetString(key, text); };
    // Asks for the current document at the moment of printing, and does nothing when there is
    // none.
    formPrintPreview->OnPrint = [this] {
      if (CurrentChild)
        PrintDocument(*CurrentChild);
    };
    formPrintPreview->OnPrintSetup = [this] { return RunPrintOptions(); };
    formPrintPreview->setWindowIcon(FImages.Icon(22));
    formPrintPreview->FormCreate(*SettingsIni, FFrame.FrameWindow());
  }
  // The preview gets a plain pointer; the engine stays owned by this controller.
  formPrintPreview->editPrint->SetSrcEditPrint(srcEditPrint.get());
  formPrintPreview->FormShow(child->FileName());
  ExecModal(formPrintPreview);
}

bool TPrintController::PrintList(const QStringList &lines, const QString &title) {
  PreparePrintEngine(false, true);
  srcEditPrintExtra->SetLines(lines);
  srcEditPrintExtra->SetTitle(title);
  // A cancelled dialog ends it before PrintPages is reached. With false for the range in both
  // calls, the list is printed from page 1 to its last page.
  return ExecutePrintDialog(*srcEditPrintExtra, false) && PrintPages(*srcEditPrintExtra, false);
}
