// The project's to-do entries without a window: the side-file lines, sorting, counting and the text outputs.
#include "workspace/TodoList.h"

#include "platform/text/LineRecord.h"
#include "services/TextHelpers.h"

#include <algorithm>

namespace {

QString Rule() { return QString(30, u'='); }

// Takes "true" or "false" in either case without trimming, otherwise an integer, blanks around it
// allowed. On failure it leaves done as it was.
bool ParseDone(const QString &field, bool &done) {
  if (field.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
    done = true;
  else if (field.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
    done = false;
  else {
    bool ok = false;
    const int value = field.trimmed().toInt(&ok);
    if (!ok)
      return false;
    // Every number but zero means done, so "-1" counts as well as "1".
    done = value != 0;
  }
  return true;
}

// A column outside 1 to 4 compares the captions.
int CompareColumn(const TTodoRow &a, const TTodoRow &b, int column) {
  switch (column) {
  case 1:
    return NaturalCompare(a.User, b.User);
  case 2:
    return NaturalCompare(a.Category, b.Category);
  case 3:
    return CompareVersions(a.Version, b.Version);
  case 4: {
    // Compared as numbers, so "9" sorts before "10". Text that is no integer reads as 0.
    const int left = a.Priority.toInt(), right = b.Priority.toInt();
    return left < right ? -1 : (left > right ? 1 : 0);
  }
  default:
    return NaturalCompare(a.Caption(), b.Caption());
  }
}

int CompareRows(const TTodoRow &a, const TTodoRow &b, int column) {
  if (const int result = CompareColumn(a, b, column))
    return result;
  // With a done and b open this gives 0 - 1 = -1, which puts a first.
  return int(b.Done) - int(a.Done);
}

// The empty last line separates this block from whatever the caller appends next.
QStringList EntryBlock(const TTodoRow &row, const TTodoTexts &texts) {
  const QString blank = QStringLiteral(" ");
  return {texts.UserLabel + blank + row.User,
          texts.CategoryLabel + blank + row.Category,
          texts.VersionLabel + blank + row.Version,
          texts.PriorityLabel + blank + row.Priority + QStringLiteral("   ") + texts.StatusLabel + blank +
              (row.Done ? texts.TextChecked : texts.TextUnchecked),
          texts.DescriptionLabel + blank + row.Caption(),
          QString()};
}

}  // namespace

QString TTodoRow::Caption() const {
  // Works on a copy, because replace changes the string it is called on. A closing line break
  // becomes a closing blank: "a\r\nb\r\n" gives "a b ".
  QString caption = Entry.Description;
  return caption.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
}

QString TTodoRow::Column(int column) const {
  switch (column) {
  case 1:
    return User;
  case 2:
    return Category;
  case 3:
    return Version;
  case 4:
    return Priority;
  default:
    return Caption();
  }
}

QString TodoLine(const TTodoRow &row) {
  QStringList fields{EncodeRecordField(row.Entry.Description), EncodeRecordValue(row.User),
                     EncodeRecordValue(row.Category),      EncodeRecordValue(row.Version),
                     EncodeRecordValue(row.Priority),      RecordBool(row.Done)};
  // The two changelog fields are written together or not at all; under a nil type the text is
  // dropped.
  if (!IsRecordNil(row.Entry.ChangelogType))
    fields << EncodeRecordValue(row.Entry.ChangelogType) << EncodeRecordValue(row.Entry.ChangelogText);
  return fields.join(kRecordSeparator);
}

// The row is assigned only after all checks have passed, so a rejected line leaves the caller's
// row untouched.
bool ParseTodoLine(const QString &line, TTodoRow &row) {
  QStringList fields;
  qsizetype from = 0;
  for (int field = 0; field < 5; ++field) {
    const qsizetype at = line.indexOf(kRecordSeparator, from);
    if (at < 0)
      return false;
    fields << line.mid(from, at - from);
    from = at + kRecordSeparator.size();
  }
  const QString rest = line.mid(from);
  // These defaults serve the six-field line, which has no separator after the done mark and so no
  // changelog part.
  QString doneField = rest, type = kRecordNil, text;
  const qsizetype doneEnd = rest.indexOf(kRecordSeparator);
  if (doneEnd >= 0) {
    doneField = rest.left(doneEnd);
    const QString changelog = rest.mid(doneEnd + kRecordSeparator.size());
    const qsizetype typeEnd = changelog.indexOf(kRecordSeparator);
    type = typeEnd < 0 ? changelog : changelog.left(typeEnd);
    // The text is the whole remainder, so further separators stay in it instead of making the line
    // invalid.
    text = typeEnd < 0 ? QString() : changelog.mid(typeEnd + kRecordSeparator.size());
  }
  bool priorityOk = false;
  fields[4].toInt(&priorityOk);
  bool done = false;
  if (!priorityOk || !ParseDone(doneField, done))
    return false;
  // Starts from a fresh row, so nothing of its former content survives, the filter and search
  // marks included.
  row = TTodoRow();
  row.Entry.Description = DecodeRecordField(fields[0]);
  row.User = DecodeRecordValue(fields[1]);
  row.Category = DecodeRecordValue(fields[2]);
  row.Version = DecodeRecordValue(fields[3]);
  row.Priority = fields[4];
  row.Done = done;
  row.Entry.ChangelogType = IsRecordNil(type) ? kRecordNil : DecodeRecordValue(type);
  row.Entry.ChangelogText = DecodeRecordValue(text);
  return true;
}

int TodoPercent(int count, int total) {
  if (total <= 0)
    return 0;
  // Widened before multiplying, since count * 100 could overflow an int.
  const qint64 scaled = qint64(count) * 100;
  qint64 quotient = scaled / total;
  const qint64 twice = (scaled % total) * 2;
  // Compares twice the remainder with the total to stay in integers. 1 of 8 is 100 / 8 = 12,
  // remainder 4, an exact half, and 12 is even, so it stays 12; 7 of 8 is 87 with the same
  // remainder, and odd, so it becomes 88. Complementary shares of a non-empty list thus add up to
  // 100.
  if (twice > total || (twice == total && quotient % 2 != 0))
    ++quotient;
  return int(quotient);
}

// One pass over the format: inserted arguments are not scanned again, so a "%s" inside a value
// stays literal. A place with no argument left is copied as it stands, and surplus arguments are
// ignored.
QString FormatTodoText(const QString &format, const QStringList &arguments) {
  QString text;
  qsizetype next = 0;
  for (qsizetype i = 0; i < format.size(); ++i) {
    const QChar c = format.at(i);
    const QChar following = i + 1 < format.size() ? format.at(i + 1) : QChar();
    // Tested first so that the second sign of "%%" cannot begin a place: "(%d%%)" with 50 gives
    // "(50%)".
    if (c == u'%' && following == u'%') {
      text += u'%';
      ++i;
    } else if (c == u'%' && (following == u's' || following == u'd') && next < arguments.size()) {
      text += arguments.at(next++);
      ++i;
    } else {
      text += c;
    }
  }
  return text;
}

bool TodoRowLess(const TTodoRow &a, const TTodoRow &b, int column, bool descending) {
  // Swapping the operands keeps equal rows "not less" in both directions, as the sort requires;
  // negating the result would not.
  return descending ? CompareRows(b, a, column) < 0 : CompareRows(a, b, column) < 0;
}

void SortTodoRows(QList<TTodoRow> &rows, int column, bool descending) {
  // Stable, so rows equal in both the column and the done state keep their earlier order.
  std::stable_sort(rows.begin(), rows.end(), [column, descending](const TTodoRow &a, const TTodoRow &b) {
    return TodoRowLess(a, b, column, descending);
  });
}

QString ChangelogMarker(const QString &type) {
  // Only a single character between the brackets counts as a finished marker; other types are
  // wrapped whole.
  if (type.size() >= 3 && type.startsWith(u'[') && type.at(2) == u']')
    return type.left(3);
  return u'[' + type + u']';
}

QString CheckedText(const TTodoTexts &texts, int done, int total) {
  return FormatTodoText(texts.Checked, {QString::number(done), QString::number(TodoPercent(done, total))});
}

QString UncheckedText(const TTodoTexts &texts, int pending, int total) {
  return FormatTodoText(texts.Unchecked, {QString::number(pending), QString::number(TodoPercent(pending, total))});
}

QStringList TodoPrintBody(const QList<TTodoRow> &rows, int groupColumn, const TTodoTexts &texts) {
  QStringList lines;
  // Any other column, the caption's 0 included, prints ungrouped.
  if (groupColumn < 1 || groupColumn > 4) {
    for (const TTodoRow &row : rows)
      lines << EntryBlock(row, texts);
    return lines;
  }
  for (qsizetype first = 0; first < rows.size();) {
    const QString value = rows.at(first).Column(groupColumn);
    qsizetype end = first;
    int done = 0;
    // Runs are split on exact text, so priorities "1" and "01", equal to the sort, form separate
    // groups. The row at first matches itself, hence each run has at least one row and the outer
    // loop advances.
    while (end < rows.size() && rows.at(end).Column(groupColumn) == value)
      done += rows.at(end++).Done ? 1 : 0;
    const int count = int(end - first);
    // Counts and percentages refer to this group, not to the whole list.
    lines << FormatTodoText(texts.HeaderGroup,
                            {texts.ColumnCaptions.value(groupColumn) + QStringLiteral(": ") + value,
                             QString::number(count)})
          << CheckedText(texts, done, count) + QStringLiteral("   ") + UncheckedText(texts, count - done, count)
          << Rule();
    for (qsizetype i = first; i < end; ++i)
      lines << EntryBlock(rows.at(i), texts);
    // Adds to the empty line that ends the last block, so two empty lines close a group.
    lines << QString();
    first = end;
  }
  return lines;
}

// Only neighbouring rows are gathered, so a version scattered over the list would get several
// headings.
QStringList ChangelogLines(const QList<TTodoRow> &rows, const TTodoTexts &texts) {
  QStringList lines;
  for (qsizetype first = 0; first < rows.size();) {
    const QString version = rows.at(first).Version;
    QStringList entries;
    qsizetype end = first;
    for (; end < rows.size() && rows.at(end).Version == version; ++end) {
      const TTodoRow &row = rows.at(end);
      if (!row.Done || IsRecordNil(row.Entry.ChangelogType))
        continue;
      // A changelog text of nothing but white space falls back to the description on one line.
      const QString text = row.Entry.ChangelogText.trimmed().isEmpty() ? row.Caption() : row.Entry.ChangelogText;
      entries << ChangelogMarker(row.Entry.ChangelogType) + u' ' + text;
    }
    // The heading's number counts the entries kept, not all rows of the version.
    if (!entries.isEmpty())
      lines << FormatTodoText(texts.HeaderGroup, {texts.ColumnCaptions.value(3) + QStringLiteral(": ") + version,
                                                  QString::number(entries.size())})
            << Rule() << entries << QString();
    first = end;
  }
  return lines;
}

// Types are compared exactly, so spellings differing in case are listed separately. Open rows
// count too, unlike in ChangelogLines.
QStringList UsedChangeTypes(const QList<TTodoRow> &rows) {
  QStringList types;
  for (const TTodoRow &row : rows)
    if (!IsRecordNil(row.Entry.ChangelogType) && !types.contains(row.Entry.ChangelogType))
      types << row.Entry.ChangelogType;
  return types;
}
