// The print preview window: the active document's pages with page and zoom steps, print and print options.
#pragma once

#include <QDialog>

#include <functional>

class QAction;
class QComboBox;
class QLabel;
class QStatusBar;
class QToolBar;
class TSrcEditPrint;
class TSrcEditPrintPreview;
class TMemIniFile;

// Made by the first preview and kept, hidden between uses, until the program ends.
class TformPrintPreview : public QDialog {
  Q_OBJECT
public:
  explicit TformPrintPreview(QWidget *parent = nullptr);

  // The main window's print of the current document, and its print options
  // (true after OK, when the pages are laid out again).
  std::function<void()> OnPrint;
  std::function<bool()> OnPrintSetup;
  // Looks the texts up in the program's language.
  std::function<QString(const QString &key, const QString &defaultText)> Translate;
  // The keys held right now: the wheel reads Ctrl as it is, not as the event saw it.
  std::function<Qt::KeyboardModifiers()> KeyboardState;

  // Window geometry from and to [PrintPreview].
  void FormCreate(TMemIniFile &settings, QWidget *centreOn);
  void FormDestroy(TMemIniFile &settings) const;
  // Fills the lists for the bound engine's pages; the status bar shows `fileName`.
  void FormShow(const QString &fileName);
  void FormClose();
  void UpdatePageButtons();

  void DoPrint();
  void DoPrintSetup();
  void ZoomStep(int delta);

  TSrcEditPrintPreview *editPrint = nullptr;
  QToolBar *barPrintPreview = nullptr;
  QAction *barPrintPreviewPrint = nullptr, *barPrintPreviewPrintSetup = nullptr,
          *barPrintPreviewPagePrevious = nullptr, *barPrintPreviewPageNext = nullptr,
          *barPrintPreviewZoomSmaller = nullptr, *barPrintPreviewZoomGreater = nullptr;
  QComboBox *barPrintPreviewPage = nullptr, *barPrintPreviewZoom = nullptr;
  QStatusBar *barStatus = nullptr;
  QLabel *barStatusPanel = nullptr;
  QString PageCaption;

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;
  void closeEvent(QCloseEvent *event) override;
  void done(int result) override;

private:
  void FillPageList();
  void ApplyZoom(int index);
  QString FFileName;
};
