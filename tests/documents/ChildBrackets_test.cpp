// A document window's bracket and tag pairs: Ctrl+M, the highlight of both partners, complete tags and tag deletion.
#include "documents/uChild.h"

#include "platform/highlighters/SrcWebHighlighter.h"
#include "platform/highlighters/SrcXmlHighlighter.h"
#include "services/uMainLists.h"
#include "services/uPaths.h"
#include "services/uSettingsIni.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// A shown document window whose first view has the focus and the highlighter of `kind`.
struct TSession {
  // Members are destroyed in reverse order: the window first, then the highlighter, then the
  // engine the web highlighter points to. Keep this order when adding members.
  TSrcWebEngine Engine;
  std::unique_ptr<TSrcCustomHighlighter> Lighter;
  TformChild Child;
  // Any other kind, such as "none", leaves the highlighter null, and the view then works on plain
  // text.
  explicit TSession(const QString &kind) {
    if (kind == QLatin1String("html"))
      Lighter = std::make_unique<TSrcWebHighlighter>(TSrcWebMode::Html, &Engine, QStringLiteral("srcHtml"));
    else if (kind == QLatin1String("xml"))
      Lighter = std::make_unique<TSrcXmlHighlighter>();
    Child.srcEdit->SetHighlighter(Lighter.get());
    Child.resize(600, 300);
    Child.show();
    Child.srcEdit->setFocus();
  }
  // Detaches the highlighter while both it and the view still exist.
  ~TSession() { Child.srcEdit->SetHighlighter(nullptr); }

  // `text` with "|" for the caret; lines end in "\n".
  void SetText(QString text) {
    // The text needs a caret mark, and the first "|" is taken as that mark. It is removed before
    // the text reaches the editor.
    const int caret = int(text.indexOf(u'|'));
    text.remove(caret, 1);
    const int line = int(text.left(caret).count(u'\n'));
    const int lineStart = int(text.lastIndexOf(u'\n', caret - 1)) + 1;
    Child.srcEdit->SetText(QString(text).replace(QStringLiteral("\n"), QStringLiteral("\r\n")));
    Child.srcEdit->SetCaretXY(BufferCoord(caret - lineStart + 1, line + 1));
  }
  // The reverse of SetText, so a whole expected state, text and caret, can be compared as one
  // string.
  QString TextWithCaret() const {
    QStringList lines;
    for (int i = 0; i < Child.srcEdit->Lines()->Count(); ++i)
      lines << Child.srcEdit->Lines()->Get(i);
    const TBufferCoord caret = Child.srcEdit->CaretXY();
    lines[caret.Line - 1].insert(caret.Char - 1, u'|');
    return lines.join(u'\n');
  }
};

}  // namespace

// Most cases write a text with a caret mark, run one command and compare the text with its new
// mark. The highlight cases instead grab the painted view and probe single pixels. PairHighlight
// and SettingsIni are globals shared with the code under test, so they are renewed around every
// row.
class ChildBracketsTest : public QObject {
  Q_OBJECT

  QTemporaryDir FDir;

private Q_SLOTS:
  void initTestCase() {
    QVERIFY(FDir.isValid());
    // Points the user data at a temporary folder, so the tests don't touch real settings.
    SetUserDataDir(FDir.filePath("userdata"));
    QVERIFY(QDir().mkpath(FDir.filePath("userdata/data")));
    // Decides which tags count for the complete-tags search. "span" is left out on purpose and
    // serves as the unknown tag there.
    HtmlParamTags = {QStringLiteral("div"), QStringLiteral("a"), QStringLiteral("b")};
  }
  // Runs before every data row, so a highlight mode set by one test can't leak into the next.
  void init() {
    SettingsIni = new TMemIniFile();
    PairHighlight = TPairHighlightSettings();
  }
  void cleanup() {
    // The session is local to its test and already gone here, so no window can still use the
    // settings.
    delete SettingsIni;
    SettingsIni = nullptr;
  }

  void gotoOtherJumpsToThePartner_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    // The inner pair of g(1) has to be skipped. The caret lands on the outer side of the partner,
    // so a second jump leads back, as the next row shows.
    QTest::newRow("after a closing bracket") << "html" << "<?php f($a, g(1))|; ?>" << "<?php f|($a, g(1)); ?>";
    QTest::newRow("before an opening bracket") << "html" << "<?php f|($a, g(1)); ?>" << "<?php f($a, g(1))|; ?>";
    QTest::newRow("bracket over lines") << "html" << "<?php if (1) |{\n  f();\n} ?>" << "<?php if (1) {\n  f();\n}| ?>";
    // Between HTML tags the caret lands in front of the partner's "<". The XML rows and the one
    // without a highlighter expect it in front of the name instead.
    QTest::newRow("start tag to its end tag") << "html" << "<div><d|iv>x</div>\n</div>" << "<div><div>x|</div>\n</div>";
    QTest::newRow("end tag to its start tag") << "html" << "<div><div>x</div>\n</d|iv>" << "|<div><div>x</div>\n</div>";
    QTest::newRow("start tag without end tag") << "html" << "<d|iv>text" << "<d|iv>text";
    QTest::newRow("xml end tag by name") << "xml" << "<a><b>x</|b></a>" << "<a><|b>x</b></a>";
    // Names are compared whole. A match on the first letter would stop at "<body>" or "</body>".
    QTest::newRow("xml b never pairs with body") << "xml" << "<|b><body>x</body></b>" << "<b><body>x</body></|b>";
    QTest::newRow("xml bracket") << "xml" << "x (|y) z" << "x (y)| z";
    QTest::newRow("xml unmatched bracket") << "xml" << "x |< y" << "x |< y";
    QTest::newRow("no highlighter, by name") << "none" << "<p|>a</p>" << "<p>a</|p>";
  }
  void gotoOtherJumpsToThePartner() {
    QFETCH(QString, kind);
    QFETCH(QString, before);
    QFETCH(QString, after);
    TSession s(kind);
    s.SetText(before);
    s.Child.GotoOther();
    QCOMPARE(s.TextWithCaret(), after);
  }

  // Each mode drawn over the partners of "(" at the caret: the underline below the text, the
  // frame around it, the fill, and bold text (more text pixels than the plain mode beside it).
  void highlightModesDrawTheirPixels() {
    TSession s("html");
    s.SetText("<?php f|(1); ?>");
    TCustomSrcEdit *view = s.Child.srcEdit;
    // "<?php f" takes seven columns, so the brackets of "(1)" stand in columns 8 and 10.
    const QPoint open = view->RowColumnToPixels(view->BufferToDisplayPos({8, 1}));
    const QPoint close = view->RowColumnToPixels(view->BufferToDisplayPos({10, 1}));
    const int h = view->LineHeight();
    const QColor red(Qt::red), aqua(Qt::cyan);
    // Grabbing paints the view anew, so a changed mode shows without any call to the editor.
    auto render = [&](int mode) {
      PairHighlight.Mode = mode;
      return view->viewport()->grab().toImage();
    };
    auto textPixels = [&](const QImage &img, QPoint at) {
      int n = 0;
      // Counts dark pixels inside one character cell, leaving out the top row and the bottom two,
      // where frame and underline run. Pure red and cyan have a lightness of about 127 and would
      // pass the limit of 200, so they are excluded by colour.
      for (int x = at.x(); x < at.x() + view->CharWidth(); ++x)
        for (int y = at.y() + 1; y < at.y() + h - 2; ++y) {
          const QColor c = img.pixelColor(x, y);
          n += c != aqua && c != red && c.lightness() < 200;
        }
      return n;
    };
    const QImage off = render(0);
    QVERIFY(off.pixelColor(open.x(), open.y() + h - 1) != red);
    int plainText = 0;
    // Modes 1 and 2 underline, 3 and 4 draw a frame, 5 and 6 fill. The even mode of each pair adds
    // bold text.
    for (int mode = 1; mode <= 6; ++mode) {
      const QImage img = render(mode);
      for (const QPoint at : {open, close}) {
        // One pixel in from the left, so the frame's left edge can't be mistaken for the
        // underline. The frame's bottom edge counts as an underline, hence the limit of 4.
        const bool underline = img.pixelColor(at.x() + 1, at.y() + h - 1) == red;
        const bool frame = img.pixelColor(at.x(), at.y() + h / 2) == red && img.pixelColor(at.x() + 1, at.y()) == red;
        const bool filled = img.pixelColor(at.x() + 1, at.y() + 1) == aqua;
        QVERIFY2(underline == (mode <= 4), qPrintable(QString::number(mode)));
        QVERIFY2(frame == (mode == 3 || mode == 4), qPrintable(QString::number(mode)));
        QVERIFY2(filled == (mode >= 5), qPrintable(QString::number(mode)));
      }
      const int text = textPixels(img, open);
      // Each odd mode leaves its count for the even mode after it, so the loop has to run upwards
      // from 1.
      if (mode % 2)
        plainText = text;
      else
        QVERIFY2(text > plainText, qPrintable(QString::number(mode)));
    }
    // A selection switches the highlight off.
    view->SetBlockBegin({1, 1});
    // The selection covers only "<?", far from the brackets. Its mere existence turns the
    // highlight off.
    view->SetBlockEnd({3, 1});
    QVERIFY(render(5).pixelColor(open.x() + 1, open.y() + 1) != aqua);
  }

  void bracketsInStringsAreNotHighlighted() {
    TSession s("xml");
    s.SetText("<a t=\"|(x)\"/>");
    PairHighlight.Mode = 5;
    TCustomSrcEdit *view = s.Child.srcEdit;
    // The bracket follows the six characters of '<a t="', so it is in column 7, directly behind
    // the caret.
    const QPoint open = view->RowColumnToPixels(view->BufferToDisplayPos({7, 1}));
    QVERIFY(view->viewport()->grab().toImage().pixelColor(open.x() + 1, open.y() + 1) != QColor(Qt::cyan));
  }

  // The position is the first letter of the tag name, not the "<". In "x <a" that is column 4.
  void completeTagsFindTheStartTagAroundTheCaret_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("found");
    QTest::addColumn<TBufferCoord>("position");
    QTest::newRow("inside the attributes") << "<div class=\"a\" |id=\"b\">x</div>" << true << TBufferCoord{2, 1};
    QTest::newRow("attributes over lines") << "x <a\n  href=\"|y\">z</a>" << true << TBufferCoord{4, 1};
    QTest::newRow("one-letter name") << "<b cl|ass=\"c\">x</b>" << true << TBufferCoord{2, 1};
    QTest::newRow("outside a tag") << "<div>te|xt</div>" << false << TBufferCoord{};
    QTest::newRow("unknown tag") << "<span c|lass=\"a\">" << false << TBufferCoord{};
    // The caret is behind the last attribute and before ">", which no longer counts as inside the
    // tag.
    QTest::newRow("on the closing bracket") << "<div class=\"a\"|>" << false << TBufferCoord{};
  }
  void completeTagsFindTheStartTagAroundTheCaret() {
    QFETCH(QString, text);
    QFETCH(bool, found);
    QFETCH(TBufferCoord, position);
    TSession s("html");
    s.SetText(text);
    QCOMPARE(s.Child.FindTagPairAtCaret(s.Child.srcEdit), found);
    if (found)
      QCOMPARE(s.Child.TagPairPosition(), position);
  }

  void completeTagsHighlightTheEndTagFromTheAttributes() {
    TSession s("html");
    s.SetText("<div class=\"a|\">x</div>");
    TCustomSrcEdit *view = s.Child.srcEdit;
    // The "<" of the end tag is character 17 of the text without the caret mark.
    const QPoint end = view->RowColumnToPixels(view->BufferToDisplayPos({17, 1}));
    PairHighlight.Mode = 5;
    // CompleteTags still has its default here. The caret is in an attribute, so nothing is filled
    // until the option is set, with the caret unmoved.
    QVERIFY(view->viewport()->grab().toImage().pixelColor(end.x() + 1, end.y() + 1) != QColor(Qt::cyan));
    PairHighlight.CompleteTags = true;
    QCOMPARE(view->viewport()->grab().toImage().pixelColor(end.x() + 1, end.y() + 1), QColor(Qt::cyan));
  }

  // With "whole" the content goes along with both tags, otherwise only the tags go. The caret ends
  // where the start tag began, even when it was in the end tag.
  void deleteTagElement_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<bool>("whole");
    QTest::addColumn<QString>("after");
    QTest::newRow("paragraph over three lines") << "<d|iv>one\ntwo\nthree</div>" << false << "|one\ntwo\nthree";
    QTest::newRow("from the end tag") << "x<div>y</d|iv>z" << false << "x|yz";
    // Behind the end tag the caret is on no tag name, so nothing changes even with "whole" set.
    QTest::newRow("caret off the tag name") << "x<div a=\"1\">y</div>|w" << true << "x<div a=\"1\">y</div>|w";
    QTest::newRow("with content from the name") << "x<d|iv a=\"1\">y<b>z</b></div>w" << true << "x|w";
    // The "?>" inside the attribute must not be taken for the end of the start tag, or part of the
    // tag would stay behind.
    QTest::newRow("php end in an attribute") << "<|a href=\"<?php echo $u ?>\">link</a>" << false << "|link";
    QTest::newRow("b never pairs with body") << "<|b><body>x</body></b>" << false << "|<body>x</body>";
    // Without a partner only the tag itself is removed, although "whole" is set. A lone end tag,
    // as in the next row, is left alone.
    QTest::newRow("start tag without partner") << "<div>x<b|r>y</div>" << true << "<div>x|y</div>";
    QTest::newRow("end tag without partner") << "x</d|iv>y" << false << "x</d|iv>y";
    QTest::newRow("tag without closing bracket") << "<b>x</|b" << false << "<b>x</|b";
  }
  void deleteTagElement() {
    QFETCH(QString, before);
    QFETCH(bool, whole);
    QFETCH(QString, after);
    TSession s("html");
    s.SetText(before);
    s.Child.DeleteTagElement(whole);
    QCOMPARE(s.TextWithCaret(), after);
  }
};

// These tests paint and focus real widgets, so they need the full application object.
QTEST_MAIN(ChildBracketsTest)
#include "ChildBrackets_test.moc"
