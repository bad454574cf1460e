// The main window's colour chooser: the modeless one that inserts, the modal one that asks, and inserting a colour.
#include "app/uMain.h"
#include "documents/DocumentHost.h"
#include "documents/uChild.h"
#include "documents/uChildOpen.h"
#include "platform/ui/ModalRunner.h"
#include "services/uHelpFunctions.h"
#include "workspace/uProjectInfo.h"
#include "webtools/uColor.h"
#include "webtools/uColorTable.h"
#include "webtools/uColorTools.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>

// Links the two colour choosers and the colour table to the editor. The modeless formColor and the
// modal formColorDialog get the same set of callbacks, and a newly made one starts from
// FLastChooserColor, which the choosers hand back through KeepLastColor. InsertColorAtCaret puts a
// colour into the active document, while AskColorDialog returns one to its caller: the colour
// table, the code completion or the colour page. ConnectColorTools has to run once before the
// actions and the completion callback work.
TColorChooserHost TformMain::ColorChooserHost() {
  TColorChooserHost host;
  host.MainWindow = this;
  host.InsertColor = [this](const QString &hex, bool replaceCode) { InsertColorAtCaret(hex, replaceCode); };
  host.SearchColor = [this](const QString &hex) {
    ShowSearchPage();
    comboBoxSearch->setCurrentText(hex);
    comboBoxReplace->setCurrentText(QString());
    comboBoxSearch->setFocus();
  };
  // Asked at call time, because the table window may be created after the chooser got its host.
  host.ColorTableWindow = [this]() -> QWidget * { return ColorTableWindow(); };
  host.KeepLastColor = [this](TColor color) { FLastChooserColor = color; };
  return host;
}

void TformMain::InsertColorAtCaret(const QString &hex, bool replaceCode) {
  TformChild *child = TakeActiveChild(*this);
  if (!child || child->NotesShown())
    return;
  TCustomSrcEdit *view = child->GetActiveEditor();
  // The caret counts from 1, the word's Start from 0. A 7-character code at Start 7 is therefore
  // selected from column 8 to column 15, so that the new colour takes its place.
  const TColorWord word = ColorCodeAtCaret(view->Lines()->Get(view->CaretY() - 1), view->CaretX() - 1);
  if (word.Start >= 0 && replaceCode) {
    const int line = view->CaretY();
    view->SetCaretAndSelection(BufferCoord(word.Start + word.Length + 1, line), BufferCoord(word.Start + 1, line),
                               BufferCoord(word.Start + word.Length + 1, line));
    InsertText(hex, 0, false);
    return;
  }
  // Without a code at the caret, a selection is kept and wrapped in the colour by ColorSpan. With
  // replaceCode false both cases are skipped and the bare hex text goes in.
  if (word.Start < 0 && replaceCode && view->SelAvail()) {
    InsertText(ColorSpan(hex, view->SelText()), 0, false);
    return;
  }
  InsertText(hex, 0, false);
}

// Returns -1 when there is no document or no colour code at the caret, which OpenColorChooser
// takes as "keep the chooser's colour".
int TformMain::ColorAtCaret() {
  TformChild *child = TakeActiveChild(*this);
  if (!child)
    return -1;
  TCustomSrcEdit *view = child->GetActiveEditor();
  const QString line = view->Lines()->Get(view->CaretY() - 1);
  const TColorWord word = ColorCodeAtCaret(line, view->CaretX() - 1);
  return word.Start >= 0 ? int(HtmlColorToColor(line.mid(word.Start, word.Length))) : -1;
}

void TformMain::InsertColor() { OpenColorChooser(ColorAtCaret()); }

void TformMain::OpenColorChooser(int color) {
  if (!TakeActiveChild(*this))
    return;
  if (!formColor) {
    formColor = new TformColor(false, ColorChooserHost(), this);
    formColor->SetColor(FLastChooserColor);
  }
  // Black is 0 and counts as a given colour; only a negative value leaves the chooser as it is.
  if (color >= 0)
    formColor->SetColor(color);
  formColor->show();
  formColor->raise();
}

// An empty start keeps the dialog's present colour. The hex argument is written only on
// acceptance, so a cancelled dialog leaves the caller's text alone.
bool TformMain::AskColorDialog(const QString &start, QString &hex) {
  if (!formColorDialog) {
    formColorDialog = new TformColor(true, ColorChooserHost(), this);
    formColorDialog->setObjectName(QStringLiteral("formColorDialog"));
    formColorDialog->SetColor(FLastChooserColor);
  }
  if (!start.isEmpty())
    formColorDialog->SetColor(HtmlColorToColor(start));
  // The dialog frees itself on close, and its own loop would free it on return before the
  // answer is read: it stays while asked and goes once the colour is taken.
  const QPointer<TformColor> dialog = formColorDialog;
  dialog->setAttribute(Qt::WA_DeleteOnClose, false);
  // The dialog can be destroyed while its loop runs; the QPointer is then null and the answer
  // counts as cancelled.
  const bool ok = ExecModal(dialog) == QDialog::Accepted && dialog;
  if (ok)
    hex = dialog->editHex->text();
  if (dialog) {
    dialog->hide();
    dialog->deleteLater();
  }
  return ok;
}

void TformMain::ConnectColorTools() {
  connect(actionInsertColor, &QAction::triggered, this, &TformMain::InsertColor);
  ConnectColorPage();
  connect(actionProjectColorTable, &QAction::triggered, this, &TformMain::DoOpenColorTable);
  // The QPointer makes the callback return false once the main window is gone, instead of calling
  // into it.
  CompletionColorDialog = [main = QPointer<TformMain>(this)](QString &colour) {
    return main && main->AskColorDialog(QString(), colour);
  };
}

QWidget *TformMain::ColorTableWindow() { return formColorTable; }

void TformMain::DoOpenColorTable() {
  if (!ProjectInfo.Open)
    return;
  // An open table only comes to the front: loading again would drop its unsaved entries.
  if (!formColorTable) {
    TColorTableHost host;
    host.MainWindow = this;
    host.AskColor = [this](const QString &start, QString &hex) { return AskColorDialog(start, hex); };
    host.InsertText = [this](const QString &text) { InsertText(text, 0, false); };
    // The file path is settled here, when the window is made; showing an existing table does not
    // look it up again.
    formColorTable = new TformColorTable(ProjectSideFile(ProjectInfo, QStringLiteral("_colors.dat")), host, this);
  }
  formColorTable->show();
  formColorTable->raise();
  formColorTable->activateWindow();
}
