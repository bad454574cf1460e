// The rows of a list box as texts, for tests that compare what a list shows.
#pragma once

#include <QListWidget>
#include <QStringList>

inline QStringList ListTexts(const QListWidget *list) {
  QStringList texts;
  for (int i = 0; i < list->count(); ++i)
    texts << list->item(i)->text();
  return texts;
}
