// TformNotice: the open project's board of sticky notes, kept in its "_notice.dat" side file.
#include "workspace/uNotice.h"

#include "documents/NoticeBoard.h"
#include "documents/NotesFile.h"
#include "platform/text/ProgramFiles.h"
#include "platform/ui/MessageBox.h"
#include "services/hvMultiLanguage.h"
#include "services/widgets/hvSaveDialog.h"
#include "services/uSettingsIni.h"
#include "services/uSettingsTable.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

// Null while no window exists. The code that opens the window sets it, and the destructor clears
// it.
TformNotice *formNotice = nullptr;

namespace {

constexpr QLatin1StringView kSection{"Notice"};

}  // namespace

TformNotice::TformNotice(TProjectToolHost host, QWidget *parent)
    : QWidget(parent, Qt::Tool), FHost(std::move(host)) {
  setObjectName(QStringLiteral("TformNotice"));
  setWindowTitle(QStringLiteral("Notizen"));
  // Closing the window runs the destructor, and the destructor is what saves the notes.
  setAttribute(Qt::WA_DeleteOnClose);
  setMinimumSize(300, 150);
  setProperty("HelpKeyword", QStringLiteral("project_notes"));
  setAutoFillBackground(true);
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);
  if (FHost.MainWindow)
    setWindowIcon(FHost.MainWindow->windowIcon());
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  // The toolbar and its five actions are handed over as members to be filled, so this has to run
  // before the layout and the connections below use them.
  CreateNoticeToolBar(this, barNotice, barNoticeAdd, barNoticeDeleteAll, barNoticeCopy, barNoticeExport,
                      barNoticePrint);
  layout->addWidget(barNotice);
  panelNoticeNotes = new TNoticeBoard(this);
  panelNoticeNotes->setObjectName(QStringLiteral("panelNoticeNotes"));
  layout->addWidget(panelNoticeNotes, 1);

  multiLanguage = new ThvMultiLanguage(this);
  multiLanguage->setObjectName(QStringLiteral("multiLanguage"));
  multiLanguage->Loaded();
  // The board gets its texts through this window's translator, which therefore has to exist before
  // the board asks for one.
  panelNoticeNotes->Translate = [this](const QString &key, const QString &defaultText) {
    return Text(key, defaultText);
  };

  connect(barNoticeAdd, &QAction::triggered, panelNoticeNotes, &TNoticeBoard::StartAdding);
  connect(barNoticeDeleteAll, &QAction::triggered, panelNoticeNotes, &TNoticeBoard::DeleteAllNotes);
  connect(barNoticeCopy, &QAction::triggered, this, &TformNotice::CopyNotes);
  connect(barNoticeExport, &QAction::triggered, this, &TformNotice::ExportNotes);
  connect(barNoticePrint, &QAction::triggered, this, &TformNotice::PrintNotes);

  // Comes after the board, the translator and the connections, so stored notes arrive on a
  // finished window.
  LoadNotes();
  RestoreToolWindow(this, kSection, 575, 450, FHost.MainWindow);
}

// The notes are saved here because the board and its notes are child widgets: they still exist in
// this body, and QWidget's destructor deletes them afterwards.
TformNotice::~TformNotice() {
  SaveNotes();
  if (SettingsIni)
    StoreWindowGeometry(*SettingsIni, this, kSection);
  // The pointer is cleared just when it means this window, so destroying another instance leaves
  // it alone.
  if (formNotice == this)
    formNotice = nullptr;
}

QString TformNotice::Text(const QString &key, const QString &defaultText) const {
  return multiLanguage->GetString(key, defaultText);
}

void TformNotice::LoadNotes() {
  QStringList lines;
  // No side file name, or a file that cannot be read, leaves the board empty without a message.
  if (FHost.SideFile.isEmpty() || !ReadProgramLines(FHost.SideFile, lines))
    return;
  // The flag is raised around the whole loop, so the board can tell stored notes from newly made
  // ones; it has to be lowered again on the way out.
  panelNoticeNotes->Loading = true;
  for (const QString &line : std::as_const(lines)) {
    TNoteRecord note;
    // A damaged line is left out; the notes around it still come up.
    if (ParseNoteLine(line, note))
      panelNoticeNotes->AddNote(note.Left, note.Top, note.Size, note.Colour, note.Text, note.Hint);
  }
  panelNoticeNotes->Loading = false;
}

QStringList TformNotice::NoticeLines() const {
  QStringList lines;
  const QList<TNoteFrame *> &notes = panelNoticeNotes->Notes();
  // Goes from the last note to the first: A, B, C on the board give the lines C, B, A. Position,
  // size and text come from the live widgets, so a moved note is stored where it now stands.
  for (qsizetype i = notes.size() - 1; i >= 0; --i) {
    const TNoteFrame *note = notes.at(i);
    lines << NoteLine({note->x(), note->y(), note->SizeIndex(), note->Colour(), note->memo->toolTip(),
                       note->memo->toPlainText()});
  }
  return lines;
}

bool TformNotice::SaveNotes() {
  // With no side file there is nothing to write, and that counts as success rather than as a
  // failure to warn about.
  if (FHost.SideFile.isEmpty())
    return true;
  // Written even when the file went missing: the notes made meanwhile would be lost otherwise.
  if (WriteProgramLines(FHost.SideFile, NoticeLines()))
    return true;
  WarnSideFileSaving(this, *multiLanguage);
  return false;
}

void TformNotice::CopyNotes() {
  QApplication::clipboard()->setText(panelNoticeNotes->NotesText().join(u'\n') + u'\n');
}

QString TformNotice::ExportFolder() const {
  // An unset std::function throws when called, so the callback is tested first and an empty folder
  // passed in its place.
  return NotesExportFolder(FHost.ExplorerFolder ? FHost.ExplorerFolder() : QString(), FHost.FilesDir);
}

void TformNotice::ExportNotes() {
  ThvSaveDialog dialog;
  dialog.InitialDir = ExportFolder();
  dialog.Filter = QStringLiteral("Textdateien|*.txt|Alle Dateien|*.*");
  // A cancelled dialog or an empty name ends the export before anything is written.
  if (!dialog.Execute(this) || dialog.FileName.isEmpty())
    return;
  QString error;
  if (!WriteProgramLines(dialog.FileName, panelNoticeNotes->NotesText(), &error))
    ShowMessageBox(this, error, Text(QStringLiteral("TitleWarning"), QStringLiteral("Warnung")),
                   MB_OK | MB_ICONWARNING);
}

void TformNotice::PrintNotes() {
  // The head is the project name, the window title, a rule of 30 equals signs and a blank line;
  // the notes follow. Without a print callback the list is dropped.
  const QStringList lines =
      QStringList{Text(QStringLiteral("PrintNoticeProject"), QStringLiteral("Projekt")) + QStringLiteral(": ") +
                      FHost.ProjectName,
                  windowTitle(), QString(30, u'='), QString()} +
      panelNoticeNotes->NotesText();
  if (FHost.PrintList)
    FHost.PrintList(lines, Text(QStringLiteral("PrintNotice"), QStringLiteral("Notizen des Projektes")) +
                               QStringLiteral(": ") + FHost.ProjectName);
}
