// The one message-box routine, with the button and icon flags its callers pass.
#include "platform/ui/MessageBox.h"

#include "platform/ui/ModalRunner.h"

#include <QMessageBox>
#include <QPushButton>

// An installed answerer is asked first, and its result is returned unchecked, without a box being
// built. Otherwise the flags are taken apart by hex digit: the lowest picks the buttons, the next
// the icon, the third the default button.
int ShowMessageBox(QWidget *owner, const QString &text, const QString &caption, int flags) {
  TModalRequest request{TModalRequest::MessageBox, caption, text, flags};
  if (auto reply = AskModalAnswerer(request))
    return reply->Result;

  QMessageBox box(owner);
  box.setWindowTitle(caption);
  box.setText(text);
  // The icon is a number within these bits, not a set of flags: 0x30 is the warning icon, not
  // error plus question.
  switch (flags & 0xF0) {
  case MB_ICONERROR: box.setIcon(QMessageBox::Critical); break;
  case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
  case MB_ICONWARNING: box.setIcon(QMessageBox::Warning); break;
  case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
  default: break;
  }
  struct TButton { QMessageBox::StandardButton Button; int Id; };
  QList<TButton> buttons;
  switch (flags & 0xF) {
  case MB_OKCANCEL: buttons = {{QMessageBox::Ok, mrOk}, {QMessageBox::Cancel, mrCancel}}; break;
  case MB_ABORTRETRYIGNORE:
    buttons = {{QMessageBox::Abort, mrAbort}, {QMessageBox::Retry, mrRetry}, {QMessageBox::Ignore, mrIgnore}};
    break;
  case MB_YESNOCANCEL:
    buttons = {{QMessageBox::Yes, mrYes}, {QMessageBox::No, mrNo}, {QMessageBox::Cancel, mrCancel}};
    break;
  case MB_YESNO: buttons = {{QMessageBox::Yes, mrYes}, {QMessageBox::No, mrNo}}; break;
  case MB_RETRYCANCEL: buttons = {{QMessageBox::Retry, mrRetry}, {QMessageBox::Cancel, mrCancel}}; break;
  default: buttons = {{QMessageBox::Ok, mrOk}}; break;
  }
  for (const TButton &b : buttons)
    box.addButton(b.Button);
  const int defaultIndex = (flags & MB_DEFBUTTON3) ? 2 : (flags & MB_DEFBUTTON2) ? 1 : 0;
  // A default beyond the set is ignored: MB_OKCANCEL with MB_DEFBUTTON3 gives index 2 of two
  // buttons, and the choice stays with Qt.
  if (defaultIndex < buttons.size())
    box.setDefaultButton(buttons[defaultIndex].Button);
  box.exec();
  const auto clicked = box.standardButton(box.clickedButton());
  for (const TButton &b : buttons)
    if (b.Button == clicked)
      return b.Id;
  for (const TButton &b : buttons)
    if (b.Id == mrCancel)
      return mrCancel;
  // Reached when no listed button was clicked and the set has no Cancel. A lone OK counts as
  // pressed; Yes/No gives mrCancel, so callers must expect that too.
  return buttons.size() == 1 ? buttons[0].Id : mrCancel;
}
