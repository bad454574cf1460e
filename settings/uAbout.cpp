// The About box and the addresses of the product's web pages.
#include "settings/uAbout.h"

#include "platform/ini/MemIniFile.h"
#include "platform/shell/ShellOpen.h"
#include "platform/text/ProgramFiles.h"
#include "services/hvMultiLanguage.h"
#include "services/hvNamed.h"
#include "services/uPaths.h"
#include "services/uSettingsTable.h"

#include <QFont>
#include <QGridLayout>
#include <QIcon>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QUrlQuery>
#include <QVBoxLayout>

namespace {
// Builds the About dialog and the two web addresses that depend on the settings. WebSetting is the
// one way into the [Web] section, so the URL functions and the dialog read the same keys. The
// dialog's constructor does all its work in one pass: header, tabs, text pages, the grid of the
// first tab, then the translation object. Afterwards only the link labels react to the user, each
// opening the address it was constructed with.
constexpr QLatin1StringView kWeb{"Web"};

QString WebSetting(const TMemIniFile &settings, const char *key) {
  return ReadSettingText(settings, kWeb, QLatin1String(key));
}

// Puts a read-only text view on an existing, still empty page and fills it from a program file. It
// also adds the page as a tab, so the order of the calls is the order of the tabs.
QPlainTextEdit *TextPage(QTabWidget *pages, QWidget *page, const char *name, const QString &caption,
                         const QString &fileName) {
  pages->addTab(page, caption);
  auto *layout = new QVBoxLayout(page);
  auto *view = Named<QPlainTextEdit>(page, name);
  view->setReadOnly(true);
  view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  layout->addWidget(view);
  QString text;
  // A missing file leaves its page empty.
  if (ReadProgramText(ProgramPath(fileName), text))
    view->setPlainText(text);
  return view;
}
}  // namespace

QUrl ProductWebsiteUrl(const TMemIniFile &settings) { return QUrl(WebSetting(settings, "ProductUrl")); }

// Appends the fixed page name to the configured server address and sets both values as its query,
// with the version first.
QUrl UpdateCheckUrl(const TMemIniFile &settings, const QString &version, const QString &language) {
  QString server = WebSetting(settings, "UpdateServer");
  // resolved() replaces whatever follows the last slash of the base. With a base path of "/app"
  // the result would be "/update_check.php"; with the slash added it is "/app/update_check.php".
  if (!server.endsWith(u'/'))
    server += u'/';
  QUrl url = QUrl(server).resolved(QUrl(QStringLiteral("update_check.php")));
  // Built as a query, so that an "&" or "#" in a value cannot add keys.
  QUrlQuery query;
  query.addQueryItem(QStringLiteral("version"), version);
  query.addQueryItem(QStringLiteral("language"), language);
  url.setQuery(query);
  return url;
}

// The text stays plain, so QLabel's own link handling plays no part: the colour comes from the
// palette here and the opening from mouseReleaseEvent.
ThvLinkLabel::ThvLinkLabel(QWidget *parent, const QUrl &target) : QLabel(parent), Target(target) {
  setCursor(Qt::PointingHandCursor);
  QPalette colours = palette();
  colours.setColor(QPalette::WindowText, colours.color(QPalette::Link));
  setPalette(colours);
}

// Changes a copy of the current font, so family, size and weight stay as they are when the
// underline is switched.
void ThvLinkLabel::SetUnderline(bool on) {
  QFont underlined = font();
  underlined.setUnderline(on);
  setFont(underlined);
}

void ThvLinkLabel::enterEvent(QEnterEvent *event) {
  SetUnderline(true);
  QLabel::enterEvent(event);
}

void ThvLinkLabel::leaveEvent(QEvent *event) {
  SetUnderline(false);
  QLabel::leaveEvent(event);
}

// Opens the address on release, not on press. A press that is dragged off the label still delivers
// its release here, but with a position outside rect(), so the user can back out of a click. Other
// buttons open nothing.
void ThvLinkLabel::mouseReleaseEvent(QMouseEvent *event) {
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
    ShellOpen(Target);
  QLabel::mouseReleaseEvent(event);
}

TformAbout::TformAbout(const TMemIniFile &Settings, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("TformAbout"));
  setWindowTitle(QStringLiteral("Über"));
  resize(673, 345);
  const QString version = ProgramVersion();
  const QUrl product = ProductWebsiteUrl(Settings);

  // The header row keeps its natural height; the tabs below are added with stretch 1 and take the
  // rest when the dialog grows.
  auto *layout = new QVBoxLayout(this);
  auto *header = new QHBoxLayout;
  imgLogo = Named<QLabel>(this, "imgLogo");
  // The icon comes from the desktop's icon theme. If the theme lacks it there is no fallback, and
  // the label stays empty.
  imgLogo->setPixmap(QIcon::fromTheme(QStringLiteral("accessories-text-editor")).pixmap(32, 32));
  labelHeaderHomepage = Named<QLabel>(this, "labelHeaderHomepage");
  labelHeaderHomepage->setText(product.toString());
  labelHeaderVersion = Named<QLabel>(this, "labelHeaderVersion");
  labelHeaderVersion->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  labelHeaderVersion->setText(version);
  header->addWidget(imgLogo);
  header->addWidget(labelHeaderHomepage, 1);
  header->addWidget(labelHeaderVersion);
  layout->addLayout(header);

  pageControl = Named<QTabWidget>(this, "pageControl");
  layout->addWidget(pageControl, 1);
  pageAbout = Named<QWidget>(pageControl, "pageAbout");
  pageControl->addTab(pageAbout, QStringLiteral("Über"));
  pageReadme = Named<QWidget>(pageControl, "pageReadme");
  pageVersions = Named<QWidget>(pageControl, "pageVersions");
  pageLicense = Named<QWidget>(pageControl, "pageLicense");
  // The About tab was added above, so these three calls give the tab order About, readme,
  // versions, licence.
  richEditReadme = TextPage(pageControl, pageReadme, "richEditReadme", QStringLiteral("Lies mich"),
                            QStringLiteral("txt/readme.txt"));
  richEditVersions = TextPage(pageControl, pageVersions, "richEditVersions", QStringLiteral("Versions-Übersicht"),
                              QStringLiteral("txt/versions.txt"));
  richEditLicense = TextPage(pageControl, pageLicense, "richEditLicense", QStringLiteral("Lizenz"),
                             QStringLiteral("txt/license.txt"));

  // Rows of this grid are fixed numbers: 0 program name, 1 version, 2 to 7 maker lines, 8 mail, 9
  // to 11 web sites, 12 empty. Inserting a row means moving all the numbers after it.
  auto *grid = new QGridLayout(pageAbout);
  labelProgram = Named<QLabel>(pageAbout, "labelProgram");
  labelProgram->setText(QStringLiteral("Halvetra - Morvanti"));
  QFont big = labelProgram->font();
  big.setBold(true);
  big.setPointSize(big.pointSize() + 4);
  labelProgram->setFont(big);
  grid->addWidget(labelProgram, 0, 0, 1, 2);
  labelVersion = Named<QLabel>(pageAbout, "labelVersion");
  labelVersion->setText(QStringLiteral("Version:"));
  editVersion = Named<QLineEdit>(pageAbout, "editVersion");
  editVersion->setFrame(false);
  editVersion->setReadOnly(true);
  editVersion->setText(version);
  grid->addWidget(labelVersion, 1, 0);
  grid->addWidget(editVersion, 1, 1);
  // The maker's name, postal address and rights notice: placeholders until
  // the project fills them in.
  const std::pair<QLabel **, const char *> maker[] = {
      {&labelMakerName, "labelMakerName"},       {&labelMakerStreet, "labelMakerStreet"},
      {&labelMakerCity, "labelMakerCity"},       {&labelMakerCountry, "labelMakerCountry"},
      {&labelCopyright, "labelCopyright"},       {&labelRights, "labelRights"}};
  // Matched to the array above by position: the text at index 3 goes to labelMakerCountry. Keep
  // both in the same order and of the same length.
  const QString makerTexts[] = {QStringLiteral("[Name des Herstellers]"), QStringLiteral("[Straße und Hausnummer]"),
                                QStringLiteral("[Postleitzahl und Ort]"), QStringLiteral("[Land]"),
                                QStringLiteral("Copyright © [Jahr] [Rechteinhaber]"),
                                QStringLiteral("Alle Rechte vorbehalten.")};
  // The bound repeats the length of both arrays. Index 0 lands in row 2 and index 5 in row 7,
  // directly above the mail row; a seventh entry would collide with row 8.
  for (int i = 0; i < 6; ++i) {
    *maker[i].first = Named<QLabel>(pageAbout, maker[i].second);
    (*maker[i].first)->setText(makerTexts[i]);
    grid->addWidget(*maker[i].first, 2 + i, 0, 1, 2);
  }
  // One setting serves twice: as it stands for the visible text, and behind "mailto:" for the
  // target.
  const QString mail = WebSetting(Settings, "Mail");
  labelMail = Named<QLabel>(pageAbout, "labelMail");
  labelMail->setText(QStringLiteral("E-Mail:"));
  labelLinkMail = Named(new ThvLinkLabel(pageAbout, QUrl(QStringLiteral("mailto:") + mail)), "labelLinkMail");
  labelLinkMail->setText(mail);
  grid->addWidget(labelMail, 8, 0);
  grid->addWidget(labelLinkMail, 8, 1);
  labelInternet = Named<QLabel>(pageAbout, "labelInternet");
  labelInternet->setText(QStringLiteral("Internet:"));
  grid->addWidget(labelInternet, 9, 0);
  // Pairs each label member with its settings key, not with its object name. The last key is the
  // one ProductWebsiteUrl reads, so that link shows the same address as the header.
  const std::pair<ThvLinkLabel **, const char *> sites[] = {{&labelLinkHomepageDe, "HomepageDe"},
                                                            {&labelLinkHomepageCom, "HomepageCom"},
                                                            {&labelLinkHomepageMorvanti, "ProductUrl"}};
  // Rows 9, 10 and 11; the first site shares its row with the "Internet:" caption, and the other
  // two stand below it in column 1.
  for (int i = 0; i < 3; ++i) {
    const QUrl address(WebSetting(Settings, sites[i].second));
    *sites[i].first = new ThvLinkLabel(pageAbout, address);
    (*sites[i].first)->setText(address.toString());
    grid->addWidget(*sites[i].first, 9 + i, 1);
  }
  // Set here because the loop's table holds settings keys, from which these names cannot be
  // derived.
  labelLinkHomepageDe->setObjectName(QStringLiteral("labelLinkHomepageDe"));
  labelLinkHomepageCom->setObjectName(QStringLiteral("labelLinkHomepageCom"));
  labelLinkHomepageMorvanti->setObjectName(QStringLiteral("labelLinkHomepageMorvanti"));
  // Row 12 holds no widget and takes all spare height, which keeps the rows above packed at the
  // top. Column 1 likewise takes the spare width, so the captions stay narrow.
  grid->setRowStretch(12, 1);
  grid->setColumnStretch(1, 1);

  // Comes after all captions are set, so nothing later in the constructor overwrites a text that
  // Loaded() may have changed.
  multiLanguage = new ThvMultiLanguage(this);
  multiLanguage->setObjectName(QStringLiteral("multiLanguage"));
  multiLanguage->Loaded();
  pageControl->setCurrentWidget(pageAbout);
}
