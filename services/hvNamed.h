// Makes the named controls of our forms: each carries its name as object name.
#pragma once

#include <QLatin1String>
#include <QWidget>

// The language files and the tests find a form's controls by object name, so
// every control a form names is made through one of these.
template <typename T>
T *Named(QWidget *parent, const char *name) {
  auto *widget = new T(parent);
  widget->setObjectName(QLatin1String(name));
  return widget;
}

template <typename T>
T *Named(T *widget, const char *name) {
  widget->setObjectName(QLatin1String(name));
  return widget;
}
