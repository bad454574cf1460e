// The push buttons of the program's small windows, named for the translations and the tests.
#pragma once

#include "services/hvNamed.h"

#include <QPushButton>

// A named button with its caption; Enter stays with the window's default button.
inline QPushButton *FormButton(QWidget *parent, const char *name, const QString &caption) {
  auto *button = Named<QPushButton>(parent, name);
  button->setText(caption);
  button->setAutoDefault(false);
  return button;
}
