// Tests of the meta-tag generator's dialog and block.
#include "plugins/frame/dllform.h"
#include "plugins/pallomere/dllform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <functional>

using namespace pallomere;

using TSetup = std::function<void(TForm1 &)>;
// Lets a test table column hold a function, so a row can carry the steps that fill in the form.
Q_DECLARE_METATYPE(TSetup)

namespace {

// The pieces stand in the order of the finished block. Each ends with CR LF except the generator
// tag, which closes the block.
const QString kType = QStringLiteral("<meta http-equiv=\"content-type\" content=\"text/html; charset=ISO-8859-1\" />\r\n");
const QString kLanguage = QStringLiteral("<meta http-equiv=\"content-language\" content=\"de\" />\r\n");
const QString kRobots = QStringLiteral("<meta name=\"robots\" content=\"INDEX, FOLLOW\" />\r\n");
const QString kRevisit = QStringLiteral("<meta name=\"revisit-after\" content=\"2 days\" />\r\n");
const QString kGenerator = QStringLiteral("<meta name=\"generator\" content=\"Halvetra - Morvanti\" />");

}  // namespace

class PallomereTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void okBuildsTheBlock_data();
  void okBuildsTheBlock();
  void cancelReturnsNothing();
  void attributeValuesEscaped_data();
  void attributeValuesEscaped();
  void captionsAreGerman();
};

void PallomereTest::okBuildsTheBlock_data() {
  QTest::addColumn<TSetup>("setup");
  QTest::addColumn<QString>("expected");
  QTest::newRow("defaults") << TSetup([](TForm1 &) {}) << kType + kLanguage + kRobots + kRevisit + kGenerator;
  // Without the generator tag the block ends with the line break of the tag before it.
  QTest::newRow("generator cleared") << TSetup([](TForm1 &f) { f.checkBoxGenerator->setChecked(false); })
                                     << kType + kLanguage + kRobots + kRevisit;
  // An empty encoding still writes its tag, with nothing behind "charset=", whereas an empty
  // author drops the whole line.
  QTest::newRow("empty encoding")
      << TSetup([](TForm1 &f) { f.LabeledEdit6->setText(QString()); })
      << QStringLiteral("<meta http-equiv=\"content-type\" content=\"text/html; charset=\" />\r\n") + kLanguage +
             kRobots + kRevisit + kGenerator;
  QTest::newRow("english canada")
      << TSetup([](TForm1 &f) {
           // The lists are set by index, because the tag takes a code and not the German caption:
           // language 0 gives "en" and country 2 gives "CA", joined as "en-CA".
           f.ComboBox1->setCurrentIndex(0);
           f.ComboBox2->setCurrentIndex(2);
         })
      << kType + QStringLiteral("<meta http-equiv=\"content-language\" content=\"en-CA\" />\r\n") + kRobots +
             kRevisit + kGenerator;
  QTest::newRow("english no selection")
      << TSetup([](TForm1 &f) {
           f.ComboBox1->setCurrentIndex(0);
           // Entry 0 is the caption for no selection, so the language stands alone without a
           // hyphen.
           f.ComboBox2->setCurrentIndex(0);
         })
      << kType + QStringLiteral("<meta http-equiv=\"content-language\" content=\"en\" />\r\n") + kRobots + kRevisit +
             kGenerator;
  // The author is trimmed before it is tested for being empty, so three blanks count as no author.
  QTest::newRow("author of blanks") << TSetup([](TForm1 &f) { f.LabeledEdit3->setText(QStringLiteral("   ")); })
                                    << kType + kLanguage + kRobots + kRevisit + kGenerator;
  // Fills the fields in another order than the tags come out, which shows that the block's order
  // is fixed. The blanks around "Ann" and "UTF-8" must be gone. The cache tag appears only here,
  // as the default choice writes none.
  QTest::newRow("every field")
      << TSetup([](TForm1 &f) {
           f.LabeledEdit3->setText(QStringLiteral(" Ann "));
           f.LabeledEdit2->setText(QStringLiteral("Pub"));
           f.LabeledEdit1->setText(QStringLiteral("(c) 2026"));
           f.LabeledEdit5->setText(QStringLiteral("a, b"));
           f.LabeledEdit4->setText(QStringLiteral("Site"));
           f.LabeledEdit6->setText(QStringLiteral(" UTF-8 "));
           f.ComboBox1->setCurrentIndex(1);
           f.ComboBox2->setCurrentIndex(5);
           f.ComboBox3->setCurrentIndex(1);
           f.ComboBox4->setCurrentIndex(3);
           // Entry 7 reads "nein" in the list but is written as "no".
           f.ComboBox5->setCurrentIndex(7);
         })
      << QStringLiteral("<meta http-equiv=\"content-type\" content=\"text/html; charset=UTF-8\" />\r\n"
                        "<meta name=\"author\" content=\"Ann\" />\r\n"
                        "<meta name=\"publisher\" content=\"Pub\" />\r\n"
                        "<meta name=\"copyright\" content=\"(c) 2026\" />\r\n"
                        "<meta name=\"keywords\" content=\"a, b\" />\r\n"
                        "<meta name=\"description\" content=\"Site\" />\r\n"
                        "<meta http-equiv=\"content-language\" content=\"fr-CH\" />\r\n"
                        "<meta http-equiv=\"cache-control\" content=\"no-cache\" />\r\n"
                        "<meta name=\"robots\" content=\"NOINDEX, NOFOLLOW\" />\r\n"
                        "<meta name=\"revisit-after\" content=\"no\" />\r\n") +
             kGenerator;
  // Shows that the form itself escapes what is typed; the single escaping cases are tested further
  // down.
  QTest::newRow("escaped author")
      << TSetup([](TForm1 &f) { f.LabeledEdit3->setText(QStringLiteral("Tom \"T\" <x>")); })
      << kType + QStringLiteral("<meta name=\"author\" content=\"Tom &quot;T&quot; &lt;x&gt;\" />\r\n") + kLanguage +
             kRobots + kRevisit + kGenerator;
}

void PallomereTest::okBuildsTheBlock() {
  QFETCH(TSetup, setup);
  QFETCH(QString, expected);
  // The result globals outlive a form, so they are reset here to keep one row's block from
  // satisfying the next.
  PluginResultText.clear();
  PluginResultType = 0;
  TForm1 form;
  setup(form);
  // The form is never shown: click() runs the handler at once, so the globals and the dialog's
  // result can be read on the next lines.
  form.Button1->click();
  QCOMPARE(PluginResultText, expected);
  QCOMPARE(PluginResultType, 1);
  QCOMPARE(form.result(), int(QDialog::Accepted));
}

void PallomereTest::cancelReturnsNothing() {
  // Starts from a leftover result, so the test proves that Cancel clears both globals and does not
  // merely leave them alone.
  PluginResultText = QStringLiteral("old");
  PluginResultType = 1;
  TForm1 form;
  form.Button2->click();
  QCOMPARE(PluginResultText, QString());
  QCOMPARE(PluginResultType, 0);
  // The lists take no typed text.
  QVERIFY(!form.ComboBox1->isEditable());
  // No country is selected at first, which differs from entry 0, "(keine Auswahl)". Both lead to a
  // language without a country, as the default "de" shows.
  QCOMPARE(form.ComboBox2->currentIndex(), -1);
}

void PallomereTest::attributeValuesEscaped_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("expected");
  QTest::newRow("quotes and brackets") << "Tom \"T\" <x>" << "Tom &quot;T&quot; &lt;x&gt;";
  QTest::newRow("bare ampersand") << "A & B" << "A &amp; B";
  // Named, decimal and hexadecimal references pass through unchanged, so text that is already
  // escaped is not escaped twice.
  QTest::newRow("references kept") << "&amp; &#39; &#x27; &auml;" << "&amp; &#39; &#x27; &auml;";
  // An ampersand stays only in front of a complete reference. Here "&x" lacks the semicolon, "&#;"
  // has no digits, "&#xZ;" has no hexadecimal digit, and "a&b" never ends, so each gets "&amp;".
  QTest::newRow("not a reference") << "&x &#; &#xZ; a&b" << "&amp;x &amp;#; &amp;#xZ; a&amp;b";
  // The search for a reference must cope with no character behind the ampersand.
  QTest::newRow("ampersand at the end") << "a&" << "a&amp;";
}

void PallomereTest::attributeValuesEscaped() {
  QFETCH(QString, text);
  QFETCH(QString, expected);
  QCOMPARE(EscapeAttributeValue(text), expected);
}

void PallomereTest::captionsAreGerman() {
  TForm1 form;
  // The caption is the name the program lists the generator under, not the library's file name.
  QCOMPARE(form.windowTitle(), QStringLiteral("Meta-Tags"));
  QCOMPARE(form.GroupBox1->title(), QStringLiteral("Meta-Tags erzeugen"));
  // The captions are separate labels, reached through the form layout that pairs each with its
  // field.
  auto *fields = qobject_cast<QFormLayout *>(form.GroupBox1->layout());
  QVERIFY(fields);
  // A field without a label yields an empty string, so the comparison fails with a readable
  // message instead of following a null pointer.
  const auto label = [fields](QWidget *field) {
    auto *text = qobject_cast<QLabel *>(fields->labelForField(field));
    return text ? text->text() : QString();
  };
  QCOMPARE(label(form.LabeledEdit3), QStringLiteral("Autor:"));
  QCOMPARE(label(form.LabeledEdit2), QStringLiteral("Herausgeber:"));
  QCOMPARE(label(form.LabeledEdit5), QStringLiteral("Schlüsselwörter:"));
  QCOMPARE(label(form.LabeledEdit4), QStringLiteral("Beschreibung:"));
  QCOMPARE(label(form.LabeledEdit6), QStringLiteral("Kodierung:"));
  QCOMPARE(label(form.ComboBox1), QStringLiteral("Sprache:"));
  QCOMPARE(label(form.ComboBox2), QStringLiteral("Land (optional):"));
  QCOMPARE(label(form.ComboBox3), QStringLiteral("Cache-Verhalten:"));
  QCOMPARE(label(form.ComboBox4), QStringLiteral("Indizierung:"));
  QCOMPARE(label(form.ComboBox5), QStringLiteral("Wiederbesuchen nach:"));
  // currentText() checks the preselected entry, while itemText() checks an entry at a fixed index.
  // The block tests select by index, so moving an entry changes what they choose.
  QCOMPARE(form.ComboBox1->currentText(), QStringLiteral("Deutsch"));
  QCOMPARE(form.ComboBox2->itemText(0), QStringLiteral("(keine Auswahl)"));
  QCOMPARE(form.ComboBox2->itemText(4), QStringLiteral("Großbritannien"));
  QCOMPARE(form.ComboBox3->itemText(1), QStringLiteral("Kein Caching"));
  QCOMPARE(form.ComboBox4->currentText(), QStringLiteral("Seiten indizieren, Links folgen"));
  QCOMPARE(form.ComboBox5->currentText(), QStringLiteral("2 Tage"));
  QCOMPARE(form.ComboBox5->itemText(7), QStringLiteral("nein"));
  QCOMPARE(form.checkBoxGenerator->text(), QStringLiteral("Morvanti als Generator im Meta-Tag"));
  QCOMPARE(form.Button2->text(), QStringLiteral("&Abbrechen"));
}

QTEST_MAIN(PallomereTest)
#include "Pallomere_test.moc"
