// Natural order for long lists: a key per name computed once, so sorting does not rebuild it on every comparison.
#include "services/uNaturalOrder.h"

#include "services/TextHelpers.h"

#include <QCollator>

QCollatorSortKey NaturalOrderKey(const QString &text) {
  // The collation localeAwareCompare uses, which NaturalCompare goes through.
  thread_local const QCollator collator;
  return collator.sortKey(NaturalSortKey(text));
}
