// Tests of the PHP code overview: fixture pairs run through the library's start, line numbers, and the buttons.
#include "plugins/frame/dllform.h"
#include "plugins/ostrevin/dllform.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

extern "C" {
// C linkage carries no parameter types, so the linker would not notice if this declaration drifted
// from the library's. The two have to be kept in step by hand.
const char *pluginStart(const char *text, int32_t selStart, int32_t selLength) noexcept;
int32_t pluginRueckgabetyp() noexcept;
}

using namespace ostrevin;

namespace {

// A file that cannot be opened gives a visible placeholder instead of empty bytes, so a missing
// expectation cannot pass for an empty result.
QByteArray ReadFixture(const QString &name) {
  QFile file(QStringLiteral(HV_TEST_FIXTURES "/ostrevin/") + name);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing fixture>");
}

// Answers the dialog of the next start: sets its boxes, then clicks OK (or Cancel, or closes it).
void AnswerDialog(const QList<bool> &boxes, const char *button) {
  // The zero timer fires only once an event loop runs, which is the loop of the modal dialog that
  // pluginStart opens. The list is copied into the lambda, but button is copied as a bare pointer,
  // so its characters must live until then.
  QTimer::singleShot(0, [boxes, button] {
    auto *form = qobject_cast<TForm1 *>(QApplication::activeModalWidget());
    if (!form)
      return;
    const QList<QCheckBox *> controls{form->CheckBox1, form->CheckBox2, form->CheckBox3, form->CheckBox4};
    // A box without an entry in the list counts as checked, so an empty list sets all four.
    for (int i = 0; i < controls.size(); ++i)
      controls[i]->setChecked(boxes.value(i, true));
    // "close" is a keyword of this helper; other values are looked up as the object name of a
    // button.
    if (qstrcmp(button, "close") == 0)
      form->close();
    else
      form->findChild<QPushButton *>(QLatin1String(button))->click();
  });
}

}  // namespace

class OstrevinTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void fixtureOverview_data();
  void fixtureOverview();
  void cancelOrCloseReturnsNothing_data();
  void cancelOrCloseReturnsNothing();
  void charIndexToColLine_data();
  void charIndexToColLine();
  void linesSplitAsAStringListDoes_data();
  void linesSplitAsAStringListDoes();
  void captionsAreGerman();
};

void OstrevinTest::fixtureOverview_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QList<bool>>("boxes");
  QTest::addColumn<QString>("expected");
  const QList<bool> all{true, true, true, true};
  QTest::newRow("class on line ten behind the caret") << "line-ten" << all << "line-ten";
  QTest::newRow("class before the caret keeps its line") << "before-caret" << all << "before-caret";
  QTest::newRow("text without PHP") << "no-code" << all << "no-code";
  QTest::newRow("all boxes cleared") << "all-cleared" << QList<bool>{false, false, false, false} << "all-cleared";
  QTest::newRow("every kind of member") << "members" << all << "members";
  // Same input as the row above with other boxes. Their order is classes, interfaces, functions
  // without a class, includes.
  QTest::newRow("only interfaces and includes") << "members" << QList<bool>{false, true, false, true}
                                                << "members-some";
  QTest::newRow("caret behind umlauts") << "umlauts" << all << "umlauts";
}

void OstrevinTest::fixtureOverview() {
  QFETCH(QString, name);
  QFETCH(QList<bool>, boxes);
  QFETCH(QString, expected);
  // The host hands the text with CR LF and the caret as a byte offset.
  QByteArray text = ReadFixture(name + QStringLiteral(".in")).replace('\n', "\r\n");
  // The fixture's final line break belongs to the file, not to the text under test.
  if (text.endsWith("\r\n"))
    text.chop(2);
  const QByteArray marker("{{caret}}");
  // Measured after the CR LF conversion and before the marker is cut out, so it is the byte offset
  // the host would send: "a\nb{{caret}}" gives 4. Without a marker indexOf returns -1, which
  // becomes caret 0.
  const qsizetype caret = std::max<qsizetype>(0, text.indexOf(marker));
  text.replace(marker, QByteArray());
  // Must be queued first, because pluginStart does not return until its dialog is closed.
  AnswerDialog(boxes, "Button1");
  const QByteArray result(pluginStart(text.constData(), int32_t(caret), 0));
  QCOMPARE(pluginRueckgabetyp(), 1);
  QCOMPARE(result, ReadFixture(expected + QStringLiteral(".expected")));
}

void OstrevinTest::cancelOrCloseReturnsNothing_data() {
  QTest::addColumn<QString>("button");
  QTest::newRow("cancel") << "Button2";
  QTest::newRow("close box") << "close";
}

void OstrevinTest::cancelOrCloseReturnsNothing() {
  QFETCH(QString, button);
  // Keeps the characters alive for the timer, which holds only the pointer.
  const QByteArray name = button.toLatin1();
  AnswerDialog({}, name.constData());
  const char *result = pluginStart("<?php class A {} ?>", 0, 0);
  // Checked on its own, since a QByteArray made from a null pointer also compares equal to an
  // empty one.
  QVERIFY(result);
  QCOMPARE(QByteArray(result), QByteArray());
  QCOMPARE(pluginRueckgabetyp(), 0);
}

void OstrevinTest::charIndexToColLine_data() {
  QTest::addColumn<int>("position");
  QTest::addColumn<QPoint>("expected");
  // "ab", "", "cde": lines start at 0, 4 and 6.
  QTest::newRow("first character") << 0 << QPoint(1, 1);
  // Points hold column, then line, both counted from 1. The break belongs to its line, so position
  // 3 is column 4 of line one.
  QTest::newRow("line break of line one") << 3 << QPoint(4, 1);
  QTest::newRow("empty line") << 4 << QPoint(1, 2);
  QTest::newRow("last character") << 8 << QPoint(3, 3);
  // Line three starts at 6 and takes 3 characters plus 2 for its break, so 11 opens a fourth line
  // that the list does not have.
  QTest::newRow("past the last line") << 11 << QPoint(1, 4);
}

void OstrevinTest::charIndexToColLine() {
  QFETCH(int, position);
  QFETCH(QPoint, expected);
  TForm1 form;
  form.Lines = QStringList{"ab", "", "cde"};
  QCOMPARE(form.CharIndexToColLine(position), expected);
}

void OstrevinTest::linesSplitAsAStringListDoes_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QStringList>("lines");
  QTest::newRow("empty") << "" << QStringList();
  QTest::newRow("final break adds no line") << "a\r\nb\r\n" << QStringList{"a", "b"};
  // A lone CR, a lone LF and a CR LF pair each end one line; the doubled pair leaves one empty
  // line between "c" and "d".
  QTest::newRow("mixed breaks") << "a\rb\nc\r\n\r\nd" << QStringList{"a", "b", "c", "", "d"};
}

void OstrevinTest::linesSplitAsAStringListDoes() {
  QFETCH(QString, text);
  QFETCH(QStringList, lines);
  QCOMPARE(SplitLines(text), lines);
}

void OstrevinTest::captionsAreGerman() {
  TForm1 form;
  // The caption is the name the program lists the overview under, not the library's file name.
  QCOMPARE(form.windowTitle(), QStringLiteral("PHP-Übersicht"));
  QCOMPARE(form.GroupBox1->title(), QStringLiteral("Erstellt eine Datei-Übersicht und fügt sie als Kommentar ein"));
  const QStringList boxes{QStringLiteral("Klassen"), QStringLiteral("Interfaces"), QStringLiteral("Funktionen ohne Klasse"),
                          QStringLiteral("Include-Dateien")};
  // Must stand in the same order as the captions above, as the loop pairs them by index.
  const QList<QCheckBox *> controls{form.CheckBox1, form.CheckBox2, form.CheckBox3, form.CheckBox4};
  for (int i = 0; i < controls.size(); ++i) {
    QCOMPARE(controls[i]->text(), boxes[i]);
    QCOMPARE(controls[i]->toolTip(), boxes[i]);
  }
  QCOMPARE(form.Button1->text(), QStringLiteral("&OK"));
  QCOMPARE(form.Button2->text(), QStringLiteral("&Abbrechen"));
  QCOMPARE(form.Button2->toolTip(), QStringLiteral("Abbrechen"));
}

QTEST_MAIN(OstrevinTest)
#include "Ostrevin_test.moc"
