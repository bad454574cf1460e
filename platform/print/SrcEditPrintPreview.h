// The print preview control: the pages of a print engine, whole or at a zoom percentage.
#pragma once

#include <QAbstractScrollArea>

#include <functional>

class TSrcEditPrint;

// Paints one page of its engine at a time through the engine's RenderPage.
// 100 % is the page's true size on this screen; the whole-page scale fits it
// into the view. Page changes are reported through OnPreviewPage.
class TSrcEditPrintPreview : public QAbstractScrollArea {
  Q_OBJECT
public:
  enum TScaleMode { ScaleWholePage, ScaleByPercent };

  explicit TSrcEditPrintPreview(QWidget *parent = nullptr);

  TSrcEditPrint *SrcEditPrint() const { return FPrint; }
  void SetSrcEditPrint(TSrcEditPrint *print);

  TScaleMode ScaleMode() const { return FScaleMode; }
  void SetScaleMode(TScaleMode mode);
  int ScalePercent() const { return FScalePercent; }
  void SetScalePercent(int percent);

  // From 1; 0 while the engine has no pages.
  int PageNumber() const { return FPageNumber; }
  int PageCount() const;
  void FirstPage();
  void LastPage();
  void NextPage();
  void PreviousPage();
  void GotoPage(int page);
  // Lays the pages out again (the engine's settings changed).
  void UpdatePreview();

  std::function<void(int page)> OnPreviewPage;

protected:
  void paintEvent(QPaintEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;

private:
  // Screen pixels per engine unit (96-dpi pixel) at the current scale.
  double Scale() const;
  void UpdateScrollBars();

  TSrcEditPrint *FPrint = nullptr;
  TScaleMode FScaleMode = ScaleWholePage;
  int FScalePercent = 100;
  int FPageNumber = 0;
};
