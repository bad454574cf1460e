// The colour chooser: the modeless one that inserts, the modal one that asks, inserting a colour, and the colour table.
#include "webtools/ColorController.h"

#include "documents/DocumentHost.h"
#include "documents/uChild.h"
#include "platform/ui/ModalRunner.h"
#include "services/FrameHost.h"
#include "services/ColorHelpers.h"
#include "webtools/uColor.h"
#include "webtools/uColorTable.h"
#include "webtools/uColorTools.h"
#include "workspace/uProjectInfo.h"

#include <QAction>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>

// Connects colour choosing to the editor: the frame's actions and the completion callback lead
// here, and chosen colours go back into the command document as text. A modeless chooser inserts
// through the callbacks of ColorChooserHost, while a separate modal one returns its answer to the
// caller, among them the colour table. The windows are created on first use and held in pointers
// outside the class. Both choosers start from FLastChooserColor, which they update through
// KeepLastColor. The frame's two actions must exist under their object names before construction.
TColorController::TColorController(TFrameHost &host, QObject *parent) : QObject(parent), FHost(host) {
  QMainWindow *frame = FHost.FrameWindow();
  const auto command = [frame](const char *name) { return frame->findChild<QAction *>(QLatin1String(name)); };
  connect(command("actionInsertColor"), &QAction::triggered, this, &TColorController::InsertColor);
  connect(command("actionProjectColorTable"), &QAction::triggered, this, &TColorController::DoOpenColorTable);
  // The callback is stored outside this object and may outlive it, hence the guarded pointer: once
  // the controller is gone it returns false and leaves the colour untouched.
  CompletionColorDialog = [controller = QPointer<TColorController>(this)](QString &colour) {
    return controller && controller->AskColorDialog(QString(), colour);
  };
}

// The callbacks capture this object directly, so the controller must outlive any window that was
// given the host.
TColorChooserHost TColorController::ColorChooserHost() {
  TColorChooserHost host;
  host.MainWindow = FHost.FrameWindow();
  host.InsertColor = [this](const QString &hex, bool replaceCode) { InsertColorAtCaret(hex, replaceCode); };
  host.SearchColor = [this](const QString &hex) { FHost.SearchFor(hex); };
  host.ColorTableWindow = [this]() -> QWidget * { return ColorTableWindow(); };
  host.KeepLastColor = [this](TColor color) { FLastChooserColor = color; };
  return host;
}

void TColorController::InsertColorAtCaret(const QString &hex, bool replaceCode) {
  auto *child = dynamic_cast<TformChild *>(FHost.CommandDocument());
  if (!child || child->NotesShown())
    return;
  TCustomSrcEdit *view = child->GetActiveEditor();
  // Caret coordinates start at 1, the line list and the text positions at 0, so both are reduced
  // by one.
  const TColorWord word = ColorCodeAtCaret(view->Lines()->Get(view->CaretY() - 1), view->CaretX() - 1);
  if (word.Start >= 0 && replaceCode) {
    const int line = view->CaretY();
    // Selects the old code so that the insertion replaces it. In "color: #ff0000" Start is 7 and
    // Length 7, so the selection runs from column 8 to column 15, with the caret at its end.
    view->SetCaretAndSelection(BufferCoord(word.Start + word.Length + 1, line), BufferCoord(word.Start + 1, line),
                               BufferCoord(word.Start + word.Length + 1, line));
    FHost.InsertIntoDocument(hex, 0, false);
    return;
  }
  // Reached only when no code is at the caret: the selected text is kept by passing it to
  // ColorSpan together with the colour.
  if (word.Start < 0 && replaceCode && view->SelAvail()) {
    FHost.InsertIntoDocument(ColorSpan(hex, view->SelText()), 0, false);
    return;
  }
  FHost.InsertIntoDocument(hex, 0, false);
}

// Black is 0 and therefore a real result, so callers must test for >= 0 and not for non-zero.
int TColorController::ColorAtCaret() {
  auto *child = dynamic_cast<TformChild *>(FHost.CommandDocument());
  if (!child)
    return -1;
  TCustomSrcEdit *view = child->GetActiveEditor();
  const QString line = view->Lines()->Get(view->CaretY() - 1);
  const TColorWord word = ColorCodeAtCaret(line, view->CaretX() - 1);
  return word.Start >= 0 ? int(HtmlColorToColor(line.mid(word.Start, word.Length))) : -1;
}

void TColorController::InsertColor() { OpenColorChooser(ColorAtCaret()); }

void TColorController::OpenColorChooser(int color) {
  if (!FHost.CommandDocument())
    return;
  // The remembered colour is set only on a new window; one already open keeps its own unless a
  // colour is passed in.
  if (!formColor) {
    formColor = new TformColor(false, ColorChooserHost(), FHost.FrameWindow());
    formColor->SetColor(FLastChooserColor);
  }
  if (color >= 0)
    formColor->SetColor(color);
  formColor->show();
  formColor->raise();
}

// On cancel hex stays as it was, so callers must look at the result before using it.
bool TColorController::AskColorDialog(const QString &start, QString &hex) {
  if (!formColorDialog) {
    formColorDialog = new TformColor(true, ColorChooserHost(), FHost.FrameWindow());
    formColorDialog->setObjectName(QStringLiteral("formColorDialog"));
    formColorDialog->SetColor(FLastChooserColor);
  }
  if (!start.isEmpty())
    formColorDialog->SetColor(HtmlColorToColor(start));
  // The dialog frees itself on close, and its own loop would free it on return before the
  // answer is read: it stays while asked and goes once the colour is taken.
  const QPointer<TformColor> dialog = formColorDialog;
  dialog->setAttribute(Qt::WA_DeleteOnClose, false);
  // The pointer is tested after the modal loop has returned, because the window may have been
  // destroyed while it ran.
  const bool ok = ExecModal(dialog) == QDialog::Accepted && dialog;
  if (ok)
    hex = dialog->editHex->text();
  // Automatic deletion was switched off above, so the window is hidden and released by hand,
  // whatever the answer.
  if (dialog) {
    dialog->hide();
    dialog->deleteLater();
  }
  return ok;
}

QWidget *TColorController::ColorTableWindow() { return formColorTable; }

void TColorController::DoOpenColorTable() {
  if (!ProjectInfo.Open)
    return;
  // An open table only comes to the front: loading again would drop its unsaved entries.
  if (!formColorTable) {
    TColorTableHost host;
    host.MainWindow = FHost.FrameWindow();
    host.AskColor = [this](const QString &start, QString &hex) { return AskColorDialog(start, hex); };
    host.InsertText = [this](const QString &text) { FHost.InsertIntoDocument(text, 0, false); };
    // The file name is fixed when the window is created, from the project open at that moment. Its
    // colour questions go through the same modal dialog as those of the completion.
    formColorTable = new TformColorTable(ProjectSideFile(ProjectInfo, QStringLiteral("_colors.dat")), host,
                                         FHost.FrameWindow());
  }
  formColorTable->show();
  formColorTable->raise();
  formColorTable->activateWindow();
}
