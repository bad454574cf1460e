// TformTodo's outputs: the list copied, exported or printed, and the changelog built from the done entries.
#include "workspace/uTodo.h"

#include "documents/NotesFile.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "services/hvMultiLanguage.h"
#include "services/widgets/hvSaveDialog.h"

#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>

namespace {

QString Rule() { return QString(30, u'='); }

}  // namespace

// ExplorerFolder is an optional callback: when the host has not set it, an empty string is passed
// on and NotesExportFolder decides with FilesDir alone.
QString TformTodo::ExportFolder() const {
  return NotesExportFolder(FHost.ExplorerFolder ? FHost.ExplorerFolder() : QString(), FHost.FilesDir);
}

// Returns false both when the user cancels the dialog and when the write fails; only a failed
// write shows a message, with the error text that WriteListExport filled in.
bool TformTodo::WriteExport(const QString &text, TListExportFormat format) {
  ThvSaveDialog dialog;
  dialog.InitialDir = ExportFolder();
  dialog.Filter = QStringLiteral("Alle Dateien|*.*");
  if (!dialog.Execute(this) || dialog.FileName.isEmpty())
    return false;
  QString error;
  if (WriteListExport(dialog.FileName, text, format, &error))
    return true;
  ShowMessageBox(this, error, Text(QStringLiteral("TitleWarning"), QStringLiteral("Warnung")), MB_OK | MB_ICONWARNING);
  return false;
}

// The cancelled flag is separate from the text because an empty result alone would not tell the
// caller that the user had backed out.
QString TformTodo::ListText(TListExportFormat format, bool *cancelled) {
  *cancelled = false;
  QString separator = QStringLiteral(";");
  // Only CSV asks for a separator; the short-circuit keeps the prompt away from the other formats,
  // which pass on the default semicolon.
  if (format == TListExportFormat::Csv &&
      !AskInput(this, Text(QStringLiteral("ChooseSeparator"), QStringLiteral("Trennzeichen auswählen")),
                Text(QStringLiteral("ChooseSeparatorTitle"), QStringLiteral("Trennzeichen:")), separator)) {
    *cancelled = true;
    return QString();
  }
  QList<QStringList> fields;
  // Cells follow the order of Rows(), so the export reflects the current sorting. Their positions
  // have to match ColumnCaptions().
  for (const TTodoRow &row : Rows())
    fields << QStringList{row.Caption(), row.User, row.Category, row.Version, row.Priority};
  return BuildListExport(format, ColumnCaptions(), fields, separator);
}

void TformTodo::popupTodoTodoCopy(TListExportFormat format, int tag) {
  bool cancelled = false;
  const QString text = ListText(format, &cancelled);
  if (cancelled)
    return;
  // Tag 1 saves to a file; any other tag goes to the clipboard.
  if (tag == 1)
    WriteExport(text, format);
  else
    QApplication::clipboard()->setText(text);
}

void TformTodo::PrintLines(const QStringList &lines, const QString &titleKey, const QString &titleDefault) {
  // Without a PrintList callback from the host, printing does nothing.
  if (FHost.PrintList)
    FHost.PrintList(lines, Text(titleKey, titleDefault) + QStringLiteral(": ") + FHost.ProjectName);
}

void TformTodo::popupTodoPrintClick(int tag) {
  // Tags 1 to 4 double as the sort column, so tag 2 sorts ascending by column 2. Other tags print
  // the rows in their present order. The new sorting stays in effect after printing.
  if (tag >= 1 && tag <= 4) {
    SortColumn = tag;
    SortDescending = false;
    SortList();
  }
  QStringList lines{Text(QStringLiteral("PrintTodoProject"), QStringLiteral("Projekt")) + QStringLiteral(": ") +
                        FHost.ProjectName,
                    groupBoxTodo->title(), labelChecked->text() + QStringLiteral("   ") + labelUnchecked->text(),
                    Rule(), QString()};
  lines << TodoPrintBody(Rows(), tag, Texts());
  PrintLines(lines, QStringLiteral("PrintTodo"), QStringLiteral("Todo-Liste des Projektes"));
}

// Re-sorts the list itself, not a copy: SortColumn and SortDescending stay changed, and later
// calls to Rows() see the new order.
QStringList TformTodo::ChangelogText() {
  SortColumn = 3;
  SortDescending = true;
  SortList();
  return ChangelogLines(Rows(), Texts());
}

void TformTodo::popupTodoChangelogCopyClick() {
  QApplication::clipboard()->setText(TrimmedOutput(ChangelogText().join(QStringLiteral("\r\n"))));
}

void TformTodo::popupTodoChangelogExportClick() {
  WriteExport(TrimmedOutput(ChangelogText().join(QStringLiteral("\r\n"))), TListExportFormat::Text);
}

void TformTodo::popupTodoChangelogPrintClick() {
  // The legend lists the types in the order the rows had before the changelog sorts them.
  const QStringList legend = UsedChangeTypes(Rows());
  const QString title = Text(QStringLiteral("PrintChangelog"), QStringLiteral("Changelog des Projektes"));
  QStringList lines{Text(QStringLiteral("PrintTodoProject"), QStringLiteral("Projekt")) + QStringLiteral(": ") +
                        FHost.ProjectName,
                    title, Rule()};
  // ChangelogText() re-sorts the rows, so the legend has to be taken before this call.
  lines << legend << Rule() << QString() << ChangelogText();
  PrintLines(lines, QStringLiteral("PrintChangelog"), QStringLiteral("Changelog des Projektes"));
}
