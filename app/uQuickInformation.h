// The small self-closing window of document switching, the highlighter switcher and the template hint.
#pragma once

#include <QWidget>
#include <functional>

class QAction;
class QLabel;
class QListWidget;
class QTimer;
class ThvMultiLanguage;
class TformMain;

// One window for the whole run, made by the main window. Exactly one of its
// three panels is shown at a time: 0 the template hint, 1 the highlighter
// switcher, 2 the document switcher. Modes 1 and 2 close when their keys are
// released, mode 0 after about 3.7 seconds.
class TformQuickInformation : public QWidget {
  Q_OBJECT
public:
  explicit TformQuickInformation(TformMain *main);
  ~TformQuickInformation() override;

  void ShowPanel(int mode);
  // The mode of the shown panel (-1 before the first ShowPanel).
  int Mode() const;
  // One tick of the close timer (every 100 ms while the window is shown).
  void timerCloseTimer();

  QWidget *panelAutoComplete = nullptr, *panelHighlighterSwitch = nullptr, *panelWindowSwitch = nullptr;
  QLabel *labelAutoComplete = nullptr, *labelAutoCompleteText = nullptr, *labelAutoCompleteKeyText = nullptr,
         *labelAutoCompleteKey = nullptr;
  QListWidget *listView = nullptr;
  QLabel *labelWindowSwitchActive = nullptr, *labelWindow = nullptr, *labelWindowA = nullptr, *labelWindowB = nullptr,
         *labelWindowC = nullptr;
  QAction *actionWindowPrevious = nullptr, *actionWindowNext = nullptr, *actionHighlighterPrevious = nullptr,
          *actionHighlighterNext = nullptr;
  QTimer *timerClose = nullptr;
  ThvMultiLanguage *multiLanguage = nullptr;
  int FTickCount = 0;
  bool FPendingNext = false, FPendingPrevious = false;
  bool FKeyboardMode = false;
  // The active document's highlighter steps; the document window sets them
  // before it opens the switcher.
  std::function<void()> OnHighlighterPrevious, OnHighlighterNext;

protected:
  void showEvent(QShowEvent *event) override;
  bool event(QEvent *event) override;

private:
  void FormShow();
  void CloseWindow();
  TformMain *FMain;
};

extern TformQuickInformation *formQuickInformation;
