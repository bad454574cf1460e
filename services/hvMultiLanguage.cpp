// The translator every window owns: translates its controls by name and answers text requests.
#include "services/hvMultiLanguage.h"

#include "services/hvMultiLanguageSync.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <vector>

namespace {

constexpr QLatin1StringView LineBreakMarker{"$line_break$"};

// A value counts as missing when nothing but blanks and control characters.
bool IsBlank(const QString &value) {
  for (const QChar c : value)
    if (c.unicode() > 32)
      return false;
  return true;
}

// Widget captions break lines with LF; the texts GetString hands out keep CR LF.
QString CaptionText(const QString &value) {
  QString text = value;
  return text.replace(LineBreakMarker, QStringLiteral("\n"));
}

// The label that names an edit (its buddy): the edit's name keys that label's caption.
QLabel *BuddyLabelOf(QLineEdit *edit, QWidget *ownerWidget) {
  if (!ownerWidget)
    return nullptr;
  const auto labels = ownerWidget->findChildren<QLabel *>();
  for (QLabel *label : labels)
    if (label->buddy() == edit)
      return label;
  return nullptr;
}

// The tab widget whose page this widget is, with the page's index.
QTabWidget *TabWidgetOfPage(QWidget *widget, int &index) {
  auto *stack = qobject_cast<QStackedWidget *>(widget->parentWidget());
  if (!stack)
    return nullptr;
  auto *tabs = qobject_cast<QTabWidget *>(stack->parentWidget());
  if (!tabs)
    return nullptr;
  index = tabs->indexOf(widget);
  return index < 0 ? nullptr : tabs;
}

}  // namespace

QString ExpandLineBreaks(const QString &text) {
  if (!text.contains(LineBreakMarker))
    return text;
  QString result = text;
  return result.replace(LineBreakMarker, QStringLiteral("\r\n"));
}

ThvMultiLanguage::ThvMultiLanguage(QObject *owner, ThvMultiLanguageSync *syncCompo)
    : QObject(owner), FSyncCompo(syncCompo ? syncCompo : ThvMultiLanguageSync::Instance()) {
  setObjectName(QStringLiteral("multiLanguage"));
}

QString ThvMultiLanguage::OwnerClassName() const {
  const QObject *owner = parent();
  if (!owner)
    return QString();
  const QString className = QString::fromLatin1(owner->metaObject()->className());
  if (className.startsWith(QLatin1Char('T')))
    return className;
  return owner->objectName();
}

QString ThvMultiLanguage::GetString(const QString &key, const QString &defaultText) const {
  if (!FSyncCompo)
    return ExpandLineBreaks(defaultText);
  const TMemIniFile &file = FSyncCompo->LanguageFile();
  QString text = file.ReadString(OwnerClassName() + QStringLiteral("_Special"), key, QString());
  if (IsBlank(text))
    text = file.ReadString(QStringLiteral("General"), key, QString());
  if (IsBlank(text))
    text = defaultText;
  return ExpandLineBreaks(text);
}

void ThvMultiLanguage::Loaded() {
  if (FSyncCompo)
    TranslateOwner();
}

bool ThvMultiLanguage::Translating() const {
  return FSyncCompo && !FSyncCompo->Language().isEmpty() && FSyncCompo->Language() != FSyncCompo->DefaultLanguage() &&
         parent();
}

void ThvMultiLanguage::TranslateOwner() {
  if (!Translating())
    return;
  QObject *owner = parent();
  const QString section = OwnerClassName();
  const TMemIniFile &file = FSyncCompo->LanguageFile();
  auto *ownerWidget = qobject_cast<QWidget *>(owner);
  if (ownerWidget && file.ValueExists(section, QStringLiteral("Title")))
    ownerWidget->setWindowTitle(
        CaptionText(file.ReadString(section, QStringLiteral("Title"), QString())));
  TranslateChildren(owner);
}

void ThvMultiLanguage::TranslatePart(QObject *part) {
  if (Translating())
    TranslateChildren(part);
}

void ThvMultiLanguage::TranslateChildren(QObject *root) {
  const QString section = OwnerClassName();
  auto *ownerWidget = qobject_cast<QWidget *>(parent());
  // Depth first through everything the window holds; a window inside it that
  // has a translator of its own (a dialog made with this window as parent) is
  // its own business.
  std::vector<QObject *> pending(root->children().rbegin(), root->children().rend());
  while (!pending.empty()) {
    QObject *object = pending.back();
    pending.pop_back();
    if (object == this || qobject_cast<ThvMultiLanguage *>(object))
      continue;
    auto *widget = qobject_cast<QWidget *>(object);
    if (widget && widget->isWindow() &&
        widget->findChild<ThvMultiLanguage *>(QString(), Qt::FindDirectChildrenOnly))
      continue;
    // Qt's own inner parts ("qt_toolbar_ext_button", ...) are no controls of ours.
    const QString name = object->objectName();
    if (!name.isEmpty() && !name.startsWith(QLatin1String("qt_")))
      TranslateObject(object, section, ownerWidget);
    const QObjectList &children = object->children();
    pending.insert(pending.end(), children.rbegin(), children.rend());
  }
}

void ThvMultiLanguage::TranslateObject(QObject *object, const QString &section,
                                       QWidget *ownerWidget) {
  const TMemIniFile &file = FSyncCompo->LanguageFile();
  const QString name = object->objectName();
  const QString caption = CaptionText(file.ReadString(section, name, QString()));
  const QString hint = CaptionText(file.ReadString(section, name + QStringLiteral("_Hint"), QString()));

  // The first kind that matches applies; the hint is set (or cleared) for
  // menu and toolbar items, toolbars, labelled edits and buttons only.
  if (auto *action = qobject_cast<QAction *>(object)) {
    if (!caption.isEmpty())
      action->setText(caption);
    action->setToolTip(hint);
    action->setStatusTip(hint);
  } else if (auto *menu = qobject_cast<QMenu *>(object)) {
    if (!caption.isEmpty())
      menu->setTitle(caption);
    menu->menuAction()->setToolTip(hint);
    menu->menuAction()->setStatusTip(hint);
  } else if (auto *toolBar = qobject_cast<QToolBar *>(object)) {
    if (!caption.isEmpty())
      toolBar->setWindowTitle(caption);
    // The chevron that opens the hidden items.
    if (auto *chevron = toolBar->findChild<QToolButton *>(QStringLiteral("qt_toolbar_ext_button")))
      chevron->setToolTip(hint);
  } else if (auto *edit = qobject_cast<QLineEdit *>(object); edit && BuddyLabelOf(edit, ownerWidget)) {
    if (!caption.isEmpty())
      BuddyLabelOf(edit, ownerWidget)->setText(caption);
    edit->setToolTip(hint);
  } else if (auto *button = qobject_cast<QAbstractButton *>(object)) {
    if (!caption.isEmpty())
      button->setText(caption);
    button->setToolTip(hint);
  } else if (caption.isEmpty()) {
    return;
  } else if (auto *groupBox = qobject_cast<QGroupBox *>(object)) {
    groupBox->setTitle(caption);
  } else if (auto *label = qobject_cast<QLabel *>(object)) {
    label->setText(caption);
  } else if (auto *page = qobject_cast<QWidget *>(object)) {
    int index = -1;
    if (QTabWidget *tabs = TabWidgetOfPage(page, index))
      tabs->setTabText(index, caption);
  }
}
