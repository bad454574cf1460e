// The labelled rows of the insertion dialogs: a named label with its field as buddy.
#pragma once

#include "services/hvNamed.h"

#include <QFormLayout>
#include <QLabel>

// Adds `field` (or a layout holding it) to `form` behind a label named `labelName`.
inline QLabel *AddLabelledRow(QFormLayout *form, QWidget *parent, const char *labelName, const QString &caption,
                              QWidget *field, QLayout *fieldRow = nullptr) {
  auto *label = Named(new QLabel(caption, parent), labelName);
  label->setBuddy(field);
  if (fieldRow)
    form->addRow(label, fieldRow);
  else
    form->addRow(label, field);
  return label;
}
