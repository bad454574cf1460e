// Tests of the About box and the product's web addresses.
#include "platform/ini/MemIniFile.h"
#include "platform/shell/ShellOpen.h"
#include "services/uPaths.h"
#include "settings/uAbout.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QtTest>

// Builds the About box on a temporary program folder and in-memory settings, then reads its
// labels, text pages and links. Before each test row, init empties the settings and installs an
// opener that only records addresses in FOpened, so a click on a link starts no browser. The
// address of the update check is tested without the form, from the settings, a version and a
// language id.
class AboutTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void init();
  void cleanup();
  void versionShowsInBothPlaces();
  void textPagesShowTheirFiles();
  void linksOpenThroughTheOpener_data();
  void linksOpenThroughTheOpener();
  void updateCheckAddress_data();
  void updateCheckAddress();

private:
  QTemporaryDir *FProgram = nullptr;
  TMemIniFile FSettings;
  QList<QUrl> FOpened;
};

void AboutTest::init() {
  FProgram = new QTemporaryDir;
  // The temporary path has no closing slash, so one is added for the program folder.
  SetProgramDir(FProgram->path() + u'/');
  // The settings are a member and outlive a single row; without this the address written by the
  // "changed site" row would still be there for later tests.
  FSettings.Clear();
  FOpened.clear();
  // Returning true reports the address as opened.
  SetShellOpener([this](const QUrl &url) {
    FOpened << url;
    return true;
  });
}

void AboutTest::cleanup() {
  // The opener captures this test object, so it is taken out again after each row.
  SetShellOpener(nullptr);
  // Deleting the object also removes the folder and the files written into it.
  delete FProgram;
}

void AboutTest::versionShowsInBothPlaces() {
  TformAbout form(FSettings);
  QVERIFY(!ProgramVersion().isEmpty());
  QCOMPARE(form.editVersion->text(), ProgramVersion());
  QCOMPARE(form.labelHeaderVersion->text(), ProgramVersion());
  QCOMPARE(form.pageControl->currentWidget(), form.pageAbout);
  QCOMPARE(form.pageControl->count(), 4);
}

// The readme and the version history show; the missing licence leaves its page empty.
void AboutTest::textPagesShowTheirFiles() {
  QDir().mkpath(FProgram->path() + QStringLiteral("/txt"));
  // The readme has an umlaut and a Windows line end: the page must decode UTF-8, and the text read
  // back has a plain line feed.
  const std::pair<const char *, QString> files[] = {{"readme.txt", QStringLiteral("Lies mich: Übersicht\r\nZeile 2")},
                                                    {"versions.txt", QStringLiteral("1.0.0.0")}};
  for (const auto &[name, text] : files) {
    // The file object ends with each pass, which closes it and flushes its text before the form
    // reads the folder.
    QFile file(FProgram->path() + QStringLiteral("/txt/") + QLatin1String(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
  }
  TformAbout form(FSettings);
  QCOMPARE(form.richEditReadme->toPlainText(), QStringLiteral("Lies mich: Übersicht\nZeile 2"));
  QCOMPARE(form.richEditVersions->toPlainText(), QStringLiteral("1.0.0.0"));
  QCOMPARE(form.richEditLicense->toPlainText(), QString());
  QVERIFY(form.richEditReadme->isReadOnly());
}

void AboutTest::linksOpenThroughTheOpener_data() {
  QTest::addColumn<QString>("link");
  // Used by the "changed site" row alone, to write the setting; the other rows expect the address
  // that applies with empty settings.
  QTest::addColumn<QString>("key");
  QTest::addColumn<QString>("address");
  QTest::newRow("product") << "labelLinkHomepageMorvanti" << "ProductUrl" << "https://www.morvanti.example/";
  QTest::newRow("site de") << "labelLinkHomepageDe" << "HomepageDe" << "https://www.halvetra.example/de/";
  QTest::newRow("site com") << "labelLinkHomepageCom" << "HomepageCom" << "https://www.halvetra.example/en/";
  QTest::newRow("mail") << "labelLinkMail" << "" << "mailto:info@halvetra.example";
  QTest::newRow("changed site") << "labelLinkHomepageCom" << "HomepageCom" << "https://other.example/x";
}

void AboutTest::linksOpenThroughTheOpener() {
  QFETCH(QString, link);
  QFETCH(QString, key);
  QFETCH(QString, address);
  // The row is recognised by its name. Renamed in one place only, it would write no setting and
  // the click would open the default address.
  if (QTest::currentDataTag() == QLatin1String("changed site"))
    FSettings.WriteString(QStringLiteral("Web"), key, address);
  TformAbout form(FSettings);
  // Looks the label up by its object name, so the names in the table must equal those the form
  // sets.
  auto *label = form.findChild<ThvLinkLabel *>(link);
  QVERIFY(label);
  QCOMPARE(label->cursor().shape(), Qt::PointingHandCursor);
  QTest::mouseClick(label, Qt::LeftButton);
  QCOMPARE(FOpened, QList<QUrl>{QUrl(address)});
}

void AboutTest::updateCheckAddress_data() {
  QTest::addColumn<QString>("server");
  QTest::addColumn<QString>("language");
  QTest::addColumn<QString>("expected");
  QTest::newRow("default server") << "" << "de"
                                  << "https://update.halvetra.example/update_check.php?version=1.2.3.4&language=de";
  QTest::newRow("server with a path") << "https://u.example/hv" << "en"
                                      << "https://u.example/hv/update_check.php?version=1.2.3.4&language=en";
  // Unescaped, the ampersand would end the language at "a" and start a second parameter "b".
  QTest::newRow("ampersand in the id") << "" << "a&b"
                                       << "https://update.halvetra.example/update_check.php?version=1.2.3.4&language=a%26b";
  // An unescaped hash would start the fragment and cut the query off there, so it becomes %23, and
  // the equals sign %3D.
  QTest::newRow("hash in the id") << "" << "a#b=c"
                                  << "https://update.halvetra.example/update_check.php?version=1.2.3.4&language=a%23b%3Dc";
}

void AboutTest::updateCheckAddress() {
  QFETCH(QString, server);
  QFETCH(QString, language);
  QFETCH(QString, expected);
  if (!server.isEmpty())
    FSettings.WriteString(QStringLiteral("Web"), QStringLiteral("UpdateServer"), server);
  const QUrl url = UpdateCheckUrl(FSettings, QStringLiteral("1.2.3.4"), language);
  // The fully encoded form is compared because other forms may show escapes such as %26 decoded.
  QCOMPARE(url.toString(QUrl::FullyEncoded), expected);
  const QList<QPair<QString, QString>> items{{QStringLiteral("version"), QStringLiteral("1.2.3.4")},
                                             {QStringLiteral("language"), language}};
  // Reading the query back must give exactly the two pairs, with the language id as it was passed
  // in.
  QCOMPARE(QUrlQuery(url).queryItems(QUrl::FullyDecoded), items);
}

QTEST_MAIN(AboutTest)
#include "About_test.moc"
