// Tests of the batch rename's new names and its list of a folder's files.
#include "workspace/uFilenames.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

// Checks the batch rename in two parts: the pure function that makes a new name out of pattern,
// counter and letter case, and the dialog that lists a folder's files with tick marks. The name
// tests run from a table in which an empty result means that the file is skipped. The dialog tests
// fill the list from real files in a temporary folder and read rows, ticks and stored paths from
// the widgets. The dialog also registers itself in the global formFilenames while it lives, so one
// dialog at a time is used.
class FilenamesTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void newName_data();
  void newName();
  void listHoldsFilesOnlyHiddenIncluded();
  void buttonsTickAndUntickEveryRow();
};

void FilenamesTest::newName_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("pattern");
  QTest::addColumn<int>("counter");
  QTest::addColumn<int>("caseOption");
  QTest::addColumn<QString>("expected");  // empty: the file is left as it is
  // The enum values travel through the table as int, which QFETCH knows without a registered
  // metatype; newName() casts them back.
  const int none = int(TFilenameCase::NoChange), lower = int(TFilenameCase::Lowercase),
            upper = int(TFilenameCase::Uppercase), first = int(TFilenameCase::FirstChar);
  QTest::newRow("default pattern keeps the name") << "index.html" << "$filename$.$ext$" << 1 << none << "index.html";
  QTest::newRow("counter and extension") << "b.JPG" << "foto_$count$.$ext$" << 1 << none << "foto_1.JPG";
  QTest::newRow("second ticked file") << "a.png" << "foto_$count$.$ext$" << 2 << none << "foto_2.png";
  QTest::newRow("placeholders in any case") << "seite.htm" << "$FILENAME$-neu.$Ext$" << 1 << none << "seite-neu.htm";
  QTest::newRow("upper case") << "index.html" << "$filename$.$ext$" << 1 << upper << "INDEX.HTML";
  QTest::newRow("lower case") << "ÜBER.TXT" << "$filename$.$ext$" << 1 << lower << "über.txt";
  QTest::newRow("capital first letter") << "über.txt" << "$filename$.$ext$" << 1 << first << "Über.txt";
  QTest::newRow("capital first letter on a digit") << "1abc.txt" << "$filename$.$ext$" << 1 << first << "1abc.txt";
  // The name is put in before the extension: "$filename$.$ext$" first becomes "a$ext$.$ext$", and
  // then both $ext$ become "txt", giving "atxt.txt".
  QTest::newRow("$ext$ inside the name is replaced") << "a$ext$.txt" << "$filename$.$ext$" << 1 << none
                                                     << "atxt.txt";
  // The split is at the last dot, so the base name is "site.tar" and the extension "gz".
  QTest::newRow("last extension only") << "site.tar.gz" << "$filename$_$count$.$ext$" << 3 << none
                                       << "site.tar_3.gz";
  // With no extension the pattern would leave "README." behind; the dangling dot is removed.
  QTest::newRow("no extension") << "README" << "$filename$.$ext$" << 1 << none << "README";
  QTest::newRow("no extension, upper case") << "Makefile" << "$filename$.$ext$" << 1 << upper << "MAKEFILE";
  QTest::newRow("no extension, counter") << "Makefile" << "foto_$count$.$EXT$" << 4 << none << "foto_4";
  // Here the dot belongs to the old name, so it is kept, unlike in the rows above.
  QTest::newRow("final dot stays") << "README." << "$filename$.$ext$" << 1 << none << "README.";
  // The leading dot counts as the split: the base name is empty and the extension "htaccess", so
  // "x" + "" + "." + "htaccess" results.
  QTest::newRow("dot file has no base name") << ".htaccess" << "x$filename$.$ext$" << 1 << none << "x.htaccess";
  // What stands before the last slash is cut off, so a pattern renames a file but does not move it
  // to another folder.
  QTest::newRow("folder part of the pattern is dropped") << "a.css" << "../../$filename$.$ext$" << 1 << none
                                                         << "a.css";
  // The backslash counts as a folder separator on every platform: "sub\1.css" becomes "1.css".
  QTest::newRow("backslash folder part dropped") << "a.css" << "sub\\$count$.$ext$" << 1 << none << "1.css";
  QTest::newRow("empty pattern skips") << "a.css" << "" << 1 << first << "";
  QTest::newRow("pattern giving a dot skips") << "a.css" << "." << 1 << none << "";
  // The base name of ".css" is empty, so only ".." remains, which names the parent folder and
  // cannot be a file name.
  QTest::newRow("pattern giving two dots skips") << ".css" << "$filename$..$filename$" << 1 << none << "";
}

void FilenamesTest::newName() {
  QFETCH(QString, name);
  QFETCH(QString, pattern);
  QFETCH(int, counter);
  QFETCH(int, caseOption);
  QFETCH(QString, expected);
  QCOMPARE(FilenamesNewName(name, pattern, counter, TFilenameCase(caseOption)), expected);
}

void FilenamesTest::listHoldsFilesOnlyHiddenIncluded() {
  QTemporaryDir dir;
  QVERIFY(QDir(dir.path()).mkdir("sub"));
  for (const char *name : {"a.txt", ".hidden", "sub/inner.txt"}) {
    QFile file(dir.filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
  }
  TformFilenames dialog;
  // The constructor sets the global pointer.
  QCOMPARE(formFilenames, &dialog);
  dialog.FillFilenamesList(dir.path() + "/");
  QStringList rows;
  for (int row = 0; row < dialog.listBox->count(); ++row) {
    rows << dialog.listBox->item(row)->text();
    QCOMPARE(dialog.listBox->item(row)->checkState(), Qt::Checked);
    // The row shows the bare name while its entry keeps the full path, with a single slash after
    // the folder although the folder was passed with one.
    QCOMPARE(dialog.Entry(row)->FileName, dir.path() + "/" + rows.last());
  }
  // Directory order is not fixed, so the names are sorted before the comparison; the dot sorts
  // before letters.
  rows.sort();
  QCOMPARE(rows, (QStringList{".hidden", "a.txt"}));
  // Filling again replaces the rows.
  dialog.FillFilenamesList(dir.path());
  // Two rows and not four: the old ones are gone. The folder comes without its final slash this
  // time, and both forms are accepted.
  QCOMPARE(dialog.listBox->count(), 2);
}

void FilenamesTest::buttonsTickAndUntickEveryRow() {
  QTemporaryDir dir;
  for (const char *name : {"a.txt", "b.txt"}) {
    QFile file(dir.filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
  }
  {
    // The inner block destroys the dialog before the last check, which needs the destructor to
    // have cleared the global pointer.
    TformFilenames dialog;
    dialog.FillFilenamesList(dir.path());
    // Rows start ticked, so unticking comes first; otherwise the other button would have nothing
    // to change.
    dialog.buttonNone->click();
    for (int row = 0; row < dialog.listBox->count(); ++row)
      QCOMPARE(dialog.listBox->item(row)->checkState(), Qt::Unchecked);
    dialog.buttonAll->click();
    for (int row = 0; row < dialog.listBox->count(); ++row)
      QCOMPARE(dialog.listBox->item(row)->checkState(), Qt::Checked);
  }
  QCOMPARE(formFilenames, nullptr);
}

QTEST_MAIN(FilenamesTest)
#include "Filenames_test.moc"
