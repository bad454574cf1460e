// The About box and the addresses of the product's web pages.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QUrl>
#include <functional>

class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QWidget;
class TMemIniFile;
class ThvMultiLanguage;

// The product's web site ([Web] ProductUrl).
QUrl ProductWebsiteUrl(const TMemIniFile &settings);
// The update-check page of the update server with the version and the
// interface language as its query values.
QUrl UpdateCheckUrl(const TMemIniFile &settings, const QString &version, const QString &language);

// A label that acts as a link: hand cursor, underlined while pointed at, and
// opens its address on a click.
class ThvLinkLabel : public QLabel {
public:
  ThvLinkLabel(QWidget *parent, const QUrl &target);
  QUrl Target;

protected:
  void enterEvent(QEnterEvent *event) override;
  void leaveEvent(QEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;

private:
  void SetUnderline(bool on);
};

// Version, readme, version history and licence of the program.
class TformAbout : public QDialog {
  Q_OBJECT
public:
  // Addresses come from [Web] of Settings; the texts from ProgramDir txt/.
  TformAbout(const TMemIniFile &Settings, QWidget *parent = nullptr);

  QLabel *imgLogo, *labelHeaderHomepage, *labelHeaderVersion;
  QTabWidget *pageControl;
  QWidget *pageAbout, *pageReadme, *pageVersions, *pageLicense;
  QPlainTextEdit *richEditReadme, *richEditVersions, *richEditLicense;
  QLabel *labelProgram, *labelVersion;
  QLineEdit *editVersion;
  QLabel *labelMakerName, *labelMakerStreet, *labelMakerCity, *labelMakerCountry, *labelCopyright, *labelRights;
  QLabel *labelMail, *labelInternet;
  ThvLinkLabel *labelLinkMail, *labelLinkHomepageDe, *labelLinkHomepageCom, *labelLinkHomepageMorvanti;
  ThvMultiLanguage *multiLanguage;
};
