// The colour chooser of the settings pages.
#include "settings/uColorChoice.h"

#include "platform/ui/ModalRunner.h"

#include <QColorDialog>

// Runs the colour dialog modally, preset unless the colour is clNone, and writes `color` only on
// acceptance, so cancelling leaves it unchanged.
bool AskColor(QWidget *owner, TColor &color) {
  QColorDialog dialog(owner);
  dialog.setObjectName(QStringLiteral("formColorDialog"));
  if (color != clNone)
    dialog.setCurrentColor(ColorToQColor(color));
  if (ExecModal(&dialog) != 1)
    return false;
  color = QColorToColor(dialog.currentColor());
  return true;
}
