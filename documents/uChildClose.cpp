// Closing documents: the save question, the answers that carry over to the remaining documents, the document window closing.
#include "documents/uChildClose.h"

#include "documents/DocumentHost.h"
#include "documents/uChildOpen.h"

#include "platform/ui/ModalRunner.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

// Decides for one document at a time whether it is saved, dropped or kept open, and asks the user
// where that is still undecided. CloseDocument picks a route from the flags in the run and the
// answer to the save question; a route yields Free when the document may go and Stay when it must
// remain. The flags stay set while the other documents are closed, which carries an answer for all
// files over to them. The dialog's result codes are those CloseDocument switches on, so both must
// change together.
TformSaveFile *formSaveFile = nullptr;

namespace {

// Keeps a document whose changes could not be written, and stops the run.
TCloseResult KeepOpen(TCloseRun &run) {
  run.Continue = false;
  run.Stop = true;
  return TCloseResult::Stay;
}

// Also the route for unchanged documents. A document without a file gets no side data stored.
TCloseResult Unsaved(TClosingDocument &document) {
  if (document.FileExists())
    document.StoreSideData();
  document.Unregister();
  return TCloseResult::Free;
}

// Save As; the side data goes under the new name.
TCloseResult SaveAsRoute(TClosingDocument &document, TCloseRun &run) {
  if (!document.SaveAs())
    return KeepOpen(run);
  document.Unregister();
  document.StoreSideData();
  return TCloseResult::Free;
}

// "Yes": written in place, or under another name when the file is locked or missing.
TCloseResult SaveRoute(TClosingDocument &document, TCloseRun &run, const TAskSaveLockedFile &askLocked) {
  // Existence is tested before the lock, so a missing file goes straight to Save As without the
  // locked-file question. Declining that question keeps the document open.
  if (!document.FileExists())
    return SaveAsRoute(document, run);
  if (document.FileLocked())
    return askLocked(document.Name()) ? SaveAsRoute(document, run) : KeepOpen(run);
  if (!document.Save())
    return KeepOpen(run);
  document.StoreSideData();
  document.Unregister();
  return TCloseResult::Free;
}

}  // namespace

TCloseResult CloseDocument(TClosingDocument &document, TCloseRun &run, const TAskSaveDocument &askSave,
                           const TAskSaveLockedFile &askLocked, const TCloseOtherDocuments &closeOthers) {
  if (run.NoToAll)
    return Unsaved(document);
  // Tested before YesToAll, so unchanged documents are not written again during a save-all run.
  if (!document.Modified())
    return Unsaved(document);
  if (run.YesToAll)
    return SaveRoute(document, run, askLocked);

  const int answer = askSave(document.Name());
  switch (answer) {
  case 6:
    return SaveRoute(document, run, askLocked);
  case 7:
    return Unsaved(document);
  case 9:
  case 10: {
    // With answer 10, YesToAll is set, this document is saved, and closeOthers runs while the flag
    // still holds. If the own save fails, the others are not touched. The flag is cleared
    // afterwards so that later closings ask again.
    bool &all = answer == 10 ? run.YesToAll : run.NoToAll;
    all = true;
    const TCloseResult own = answer == 10 ? SaveRoute(document, run, askLocked) : Unsaved(document);
    if (own == TCloseResult::Free && closeOthers)
      closeOthers();
    all = false;
    run.Stop = true;
    return own;
  }
  // Cancel's 2 lands here, as does the 0 of a dialog dismissed with Escape.
  default:
    return KeepOpen(run);
  }
}

TformSaveFile::TformSaveFile(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("formSaveFile"));
  setWindowTitle(QStringLiteral("Bestätigung"));
  formSaveFile = this;

  auto *icon = new QLabel(this);
  icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
  labelConfirm = new QLabel(this);
  labelConfirm->setObjectName(QStringLiteral("labelConfirm"));
  labelFilename = new QLabel(this);
  labelFilename->setObjectName(QStringLiteral("labelFilename"));
  checkBoxAll = new QCheckBox(QStringLiteral("Für alle Dateien"), this);
  checkBoxAll->setObjectName(QStringLiteral("checkBoxAll"));
  buttonYes = new QPushButton(QStringLiteral("&Ja"), this);
  buttonYes->setObjectName(QStringLiteral("buttonYes"));
  buttonYes->setToolTip(QStringLiteral("Ja, Datei speichern und schließen"));
  buttonYes->setDefault(true);
  buttonNo = new QPushButton(QStringLiteral("&Nein"), this);
  buttonNo->setObjectName(QStringLiteral("buttonNo"));
  buttonNo->setToolTip(QStringLiteral("Nein, Datei nicht speichern und schließen"));
  buttonCancel = new QPushButton(QStringLiteral("&Abbrechen"), this);
  buttonCancel->setObjectName(QStringLiteral("buttonCancel"));

  connect(buttonYes, &QPushButton::clicked, this, [this] { done(checkBoxAll->isChecked() ? 10 : 6); });
  connect(buttonNo, &QPushButton::clicked, this, [this] { done(checkBoxAll->isChecked() ? 9 : 7); });
  connect(buttonCancel, &QPushButton::clicked, this, [this] { done(2); });

  auto *texts = new QVBoxLayout;
  texts->addWidget(labelConfirm);
  texts->addWidget(labelFilename);
  auto *top = new QHBoxLayout;
  top->addWidget(icon, 0, Qt::AlignTop);
  top->addLayout(texts, 1);
  auto *buttons = new QHBoxLayout;
  buttons->addWidget(checkBoxAll);
  buttons->addStretch(1);
  buttons->addWidget(buttonYes);
  buttons->addWidget(buttonNo);
  buttons->addWidget(buttonCancel);
  auto *layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(buttons);
}

TformSaveFile::~TformSaveFile() {
  // Clears the pointer only if no later dialog has replaced it.
  if (formSaveFile == this)
    formSaveFile = nullptr;
}

void TformSaveFile::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  // An earlier tick must not carry over, so "for all files" is chosen anew at each showing.
  checkBoxAll->setChecked(false);
  buttonYes->setFocus();
}

int AskSaveDocument(QWidget *parent, const QString &name, const QString &text) {
  // The constructor stores the new dialog in formSaveFile, so the result of new is not lost.
  if (!formSaveFile)
    new TformSaveFile(parent);
  TformSaveFile *dialog = formSaveFile;
  dialog->labelFilename->setText(dialog->labelFilename->fontMetrics().elidedText(name, Qt::ElideMiddle, 310));
  dialog->labelConfirm->setText(QString(text).replace(QStringLiteral("%s"), QFileInfo(name).fileName()));
  // Kept in a local because the dialog is deleted before the return; its destructor resets
  // formSaveFile, so the next question builds a new one.
  const int answer = ExecModal(dialog);
  // The question lives only while it is asked.
  delete dialog;
  return answer;
}

void TDocumentWindow::closeEvent(QCloseEvent *event) {
  TDocumentHost *host = DocumentHost();
  // Without a host the window closes unconditionally; a refusal leaves it open.
  if (host && !host->CloseDocumentWindow(*this)) {
    event->ignore();
    return;
  }
  QWidget::closeEvent(event);
}
