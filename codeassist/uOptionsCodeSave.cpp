// The code options dialog "Code": OK writes every list file and hands the lists to the main window.
#include "codeassist/uOptionsCode.h"

#include "editor/SrcEdit.h"
#include "platform/text/LineRecord.h"
#include "platform/text/ProgramFiles.h"
#include "platform/ui/MessageBox.h"
#include "services/hvMultiLanguage.h"
#include "services/uMainLists.h"
#include "services/uPaths.h"

#include <QDir>

namespace {

// Copies the editor's lines one by one, so the result no longer depends on the editor; an empty
// line stays an entry of its own.
QStringList EditorLines(const TSrcEdit *edit) {
  QStringList lines;
  lines.reserve(edit->Lines()->Count());
  for (int i = 0; i < edit->Lines()->Count(); ++i)
    lines << edit->Lines()->Get(i);
  return lines;
}

}  // namespace

// A failed write is only noted and the remaining steps still run, so one locked file does not keep
// the other lists from being applied. An empty result means that every file was written.
QStringList TformOptionsCode::SaveChanges() {
  QStringList failures;
  const auto write = [&failures](const char *name, const QStringList &lines) {
    const QString fileName = UserDataPath(QStringLiteral("data/") + QLatin1String(name));
    QString error;
    // The error names the file already.
    if (!WriteProgramLines(fileName, lines, &error))
      failures << (error.isEmpty() ? QDir::toNativeSeparators(fileName) : error);
  };
  // Takes in edits still in the fields. This must precede the first write, because DoCodeOk can
  // change AutoCompleteList.
  DoCodeOk();
  DoSpecialCharsOk();
  write("auto_complete.dat", AutoCompleteList);

  // Rebuilt from the rows in their shown order, so dragging a row also changes the order in the
  // file.
  SpecialChars.clear();
  for (int i = 0; i < listViewSpecialChars->topLevelItemCount(); ++i)
    SpecialChars << SpecialCharLine(listViewSpecialChars->topLevelItem(i));
  FHost.ApplySpecialChars();
  write("special_chars.dat", SpecialChars);

  // Set before ApplySnippets, which is handed only the templates and not the snippets.
  CodeSnippets = FTree.Lines();
  write("code.dat", CodeSnippets);
  FHost.ApplySnippets(AutoCompleteList);

  SqlWords = EditorLines(srcEditSQL);
  write("sql.dat", SqlWords);
  CssProperties = EditorLines(srcEditCSS);
  write("css.dat", CssProperties);

  // No shared list is set for these two here; their lines go straight to the files, before
  // ApplyFunctionLists is called.
  write("functions.dat", EditorLines(srcEditPHP));
  write("javascript.dat", EditorLines(srcEditJavascript));
  FHost.ApplyFunctionLists();

  // Replaced before RebuildHtmlTagItems, which gets no lines passed to it.
  HtmlTagSnippets = EditorLines(srcEditHtml);
  write("html_tags.dat", HtmlTagSnippets);
  RebuildHtmlTagItems();

  FHost.IndexSnippets();
  return failures;
}

void TformOptionsCode::OkChanges() {
  // Brings the open fields into FTree so that the check below also covers the snippet being
  // edited. The check comes before SaveChanges, so a refusal leaves files and shared lists
  // untouched.
  DoCodeOk();
  const int unstorable = FTree.FirstUnstorable();
  if (unstorable >= 0) {
    // Such a description would read back as a category or split into other fields.
    pageControlCode->setCurrentWidget(pageCodeCode);
    // Opens the category and loads the snippet, so the user can correct it at once. Only the first
    // one is reported; the next OK finds any other.
    SelectCodeNode(unstorable, true);
    ShowMessageBox(this,
                   multiLanguage->GetString(QStringLiteral("CodeNotStorable"),
                                            QStringLiteral("Der Code '%s' kann so nicht gespeichert werden: Eine "
                                                           "Beschreibung darf nicht mit ~ beginnen, und weder sie noch "
                                                           "der Text darf $~separator~$ enthalten."))
                       .replace(QStringLiteral("%s"), FTree.Node(unstorable).Text),
                   multiLanguage->GetString(QStringLiteral("TitleError"), QStringLiteral("Fehler")), MB_ICONERROR);
    return;
  }
  // Another OK after a failure runs all steps again, including the files that succeeded.
  const QStringList failures = SaveChanges();
  if (!failures.isEmpty()) {
    // Every list is applied and every other file written; the dialog stays open for another try.
    ShowMessageBox(this,
                   multiLanguage->GetString(QStringLiteral("CodeSaveFailed"),
                                            QStringLiteral("Die Änderungen wurden übernommen, aber diese Dateien "
                                                           "konnten nicht geschrieben werden:")) +
                       QStringLiteral("\r\n") + failures.join(QStringLiteral("\r\n")),
                   multiLanguage->GetString(QStringLiteral("TitleError"), QStringLiteral("Fehler")), MB_ICONERROR);
    return;
  }
  // Reached only when every write succeeded; callers can tell this 1 from the 2 of DeleteChanges.
  done(1);
}
