// The editor of the explorer's favourite folders.
#include "settings/uOptionsFavorites.h"

#include <QComboBox>
#include <QPlainTextEdit>

namespace {
// Items after the marker; a box without one has no favourites and gets the
// marker first, so what OK adds still counts as favourites.
int MarkerIndex(QComboBox *box, const QString &marker) {
  int index = box->findText(marker, Qt::MatchExactly);
  if (index < 0) {
    box->addItem(marker);
    index = box->count() - 1;
  }
  return index;
}
}  // namespace

TformOptionsFavorites::TformOptionsFavorites(QComboBox *left, QComboBox *right, const QString &marker,
                                             QWidget *parent)
    : TformOptionsLineList("TformOptionsFavorites", QStringLiteral("Favoriten"), "srcEditFavorites",
                           QStringLiteral("Favoriten für den Datei-Explorer definieren"),
                           QStringLiteral("Ordner welche als Favoriten für den Datei-Explorer gespeichert werden "
                                          "(pro Zeile ein Ordner)"),
                           parent),
      FLeft(left), FRight(right), FMarker(marker) {
  QStringList favorites;
  const int index = FLeft->findText(FMarker, Qt::MatchExactly);
  if (index >= 0)
    for (int i = index + 1; i < FLeft->count(); ++i)
      favorites << FLeft->itemText(i);
  SetLines(favorites);
  Loaded();
}

void TformOptionsFavorites::OkChanges() {
  const QStringList favorites = SortedLines();
  for (QComboBox *box : {FLeft, FRight}) {
    const int index = MarkerIndex(box, FMarker);
    // The box's current entry may be one of the removed ones; the text shown stays.
    const QString shown = box->currentText();
    while (box->count() > index + 1)
      box->removeItem(box->count() - 1);
    box->addItems(favorites);
    if (box->isEditable())
      box->setEditText(shown);
  }
  done(1);
}
