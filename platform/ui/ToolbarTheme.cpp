// The toolbar themes: a proxy over the platform style that draws the toolbars marked with a
// theme and the buttons within them, instead of a style sheet on each toolbar, which made a
// style object of its own per toolbar and rule caches for every widget in it.
#include "platform/ui/ToolbarTheme.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOption>
#include <QToolBar>
#include <QToolButton>

namespace {

// The dynamic property that marks a toolbar with its theme; what lies within takes the theme
// of the nearest marked widget above it.
constexpr char kThemeProperty[] = "hvToolbarTheme";

const QColor kBarBackground(0xf6, 0xf6, 0xf6);
const QColor kHoverBackground(0xc1, 0xd2, 0xee);
const QColor kDownBackground(0x98, 0xb5, 0xe2);
const QColor kButtonFrame(0x31, 0x6a, 0xc5);
// A button's frame and the space between frame and content.
constexpr int kButtonFrameWidth = 1, kButtonPadding = 2;
// What a button adds around its content: frame and padding on each side and three pixels of
// its own, so that buttons keep the sizes the themed toolbars have always had.
constexpr int kButtonExtra = 2 * (kButtonFrameWidth + kButtonPadding) + 3;
// The side of the arrow square of a button with a menu, in its content's lower right corner.
constexpr int kMenuArrowSide = 9;

TToolbarTheme ThemeOf(const QWidget *widget) {
  for (; widget; widget = widget->parentWidget()) {
    const QVariant theme = widget->property(kThemeProperty);
    if (theme.isValid())
      return TToolbarTheme(theme.toInt());
  }
  return TToolbarTheme::Platform;
}

bool IsThemedBar(const QWidget *widget) {
  return qobject_cast<const QToolBar *>(widget) && ThemeOf(widget) == TToolbarTheme::OfficeXP;
}

// A tool button anywhere within a themed toolbar (the scroll buttons of a tab bar on a toolbar as well).
bool IsThemedButton(const QWidget *widget) {
  if (!qobject_cast<const QToolButton *>(widget))
    return false;
  for (const QWidget *above = widget->parentWidget(); above; above = above->parentWidget())
    if (qobject_cast<const QToolBar *>(above))
      return ThemeOf(above) == TToolbarTheme::OfficeXP;
  return false;
}

class TToolbarThemeStyle : public QProxyStyle {
public:
  explicit TToolbarThemeStyle(const QString &baseKey) : QProxyStyle(baseKey) {}

  int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override {
    if ((metric == PM_ToolBarItemSpacing || metric == PM_ToolBarFrameWidth || metric == PM_ToolBarItemMargin) &&
        IsThemedBar(widget))
      return metric == PM_ToolBarItemSpacing ? 1 : 0;
    return QProxyStyle::pixelMetric(metric, option, widget);
  }

  QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &contents,
                         const QWidget *widget) const override {
    if (type != CT_ToolButton || !IsThemedButton(widget))
      return QProxyStyle::sizeFromContents(type, option, contents, widget);
    QSize size = contents + QSize(kButtonExtra, kButtonExtra);
    // The menu part lies within the button instead of beside it.
    const auto *button = qstyleoption_cast<const QStyleOptionToolButton *>(option);
    if (button && (button->features & QStyleOptionToolButton::MenuButtonPopup))
      size.rwidth() -= QProxyStyle::pixelMetric(PM_MenuButtonIndicator, option, widget);
    return size;
  }

  void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                   const QWidget *widget) const override {
    if (element == CE_ToolBar && IsThemedBar(widget)) {
      painter->fillRect(option->rect, kBarBackground);
      return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
  }

  void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                          const QWidget *widget) const override {
    const auto *button = qstyleoption_cast<const QStyleOptionToolButton *>(option);
    if (control != CC_ToolButton || !button || !IsThemedButton(widget)) {
      QProxyStyle::drawComplexControl(control, option, painter, widget);
      return;
    }
    DrawThemedButton(*button, painter, widget);
  }

  // Every toolbar and the menu bar ask for their extension button's icon when they are made, dock
  // widgets for their title buttons' at every layout, file lists for the drive and folder icons;
  // the base style makes the pictures anew each time (from image data or by a theme lookup): each
  // icon is made once per direction.
  QIcon standardIcon(StandardPixmap icon, const QStyleOption *option, const QWidget *widget) const override {
    const Qt::LayoutDirection direction = option   ? option->direction
                                          : widget ? widget->layoutDirection()
                                                   : QGuiApplication::layoutDirection();
    QIcon &made = FStandardIcons[{int(icon), direction == Qt::RightToLeft}];
    if (made.isNull())
      made = QProxyStyle::standardIcon(icon, option, widget);
    return made;
  }

private:
  mutable QHash<QPair<int, bool>, QIcon> FStandardIcons;

  void DrawThemedButton(const QStyleOptionToolButton &button, QPainter *painter, const QWidget *widget) const {
    QColor back;
    if (button.state & (State_Sunken | State_On))
      back = kDownBackground;
    else if ((button.state & State_MouseOver) && (button.state & State_Enabled))
      back = kHoverBackground;
    QStyleOptionToolButton content = button;
    if (back.isValid()) {
      painter->fillRect(button.rect, back);
      painter->setPen(kButtonFrame);
      painter->drawRect(button.rect.adjusted(0, 0, -1, -1));
      // The parts the platform style draws on the button (its menu part) take the fill as their button colour.
      content.palette.setColor(QPalette::Button, back);
      content.palette.setColor(QPalette::Window, back);
      content.palette.setColor(QPalette::Light, back.lighter(115));
      content.palette.setColor(QPalette::Midlight, back.lighter(107));
      content.palette.setColor(QPalette::Dark, back.darker(150));
      content.palette.setColor(QPalette::Shadow, back.darker(300));
    }
    constexpr int inset = kButtonFrameWidth + kButtonPadding;
    content.rect = button.rect.adjusted(inset, inset, -inset, -inset);
    proxy()->drawControl(CE_ToolButtonLabel, &content, painter, widget);
    QStyleOptionToolButton menu = content;
    if (button.features & QStyleOptionToolButton::MenuButtonPopup) {
      menu.rect = QProxyStyle::subControlRect(CC_ToolButton, &button, SC_ToolButtonMenu, widget);
      QProxyStyle::drawPrimitive(PE_IndicatorButtonDropDown, &menu, painter, widget);
      if (button.features & QStyleOptionToolButton::HasMenu)
        QProxyStyle::drawPrimitive(PE_IndicatorArrowDown, &menu, painter, widget);
    } else if (button.features & QStyleOptionToolButton::HasMenu) {
      const QRect corner(content.rect.right() - kMenuArrowSide + 1, content.rect.bottom() - kMenuArrowSide + 1,
                         kMenuArrowSide, kMenuArrowSide);
      menu.rect = visualRect(button.direction, button.rect, corner);
      QProxyStyle::drawPrimitive(PE_IndicatorArrowDown, &menu, painter, widget);
    }
  }
};

// Sizes, margins and paint are asked of the style anew.
void Restyle(QWidget *widget) {
  QEvent change(QEvent::StyleChange);
  QCoreApplication::sendEvent(widget, &change);
  widget->updateGeometry();
  widget->update();
}

}  // namespace

void InstallToolbarThemeStyle() {
  if (!dynamic_cast<TToolbarThemeStyle *>(QApplication::style()))
    QApplication::setStyle(new TToolbarThemeStyle(QApplication::style()->name()));
}

void SetToolbarTheme(const QList<QToolBar *> &bars, TToolbarTheme theme) {
  InstallToolbarThemeStyle();
  for (QToolBar *bar : bars) {
    const bool changed = ThemeOf(bar) != theme;
    bar->setProperty(kThemeProperty, int(theme));
    if (!changed)
      continue;
    Restyle(bar);
    for (QWidget *inside : bar->findChildren<QWidget *>())
      Restyle(inside);
  }
}
