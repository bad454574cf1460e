// The notes sheet of a document window: switching sheets, reading and writing its notes, copy and export.
#include "documents/uChild.h"

#include "documents/NoticeBoard.h"
#include "documents/NotesFile.h"
#include "platform/text/ProgramFiles.h"
#include "platform/ui/MessageBox.h"
#include "services/widgets/hvSaveDialog.h"
#include "services/hvMultiLanguage.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QLayout>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>

// Builds the notes sheet and moves its notes between the board, the notes file, the printer, the
// clipboard and exported text files. Notes are read late: advTabSetChange calls LoadNotes when the
// sheet is first shown, and NotesLoaded records that. Until then SaveNotes leaves the file alone.
// That file also holds the notes of other documents, so saving reads it whole, replaces the part
// of one file name and writes everything back. CreateNoticeSheet has to run first, because the
// other methods use panelNoticeNotes without a check.
void TformChild::CreateNoticeSheet() {
  CreateNoticeToolBar(panelNotice, barNotice, barNoticeAdd, barNoticeDeleteAll, barNoticeCopy, barNoticeExport,
                      barNoticePrint);
  panelNotice->layout()->addWidget(barNotice);

  panelNoticeNotes = new TNoticeBoard(panelNotice);
  panelNoticeNotes->Translate = [this](const QString &key, const QString &defaultText) {
    return Translate(key, defaultText);
  };
  panelNotice->layout()->addWidget(panelNoticeNotes);

  connect(barNoticeAdd, &QAction::triggered, panelNoticeNotes, &TNoticeBoard::StartAdding);
  connect(barNoticeDeleteAll, &QAction::triggered, panelNoticeNotes, &TNoticeBoard::DeleteAllNotes);
  connect(barNoticeCopy, &QAction::triggered, this, [this] { barNoticeCopyClick(false); });
  connect(barNoticeExport, &QAction::triggered, this, [this] { barNoticeCopyClick(true); });
  connect(barNoticePrint, &QAction::triggered, this, &TformChild::barNoticePrintClick);
}

void TformChild::barNoticePrintClick() {
  const QStringList lines =
      QStringList{Translate(QStringLiteral("PrintNoticeFile"), QStringLiteral("Datei")) + QStringLiteral(": ") +
                      FileName(),
                  QString(30, u'='), QString()} +
      panelNoticeNotes->NotesText();
  if (TDocumentHost *host = DocumentHost())
    host->PrintList(lines, Translate(QStringLiteral("PrintNotice"), QStringLiteral("Notizen der Datei")) +
                               QStringLiteral(": ") + FileName());
}

void TformChild::advTabSetChange(int newTab) {
  panelCode->setVisible(newTab == 0);
  panelNotice->setVisible(newTab == 1);
  buttonCompletion->setVisible(newTab == 0);
  buttonParameters->setVisible(newTab == 0);
  TDocumentHost *host = DocumentHost();
  const QString changed = Translate(QStringLiteral("Change"), QStringLiteral("Geändert"));
  if (newTab == 0) {
    // NoticeTab still holds the previous sheet here. Choosing the code sheet again therefore
    // leaves focus, buttons and status as they are.
    if (NoticeTab != 0) {
      ShowCaretPosition();
      if (host)
        host->ActivateButtons(true, false);
      // Back on the code sheet the modified state follows srcEdit again, replacing the one set
      // when the notes were shown.
      const bool modified = srcEdit->Modified();
      SetModified(modified);
      HostStatusText(5, modified ? changed : QString());
      HostSaveEnabled(modified);
      GetActiveEditor()->setFocus();
    }
  } else {
    HostStatusText(1, QString());
    // Notes are saved with the document: showing them offers saving.
    SetModified(true);
    HostStatusText(5, changed);
    HostSaveEnabled(true);
    if (host)
      host->ActivateButtons(false, true);
    // LoadNotes adds to the board without emptying it, so a second run would show each stored note
    // twice.
    if (!NotesLoaded)
      LoadNotes();
  }
  // Must stay last, since the test above compares with the sheet that was shown before.
  NoticeTab = newTab;
}

void TformChild::LoadNotes() {
  QStringList lines;
  // An untitled document, or a missing notes file, leaves the lines empty. NotesLoaded still
  // becomes true below, so notes added afterwards can be saved.
  if (!FUntitled && QFileInfo::exists(NotesFilePath()))
    ReadProgramLines(NotesFilePath(), lines);
  // Both flags are needed: AddNote copies NotesLoading to the board, so with only the board's flag
  // set the first note would switch it off in the middle of loading.
  NotesLoading = true;
  panelNoticeNotes->Loading = true;
  for (const TNoteRecord &note : FindFileNotes(lines, FFileName))
    AddNote(note.Left, note.Top, note.Size, note.Colour, note.Text, note.Hint);
  panelNoticeNotes->Loading = false;
  NotesLoading = false;
  NotesLoaded = true;
}

void TformChild::AddNote(int left, int top, int size, int colour, const QString &text, const QString &hint) {
  panelNoticeNotes->Loading = NotesLoading;
  panelNoticeNotes->AddNote(left, top, size, colour, text, hint);
}

bool TformChild::SaveNotes(const QString &fileName) {
  // A name that does not fit one line would break the file's blocks.
  if (!NotesLoaded || fileName.isEmpty() || !FitsOneLine(fileName))
    return true;
  const auto failed = [this] {
    ShowMessageBox(this,
                   ExpandLineBreaks(Translate(QStringLiteral("ErrorFileSaving"),
                                              QStringLiteral("Es konnten nicht alle Dateien korrekt gespeichert "
                                                             "werden!$line_break$Möglicherweise sind Dateien von "
                                                             "einem anderen Programm genutzt oder schreibgeschützt."))),
                   Translate(QStringLiteral("TitleWarning"), QStringLiteral("Warnung")), MB_OK | MB_ICONWARNING);
    return false;
  };
  const QString path = NotesFilePath();
  QStringList lines;
  // A file that does not exist yet is no failure: the lines stay empty and the file is written
  // from this document's notes.
  if (QFileInfo::exists(path) && !ReadProgramLines(path, lines)) {
    // Unreadable: writing now would drop every other file's notes.
    return failed();
  }
  QList<TNoteRecord> notes;
  const QList<TNoteFrame *> &frames = panelNoticeNotes->Notes();
  // Frames are collected from last to first, so a board holding A, B, C gives the records C, B, A.
  for (qsizetype i = frames.size() - 1; i >= 0; --i) {
    const TNoteFrame *frame = frames.at(i);
    notes.append({frame->x(), frame->y(), frame->SizeIndex(), frame->Colour(), frame->memo->toolTip(),
                  frame->memo->toPlainText()});
  }
  ReplaceFileNotes(lines, fileName, notes);
  if (WriteProgramLines(path, lines))
    return true;
  return failed();
}

void TformChild::barNoticeCopyClick(bool exportToFile) {
  const QStringList lines = panelNoticeNotes->NotesText();
  if (!exportToFile) {
    // The last line gets a line break too: "a" and "b" become "a\nb\n", and an empty board puts a
    // single line break on the clipboard.
    QApplication::clipboard()->setText(lines.join(u'\n') + u'\n');
    return;
  }
  ThvSaveDialog dialog;
  dialog.InitialDir = DocumentHost() ? DocumentHost()->NotesExportFolder() : QString();
  dialog.Filter = QStringLiteral("Textdateien|*.txt|Alle Dateien|*.*");
  if (!dialog.Execute(this) || dialog.FileName.isEmpty())
    return;
  QString error;
  if (!WriteProgramLines(dialog.FileName, lines, &error))
    ShowMessageBox(this,
                   Translate(QStringLiteral("ErrorExportFile"), QStringLiteral("Die Datei '%s' konnte nicht "
                                                                                "geschrieben werden."))
                           .replace(QStringLiteral("%s"), dialog.FileName) +
                       QStringLiteral("\r\n\r\n") + error,
                   Translate(QStringLiteral("TitleWarning"), QStringLiteral("Warnung")), MB_OK | MB_ICONWARNING);
}
