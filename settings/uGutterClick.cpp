// The dialog that picks what a click of each mouse button on a document's gutter does.
#include "settings/uGutterClick.h"

#include "documents/uLineTypes.h"
#include "platform/ui/ModalRunner.h"
#include "services/widgets/hvDialogButtons.h"
#include "services/hvMultiLanguage.h"
#include "services/hvNamed.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Translates between three stored action numbers and three lists with identical entries. An
// action's number is its position in the list, so the texts, the translation keys and the icon
// ranges must all keep the same order. The constructor fills the lists, SetActions selects in them
// and Actions reads them back; DoChangeGutterClickActions runs these steps around the modal
// dialog.
constexpr int kActionCount = 15;
// Entries 6-9 and 11-14 share their texts; the colour they set tells them apart.
constexpr int kFirstColour = 6, kFirstToggle = 11, kClearColour = 10;

// Draws a 16 by 16 square: filled with the line mark colour of that index, or only the frame for a
// negative value. With the one pixel pen the square covers pixels 2 to 13, leaving a margin of two
// on each side.
QIcon ColourMark(int colour) {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setPen(Qt::darkGray);
  if (colour < 0) {
    painter.drawRect(2, 2, 11, 11);
  } else {
    painter.setBrush(ColorToQColor(kLineMarkColors[colour]));
    painter.drawRect(2, 2, 11, 11);
  }
  return QIcon(pixmap);
}

// Both colour groups map to the same four marks: action 8 gives 8 - 6 = 2 and action 13 gives 13 -
// 11 = 2. Action 10 gets the empty frame, the others a null icon.
QIcon ActionIcon(int action) {
  if (action >= kFirstColour && action < kFirstColour + 4)
    return ColourMark(action - kFirstColour);
  if (action >= kFirstToggle && action < kFirstToggle + 4)
    return ColourMark(action - kFirstToggle);
  if (action == kClearColour)
    return ColourMark(-1);
  return QIcon();
}
}  // namespace

TformGutterClick::TformGutterClick(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TformGutterClick"));
  setWindowTitle(QStringLiteral("Leisten-Klick-Aktionen"));
  auto *layout = new QVBoxLayout(this);
  groupBox = Named<QGroupBox>(this, "groupBox");
  auto *grid = new QGridLayout(groupBox);
  // Creates one caption with its list below it and stores both in the members passed by reference.
  // Each pair uses two grid rows, so `at` 2 fills rows 4 and 5.
  const auto row = [this, grid](const char *labelName, const char *boxName, const QString &caption, int at,
                                QLabel *&label, QComboBox *&box) {
    label = Named<QLabel>(groupBox, labelName);
    label->setText(caption);
    box = Named<QComboBox>(groupBox, boxName);
    label->setBuddy(box);
    grid->addWidget(label, at * 2, 0);
    grid->addWidget(box, at * 2 + 1, 0);
  };
  row("labelLeft", "comboBoxLeft", QStringLiteral("Aktion für linke Maustaste:"), 0, labelLeft, comboBoxLeft);
  row("labelMiddle", "comboBoxMiddle", QStringLiteral("Aktion für mittlere Maustaste:"), 1, labelMiddle,
      comboBoxMiddle);
  row("labelRight", "comboBoxRight", QStringLiteral("Aktion für rechte Maustaste:"), 2, labelRight, comboBoxRight);
  layout->addWidget(groupBox);
  layout->addLayout(OkCancelRow(this, buttonOk, buttonCancel));

  multiLanguage = new ThvMultiLanguage(this);
  multiLanguage->setObjectName(QStringLiteral("multiLanguage"));
  multiLanguage->Loaded();

  // Fallback texts in action order, which is also the meaning of the stored numbers: inserting an
  // entry in the middle would shift existing settings to other actions.
  static const char *const defaults[kActionCount] = {
      "Keine Aktion",
      "Kontext-Menü anzeigen",
      "Zeile mit // auskommentieren",
      "Zeile mit /* */ auskommentieren",
      "Zeile mit <!-- --> auskommentieren",
      "Zeile löschen",
      "Zeile farbig hervorheben",
      "Zeile farbig hervorheben",
      "Zeile farbig hervorheben",
      "Zeile farbig hervorheben",
      "Farbige Hervorhebung zurücksetzen",
      "Zeile farbig hervorheben/zurücksetzen",
      "Zeile farbig hervorheben/zurücksetzen",
      "Zeile farbig hervorheben/zurücksetzen",
      "Zeile farbig hervorheben/zurücksetzen",
  };
  // The key ends in a letter counted from A, so index 6 asks for "MouseActionG" and the last, 14,
  // for "MouseActionO".
  for (int i = 0; i < kActionCount; ++i)
    FActionTexts << multiLanguage->GetString(QStringLiteral("MouseAction") + QChar(u'A' + i),
                                             QString::fromUtf8(defaults[i]));
  for (QComboBox *box : {comboBoxLeft, comboBoxMiddle, comboBoxRight})
    for (int i = 0; i < kActionCount; ++i)
      box->addItem(ActionIcon(i), FActionTexts[i]);
}

void TformGutterClick::SetActions(const TGutterClickActions &actions) {
  const auto select = [](QComboBox *box, int value) {
    // A number outside the list, such as 15, clears the selection instead of picking a wrong
    // action; Actions() then reports it as -1.
    box->setCurrentIndex(value >= 0 && value < box->count() ? value : -1);
  };
  select(comboBoxLeft, actions.Left);
  select(comboBoxMiddle, actions.Middle);
  select(comboBoxRight, actions.Right);
}

TGutterClickActions TformGutterClick::Actions() const {
  return {comboBoxLeft->currentIndex(), comboBoxMiddle->currentIndex(), comboBoxRight->currentIndex()};
}

TGutterClickActions DoChangeGutterClickActions(const TGutterClickActions &actions, QWidget *parent) {
  TformGutterClick form(parent);
  form.SetActions(actions);
  // 1 is QDialog::Accepted. Cancelling returns the argument itself, not Actions(), so even a
  // number the lists cannot show survives it.
  return ExecModal(&form) == 1 ? form.Actions() : actions;
}
