// The one message-box routine, with the button and icon flags its callers pass.
#pragma once

#include <QString>

class QWidget;

// Flags and results keep the numbers the program's callers and tests use.
enum : int {
  MB_OK = 0x0, MB_OKCANCEL = 0x1, MB_ABORTRETRYIGNORE = 0x2, MB_YESNOCANCEL = 0x3,
  MB_YESNO = 0x4, MB_RETRYCANCEL = 0x5,
  MB_ICONERROR = 0x10, MB_ICONQUESTION = 0x20, MB_ICONWARNING = 0x30, MB_ICONINFORMATION = 0x40,
  MB_DEFBUTTON2 = 0x100, MB_DEFBUTTON3 = 0x200,
};
enum TModalResult : int {
  mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6,
  mrNo = 7, mrNoToAll = 9, mrYesToAll = 10,
};

// Shows a message box and returns the pressed button's id (1 OK, 2 cancel,
// 6 yes, 7 no, ...). Closing the box without a button gives cancel where there
// is one, else the only button.
int ShowMessageBox(QWidget *owner, const QString &text, const QString &caption, int flags);
