// TformAssistent: the start assistant the main window's first show offers when no file was opened.
#pragma once

#include <QDialog>
#include <QHash>
#include <QImage>
#include <QPointer>
#include <QTextBrowser>

#include <functional>

struct THttpReply;

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TformMain;
class ThvMultiLanguage;

// The news page's browser: shows only what the assistant built and the
// pictures it fetched; it never reads a file or an address by itself.
class TNewsBrowser : public QTextBrowser {
  Q_OBJECT
public:
  explicit TNewsBrowser(QWidget *parent = nullptr);
  QVariant loadResource(int type, const QUrl &name) override;
  QHash<QString, QImage> Images;
};

// Made, shown modally and freed by the main window's first show (ShowStartAssistant).
class TformAssistent : public QDialog {
  Q_OBJECT
public:
  explicit TformAssistent(TformMain *main);
  ~TformAssistent() override;

  // Not on the first start: the two first-start pages go before the show.
  void RemoveFirstStartPages();
  // FormShow, the modal show, FormClose.
  int Execute();

  void FormShow();
  void FormClose();
  void pageControlChange();
  void buttonOkLanguageClick();
  void buttonOkClick();
  void buttonNewClick();
  void buttonLatestFilesClick();
  void buttonLatestProjectClick();
  void buttonOpenClick();
  void buttonNothingClick();
  void buttonNewProjectClick();
  void buttonOptionsClick();
  void buttonAboutClick();
  void buttonHelpClick();
  void buttonNewsClick();
  void imgLogoClick();
  void LoadNews();

  // The assistant asked to be closed (the modal show then ends).
  bool Closed() const { return FClosed; }
  // The language changed: the main window closes once the assistant has.
  bool CloseMainWindow() const { return FCloseMainWindow; }
  bool NewsShown() const { return FNewsShown; }
  // A news request that takes longer counts as failed.
  int NewsTimeoutMs = 20000;
  // Called whenever the news page got new content (news, problem page, pictures).
  std::function<void()> OnNewsLoaded;

  ThvMultiLanguage *multiLanguage = nullptr;
  QTabWidget *pageControl = nullptr;
  QWidget *pageEntryLanguage = nullptr, *pageEntry = nullptr, *pageGeneral = nullptr, *pageNews = nullptr;
  QLabel *imgLogo = nullptr, *labelGermanC = nullptr, *labelEnglishC = nullptr, *labelVersion = nullptr;
  QComboBox *comboBoxLanguage = nullptr, *comboBoxNew = nullptr, *comboBoxLatestFiles = nullptr,
            *comboBoxLatestProject = nullptr;
  QPushButton *buttonOkGerman = nullptr, *buttonOkEnglish = nullptr, *buttonOk = nullptr, *buttonOptions = nullptr,
              *buttonAbout = nullptr, *buttonHelp = nullptr, *buttonNew = nullptr, *buttonLatestFiles = nullptr,
              *buttonLatestProject = nullptr, *buttonOpen = nullptr, *buttonNothing = nullptr,
              *buttonNewProject = nullptr, *buttonNews = nullptr;
  QRadioButton *radioButtonMenuRibbon = nullptr, *radioButtonMenuNormalFull = nullptr, *radioButtonMenuNormal = nullptr;
  QCheckBox *checkBoxAppStart = nullptr, *checkBoxNews = nullptr;
  TNewsBrowser *WebBrowser = nullptr;

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  QString Text(const char *key, const char *defaultText) const;
  void BuildLanguagePages();
  void BuildGeneralPage();
  void BuildNewsPage();
  void FillRecentCombo(QComboBox *combo, QPushButton *button, const QStringList &items, bool projects);
  void SelectLanguage(const QString &id);
  void CloseAssistant();
  // Maximises the active document and closes.
  void FinishWithDocument();
  void ShowWelcomePage();
  void ShowNewsPage(const QString &html);
  void Fetch(const QString &address, std::function<void(const THttpReply &reply)> done);
  void FetchImages();

  QPointer<TformMain> FMain;
  // The HTTP client: the running requests hang under it, and go with it.
  QObject *idHTTP = nullptr;
  QString FNewsHtml;
  int FNewsGeneration = 0;
  bool FNewsShown = false;
  bool FClosed = false;
  bool FCloseMainWindow = false;
  bool FInPageChange = false;
};
