// Tests of the toolbar themes: a themed toolbar looks, pixel for pixel and in every button's
// place, as the same toolbar under the style sheet that describes the theme, in each button
// state, button style and placement; back on the platform theme it looks as if never themed.
#include "platform/ui/ToolbarTheme.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include <memory>

// Checks the toolbar themes by building the same window twice, dressing the two toolbars in
// different ways and comparing grabbed pictures and button rectangles. TBarWindow supplies the
// windows, and FirstDifference turns a mismatch into a message that names the spot. The style is
// installed once in initTestCase, before a toolbar exists; the icon test then reads that same
// application style and compares it with a fresh copy of its base style.
class ToolbarThemeTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void initTestCase();
  void looksAsItsStyleSheet_data();
  void looksAsItsStyleSheet();
  void platformThemeLooksUnthemed();
  void standardIconMadeOnceAsTheBaseStyleMakesIt_data();
  void standardIconMadeOnceAsTheBaseStyleMakesIt();
};

namespace {

// The Office XP theme as a style sheet: what the themed toolbars must look like.
const char kOfficeXPSheet[] =
    "QToolBar { background: #f6f6f6; border: none; spacing: 1px; }"
    "QToolBar QToolButton { border: 1px solid transparent; padding: 2px; }"
    "QToolBar QToolButton:hover { background: #c1d2ee; border: 1px solid #316ac5; }"
    "QToolBar QToolButton:pressed, QToolBar QToolButton:checked { background: #98b5e2; border: 1px solid #316ac5; }";

// Narrow is a top toolbar as well; only the window is smaller, so that the items no longer fit.
enum TPlacement { Top, Left, Narrow };

// A window with one toolbar of every kind of item, the buttons in every state.
struct TBarWindow {
  // Held by value and parent of the bar, so the toolbar goes away with the struct.
  QMainWindow Window;
  QToolBar *Bar = nullptr;

  // Two windows built with the same arguments must come out alike, item by item, because the tests
  // compare them by pixel and by button order. Nothing here may depend on the theme or on which
  // window was built first.
  TBarWindow(Qt::ToolButtonStyle buttonStyle, TPlacement placement) {
    Bar = new QToolBar(QStringLiteral("Bar"), &Window);
    Bar->setToolButtonStyle(buttonStyle);
    QPixmap swatch(16, 16);
    swatch.fill(Qt::red);
    const QIcon icon(swatch);
    // One menu, owned by the bar, serves the split buttons and the menu buttons.
    auto *menu = new QMenu(Bar);
    menu->addAction(QStringLiteral("Item"));
    Bar->addAction(icon, QStringLiteral("Plain"));
    QAction *checked = Bar->addAction(icon, QStringLiteral("Checked"));
    checked->setCheckable(true);
    checked->setChecked(true);
    Bar->addSeparator();
    // A split button without a menu shows its empty menu part.
    for (const QString &name : {QStringLiteral("Split"), QStringLiteral("Split hovered"), QStringLiteral("Split pressed")}) {
      QAction *split = Bar->addAction(icon, name);
      if (name != QLatin1String("Split"))
        split->setMenu(menu);
      // The toolbar makes the button as soon as the action is added, so the popup mode can be set
      // before the window is shown.
      Button(split)->setPopupMode(QToolButton::MenuButtonPopup);
    }
    for (QAction *action : {Bar->addAction(icon, QStringLiteral("Menu")), Bar->addAction(icon, QStringLiteral("Menu hovered"))})
      action->setMenu(menu);
    Bar->addAction(icon, QStringLiteral("Disabled hovered"))->setEnabled(false);
    auto *line = new QLineEdit(QStringLiteral("line"));
    auto *combo = new QComboBox;
    combo->addItems({QStringLiteral("HTML"), QStringLiteral("PHP")});
    // Wider than its room: the tab bar shows its scroll buttons.
    auto *tabs = new QTabBar;
    for (int i = 0; i < 8; ++i)
      tabs->addTab(icon, QStringLiteral("file %1.html").arg(i));
    tabs->setMaximumWidth(200);
    for (QWidget *field : {static_cast<QWidget *>(line), static_cast<QWidget *>(combo), static_cast<QWidget *>(tabs)}) {
      // Only one window can hold the keyboard focus, so a focused field would show its cursor or
      // frame in one picture and not in the other.
      field->setFocusPolicy(Qt::NoFocus);
      Bar->addWidget(field);
    }
    QAction *checkedHovered = Bar->addAction(icon, QStringLiteral("Checked hovered"));
    checkedHovered->setCheckable(true);
    checkedHovered->setChecked(true);
    Bar->addAction(icon, QStringLiteral("Hovered"));
    Bar->addAction(icon, QStringLiteral("Pressed"));
    Window.addToolBar(placement == Left ? Qt::LeftToolBarArea : Qt::TopToolBarArea, Bar);
    // At 1400 the items have one long row; 250 is too little for them, which brings up the
    // toolbar's extension button.
    Window.resize(placement == Narrow ? 250 : 1400, 700);
  }

  // Null for an action whose widget is no tool button, such as the line edit or a separator.
  QToolButton *Button(QAction *action) const { return qobject_cast<QToolButton *>(Bar->widgetForAction(action)); }

  // Shows the window and puts the buttons in the states their names give.
  QImage Shown() {
    // An image is grabbed only after the window is exposed; on a timeout the null image tells the
    // caller that nothing was shown.
    Window.show();
    if (!QTest::qWaitForWindowExposed(&Window))
      return {};
    // The search goes down through the children, so it also meets the scroll buttons inside the
    // tab bar.
    for (QToolButton *button : Bar->findChildren<QToolButton *>()) {
      // The extension button belongs to no action of the test and is found by the object name Qt
      // gives it. WA_UnderMouse is what the style options read for the hover state, so no real
      // pointer has to be moved.
      if (button->text().endsWith(QLatin1String("hovered")) || button->objectName() == QLatin1String("qt_toolbar_ext_button"))
        button->setAttribute(Qt::WA_UnderMouse);
      // setDown draws the button sunken without emitting pressed(), so no menu pops up over the
      // test.
      if (button->text().endsWith(QLatin1String("pressed")))
        button->setDown(true);
    }
    return Bar->grab().toImage();
  }

  // Rectangles are relative to the button's parent, so the window's place on the screen does not
  // matter. Both windows create their buttons in the same order, which lets the lists be compared
  // entry by entry.
  QList<QRect> ButtonPlaces() const {
    QList<QRect> places;
    for (const QToolButton *button : Bar->findChildren<QToolButton *>())
      places << button->geometry();
    return places;
  }
};

// The first pixel that differs, or nothing.
QString FirstDifference(const QImage &expected, const QImage &actual) {
  // Sizes come first: the loops below run over the expected size and would read outside a smaller
  // actual image.
  if (expected.size() != actual.size())
    return QStringLiteral("size %1x%2 instead of %3x%4")
        .arg(actual.width())
        .arg(actual.height())
        .arg(expected.width())
        .arg(expected.height());
  // Goes row by row from the top left and stops at the first mismatch, giving for example "pixel
  // 3,0 is #f6f6f6 instead of #c1d2ee", the actual colour first.
  for (int y = 0; y < expected.height(); ++y)
    for (int x = 0; x < expected.width(); ++x)
      if (expected.pixel(x, y) != actual.pixel(x, y))
        return QStringLiteral("pixel %1,%2 is %3 instead of %4")
            .arg(x)
            .arg(y)
            .arg(QColor(actual.pixel(x, y)).name(), QColor(expected.pixel(x, y)).name());
  return QString();
}

}  // namespace

void ToolbarThemeTest::initTestCase() {
  // One font on every machine.
  QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
  InstallToolbarThemeStyle();
}

// Four button styles times three placements give twelve rows, named like "icons, too narrow". The
// enums travel as int and are cast back in the test.
void ToolbarThemeTest::looksAsItsStyleSheet_data() {
  QTest::addColumn<int>("buttonStyle");
  QTest::addColumn<int>("placement");
  const std::pair<const char *, Qt::ToolButtonStyle> styles[] = {{"icons", Qt::ToolButtonIconOnly},
                                                                 {"texts", Qt::ToolButtonTextOnly},
                                                                 {"text beside icon", Qt::ToolButtonTextBesideIcon},
                                                                 {"text under icon", Qt::ToolButtonTextUnderIcon}};
  const std::pair<const char *, TPlacement> placements[] = {{"top", Top}, {"left", Left}, {"too narrow", Narrow}};
  for (const auto &[styleName, style] : styles)
    for (const auto &[placeName, place] : placements)
      QTest::addRow("%s, %s", styleName, placeName) << int(style) << int(place);
}

void ToolbarThemeTest::looksAsItsStyleSheet() {
  QFETCH(int, buttonStyle);
  QFETCH(int, placement);
  TBarWindow sheet{Qt::ToolButtonStyle(buttonStyle), TPlacement(placement)};
  // Set on the bar alone, as the theme is, so the window around it looks the same in both cases.
  sheet.Bar->setStyleSheet(QLatin1String(kOfficeXPSheet));
  TBarWindow themed{Qt::ToolButtonStyle(buttonStyle), TPlacement(placement)};
  SetToolbarTheme({themed.Bar}, TToolbarTheme::OfficeXP);
  // A button added later takes the theme as well.
  for (TBarWindow *window : {&sheet, &themed})
    window->Bar->addAction(QStringLiteral("Later"));
  const QImage expected = sheet.Shown();
  const QImage actual = themed.Shown();
  // Without this check two windows that were never exposed would give two null images of equal
  // size, and the comparison would pass on nothing.
  QVERIFY(!expected.isNull());
  // Compared after Shown, when the layout has placed the buttons, and before the pixels, so a
  // moved button is reported as a rectangle and not as some stray colour.
  QCOMPARE(themed.ButtonPlaces(), sheet.ButtonPlaces());
  const QString difference = FirstDifference(expected, actual);
  QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void ToolbarThemeTest::platformThemeLooksUnthemed() {
  TBarWindow plain(Qt::ToolButtonIconOnly, Top);
  TBarWindow themed(Qt::ToolButtonIconOnly, Top);
  SetToolbarTheme({themed.Bar}, TToolbarTheme::OfficeXP);
  // The themed bar is really shown and drawn in the Office XP look before it goes back, so
  // leftovers of that look would be seen in the second picture.
  const QImage xp = themed.Shown();
  SetToolbarTheme({themed.Bar}, TToolbarTheme::Platform);
  const QImage expected = plain.Shown();
  const QImage actual = themed.Shown();
  // Proves that the theme changed something at all; otherwise the comparison below would hold for
  // a theme that does nothing.
  QVERIFY(!FirstDifference(expected, xp).isEmpty());
  QCOMPARE(themed.ButtonPlaces(), plain.ButtonPlaces());
  const QString difference = FirstDifference(expected, actual);
  QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void ToolbarThemeTest::standardIconMadeOnceAsTheBaseStyleMakesIt_data() {
  QTest::addColumn<int>("icon");
  QTest::addColumn<bool>("rightToLeft");
  QTest::newRow("dock title float button") << int(QStyle::SP_TitleBarNormalButton) << false;
  QTest::newRow("dock title close button") << int(QStyle::SP_DockWidgetCloseButton) << false;
  QTest::newRow("folder") << int(QStyle::SP_DirIcon) << false;
  QTest::newRow("toolbar extension") << int(QStyle::SP_ToolBarHorizontalExtensionButton) << false;
  // Same icon number as the row before, other direction: an icon kept by its number alone would
  // come back with the left-to-right picture.
  QTest::newRow("toolbar extension, right to left") << int(QStyle::SP_ToolBarHorizontalExtensionButton) << true;
  QTest::newRow("back arrow") << int(QStyle::SP_ArrowBack) << false;
  QTest::newRow("back arrow, right to left") << int(QStyle::SP_ArrowBack) << true;
}

// Layouts ask for some standard icons again and again: the second asking gets the icon made the
// first time, and it is the base style's picture for that direction.
void ToolbarThemeTest::standardIconMadeOnceAsTheBaseStyleMakesIt() {
  QFETCH(int, icon);
  QFETCH(bool, rightToLeft);
  const auto *ours = qobject_cast<QProxyStyle *>(QApplication::style());
  QVERIFY(ours);
  // A separate instance of the base style, made by name, so the expected pictures do not pass
  // through the installed style.
  const std::unique_ptr<QStyle> base(QStyleFactory::create(ours->baseStyle()->name()));
  QVERIFY(base);
  QStyleOption option;
  option.direction = rightToLeft ? Qt::RightToLeft : Qt::LeftToRight;
  const auto pixmap = QStyle::StandardPixmap(icon);
  const QIcon first = ours->standardIcon(pixmap, &option), second = ours->standardIcon(pixmap, &option);
  QVERIFY(!first.isNull());
  // Copies of one icon share their cache key, while an icon made anew gets another key even if it
  // looks the same. Equal keys therefore show that the second call made nothing.
  QCOMPARE(second.cacheKey(), first.cacheKey());
  // An icon can hold different pictures for different sizes, so two are compared.
  for (const int size : {16, 22}) {
    const QImage expected = base->standardIcon(pixmap, &option).pixmap(size).toImage();
    QCOMPARE(first.pixmap(size).toImage(), expected);
  }
}

QTEST_MAIN(ToolbarThemeTest)
#include "ToolbarTheme_test.moc"
