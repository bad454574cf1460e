// TformQuickMenu: the small window of first steps floating over the main window while no document is open.
#pragma once

#include <QWidget>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QToolButton;
class TformMain;
class ThvMultiLanguage;

// Owned by the main window, made once; only its visibility changes.
class TformQuickMenu : public QWidget {
  Q_OBJECT
public:
  explicit TformQuickMenu(TformMain *main);

  void FormShow();
  void buttonNewFileClick();
  void buttonOpenFileClick();
  void buttonOpenProjectClick();
  void buttonNewProjectClick();
  void buttonShowFeaturesClick();
  void buttonShowExplorerClick();
  void buttonShowInfosClick();
  void buttonOptionsClick();
  void buttonHelpClick();
  void popupOpenFileSelectClick();
  void popupOpenProjectSelectClick();

  ThvMultiLanguage *multiLanguage = nullptr;
  QLabel *imgLogo = nullptr, *labelHeader = nullptr;
  QToolButton *imageClose = nullptr;
  QPushButton *buttonNewFile = nullptr, *buttonOpenFile = nullptr, *buttonOpenProject = nullptr,
              *buttonNewProject = nullptr, *buttonShowFeatures = nullptr, *buttonShowExplorer = nullptr,
              *buttonShowInfos = nullptr, *buttonOptions = nullptr, *buttonHelp = nullptr;
  QMenu *popupNewFile = nullptr, *popupOpenFile = nullptr, *popupOpenProject = nullptr;
  QAction *actionInfos = nullptr, *actionFeature = nullptr, *actionExplorer = nullptr, *actionHelp = nullptr,
          *actionOptions = nullptr, *actionOpenProject = nullptr, *actionOpenFile = nullptr;

protected:
  void showEvent(QShowEvent *event) override;
  bool event(QEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void FillPopups();
  void UpdatePanelTexts();
  void PopUp(QPushButton *button, QMenu *menu);
  // The commands that leave the quick menu hide it first while a document is open.
  void HideForDocument();

  TformMain *FMain;
  QString FTextExplorerHide, FTextExplorerShow, FTextInfosHide, FTextInfosShow, FTextFeaturesHide,
      FTextFeaturesShow;
};
