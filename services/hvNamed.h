// Makes the named controls of our forms: each carries its name as object name.
#pragma once

#include <QLatin1String>
#include <QLayout>
#include <QVBoxLayout>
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

// A page of a page control: named, with its Tag, its controls one below the other.
inline QWidget *NamedPage(const char *name, int tag) {
  auto *page = new QWidget;
  page->setObjectName(QLatin1String(name));
  page->setProperty("Tag", tag);
  new QVBoxLayout(page);
  page->layout()->setContentsMargins(2, 2, 2, 2);
  return page;
}

inline void AddToPage(QWidget *page, QWidget *child) { page->layout()->addWidget(child); }
