// Tests of the text painting: whole scenes against stored images, token runs and glyph overhang.
#include "editor/SrcEdit.h"

#include "SrcEditTestHighlighter.h"
#include "SrcEditWidgetFixture.h"

#include <QImage>
#include <QtTest>

namespace {

// The scenes use strongly different colours, so a wrong background, selection or edge changes
// pixels clearly.
constexpr TColor White = 0x00FFFFFF;
constexpr TColor SelBlue = 0x00FF0000; // $00BBGGRR
constexpr TColor EdgeRed = 0x000000FF;
constexpr TColor ActiveGreen = 0x0000FF00;
constexpr TColor SpecialCyan = 0x00FFFF00;

// HV_TEST_FIXTURES must expand to a string literal, because it is joined to "/paint/" while
// compiling.
const QString PaintFixtures = QStringLiteral(HV_TEST_FIXTURES "/paint/");

// A shown editor in fixed colours, no caret, with the test highlighter when asked for.
struct TPaintScene {
  // Declared before W, so it is built first and destroyed last: the editor never holds a
  // highlighter that is already gone.
  TSrcTestHighlighter Highlighter;
  TSrcEditWidgetFixture W;
  // The extra options are only added to the defaults; a scene that needs a default switched off
  // must do so in its setup. Without a caret no blinking bar can reach the image.
  explicit TPaintScene(const QString &text, TSrcEditorOptions extra = 0)
      : W(text, SRCEDIT_DEFAULT_OPTIONS | eoNoCaret | extra) {
    W->SetColor(White);
    W->SetRightEdgeColor(EdgeRed);
    W->SelectedColor()->SetBackground(SelBlue);
    W->SelectedColor()->SetForeground(White);
  }
  // A null rectangle stands for the whole viewport. The conversion gives the grab the same pixel
  // format as the stored image, so pixel values can be compared directly.
  QImage Render(const QRect &rect = QRect()) const {
    const QRect r = rect.isNull() ? W.Edit->viewport()->rect() : rect;
    return W.Edit->viewport()->grab(r).toImage().convertToFormat(QImage::Format_RGB32);
  }
  // The x of the first text cell while the view is not scrolled sideways.
  int TextLeft() const { return W.Edit->GutterWidth() + 2; }
};

const QString HighlightedText = QStringLiteral("if (a) \"str\" /* c */\r\n\tx = [1];\r\nelse\t\"open\r\nstill\" y\r\n"
                                               "  /* long comment\r\n  ends */ if b");

// Each scene sets up an editor and answers the clip rectangle to paint (null: the whole view).
using TSceneSetup = QRect (*)(TPaintScene &);

struct TNamedScene {
  // Serves as the test row's name and as the image's file name, so renaming a scene also means
  // renaming its PNG.
  const char *Name;
  TSrcEditorOptions Options;
  TSceneSetup Setup;
};

const TNamedScene Scenes[] = {
    {"highlighted-selection", 0,
     [](TPaintScene &s) {
       s.W->SetHighlighter(&s.Highlighter);
       s.W->SetRightEdge(24);
       s.W->SetCaretAndSelection(BufferCoord(3, 4), BufferCoord(5, 2), BufferCoord(3, 4));
       return QRect();
     }},
    {"active-line-and-specials", eoShowSpecialChars,
     [](TPaintScene &s) {
       s.W->SetHighlighter(&s.Highlighter);
       s.W->SetActiveLineColor(ActiveGreen);
       s.W->SetCaretXY(BufferCoord(2, 2));
       s.W->OnSpecialLineColors = [](TCustomSrcEdit *, int line, bool &special, TColor &fg, TColor &bg) {
         if (line == 5) {
           special = true;
           fg = EdgeRed;
           bg = SpecialCyan;
         }
       };
       s.W->SetCaretAndSelection(BufferCoord(6, 5), BufferCoord(2, 3), BufferCoord(6, 5));
       return QRect();
     }},
    {"column-selection-plain", eoShowSpecialChars,
     [](TPaintScene &s) {
       s.W->SetSelectionMode(smColumn);
       s.W->SetCaretAndSelection(BufferCoord(9, 5), BufferCoord(3, 1), BufferCoord(9, 5));
       return QRect();
     }},
    {"scrolled-partial-clip", 0,
     [](TPaintScene &s) {
       s.W->SetHighlighter(&s.Highlighter);
       s.W->SetRightEdge(20);
       s.W->SetLeftChar(3);
       s.W->SetCaretAndSelection(BufferCoord(2, 6), BufferCoord(8, 1), BufferCoord(2, 6));
       const int cw = s.W->CharWidth(), lh = s.W->LineHeight();
       // The clip starts 2 pixels inside a cell and half a line down, and is 4 lines high. It
       // therefore cuts through cells and touches five rows, the first and last only in part.
       return QRect(s.TextLeft() + 3 * cw + 2, lh / 2, 14 * cw, 4 * lh);
     }},
    {"wrapped-line-selection", 0,
     [](TPaintScene &s) {
       s.W->SetHighlighter(&s.Highlighter);
       s.W->Lines()->Add(QStringLiteral("if ") + QString(60, u'w') + QStringLiteral(" \"s\" /* wrapped comment */"));
       s.W->SetWordWrap(true);
       s.W->SetCaretAndSelection(BufferCoord(40, 7), BufferCoord(4, 7), BufferCoord(40, 7));
       return QRect();
     }},
};

} // namespace

class SrcEditPaintTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void scenesPaintAsStored_data();
  void scenesPaintAsStored();
  void styledGlyphKeepsItsOverhang_data();
  void styledGlyphKeepsItsOverhang();
};

void SrcEditPaintTest::scenesPaintAsStored_data() {
  QTest::addColumn<int>("scene");
  for (int i = 0; i < int(std::size(Scenes)); ++i)
    QTest::newRow(Scenes[i].Name) << i;
}

// The stored images are the reference for painting that must not change; with
// HV_WRITE_PAINT_FIXTURES set the test writes them instead.
void SrcEditPaintTest::scenesPaintAsStored() {
  QFETCH(int, scene);
  const TNamedScene &named = Scenes[scene];
  TPaintScene s(HighlightedText, named.Options);
  // The setup runs before Render starts, so its changes are in the picture.
  const QImage img = s.Render(named.Setup(s));
  const QString file = PaintFixtures + QLatin1String(named.Name) + QStringLiteral(".png");
  if (qEnvironmentVariableIsSet("HV_WRITE_PAINT_FIXTURES")) {
    QVERIFY(img.save(file));
    return;
  }
  const QImage stored = QImage(file).convertToFormat(QImage::Format_RGB32);
  QVERIFY2(!stored.isNull(), qPrintable(file));
  // Equal sizes are required first, since the loops read both images with the same coordinates.
  QCOMPARE(img.size(), stored.size());
  int differing = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      differing += img.pixel(x, y) != stored.pixel(x, y);
  QCOMPARE(differing, 0);
}

void SrcEditPaintTest::styledGlyphKeepsItsOverhang_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<uint>("options");
  QTest::addColumn<int>("blankStyle");
  QTest::addColumn<int>("blankFg");
  QTest::addColumn<int>("rowKind"); // 0 plain, 1 wholly selected, 2 special line
  QTest::addColumn<bool>("overhangShown");

  // An italic W reaches about 3 pixels into the next cell at 24 points.
  QTest::newRow("at the line end") << "W" << 0u << 0 << int(clNone) << 0 << true;
  // The flag is true where the text after the W is drawn in one run with it. A blank has no glyph,
  // so a different colour or weight does not part it, but an underline or a shown blank mark does.
  QTest::newRow("blank token joins the italic run") << "W x" << 0u << 0 << int(clNone) << 0 << true;
  QTest::newRow("blank token in another colour joins") << "W x" << 0u << 0 << int(EdgeRed) << 0 << true;
  QTest::newRow("bold blank token joins") << "W x" << 0u << int(fsBold) << int(clNone) << 0 << true;
  QTest::newRow("underlined blank token stays apart")
      << "W x" << 0u << int(fsUnderline) << int(clNone) << 0 << false;
  QTest::newRow("shown blanks in another colour stay apart")
      << "W x" << uint(eoShowSpecialChars) << 0 << int(EdgeRed) << 0 << false;
  // An italic string after the W: another colour, so joined only where colours do not show.
  QTest::newRow("italic token in another colour stays apart") << "W\"s" << 0u << 0 << int(clNone) << 0 << false;
  QTest::newRow("wholly selected row joins colours") << "W\"s" << 0u << 0 << int(clNone) << 1 << true;
  QTest::newRow("special line joins colours") << "W\"s" << 0u << 0 << int(clNone) << 2 << true;
}

void SrcEditPaintTest::styledGlyphKeepsItsOverhang() {
  QFETCH(QString, text);
  QFETCH(uint, options);
  QFETCH(int, blankStyle);
  QFETCH(int, blankFg);
  QFETCH(int, rowKind);
  QFETCH(bool, overhangShown);

  TPaintScene s(text, options);
  s.W->SetFont(QFont(QStringLiteral("DejaVu Sans Mono"), 24));
  s.Highlighter.GetDefaultAttribute(TSrcTestHighlighter::tkIdentifier)->SetStyle(fsItalic);
  s.Highlighter.GetDefaultAttribute(TSrcTestHighlighter::tkSpace)->SetStyle(blankStyle);
  s.Highlighter.GetDefaultAttribute(TSrcTestHighlighter::tkSpace)->SetForeground(TColor(blankFg));
  s.Highlighter.GetDefaultAttribute(TSrcTestHighlighter::tkString)->SetStyle(fsItalic);
  s.W->SetHighlighter(&s.Highlighter);
  s.W->SetRightEdge(0);
  if (rowKind == 1) {
    s.W->SetSelectionMode(smLine);
    // Line mode takes in the whole row although the block ends at column 2.
    s.W->SetCaretAndSelection(BufferCoord(1, 1), BufferCoord(1, 1), BufferCoord(2, 1));
  } else if (rowKind == 2) {
    s.W->OnSpecialLineColors = [](TCustomSrcEdit *, int, bool &special, TColor &fg, TColor &bg) {
      special = true;
      fg = EdgeRed;
      bg = SpecialCyan;
    };
  }
  const QImage img = s.Render();
  // Sampled in the first text row near the right border, beyond the short text, so it follows that
  // row's colour instead of assuming White.
  const QRgb background = img.pixel(img.width() - 3, 1) | 0xFF000000u;
  // The left pixels of the cell after the W, above the underline.
  const QRect beside(s.TextLeft() + s.W->CharWidth(), 0, 2, s.W->LineHeight() / 2);
  bool ink = false;
  // The bounds are inclusive because QRect counts its last pixel: a height of 19 from 0 ends at
  // 18.
  for (int y = beside.top(); y <= beside.bottom(); ++y)
    for (int x = beside.left(); x <= beside.right(); ++x)
      ink = ink || (img.pixel(x, y) | 0xFF000000u) != background;
  QCOMPARE(ink, overhangShown);
}

QTEST_MAIN(SrcEditPaintTest)
#include "SrcEditPaint_test.moc"
