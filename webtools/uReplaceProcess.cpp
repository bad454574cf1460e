// The replace command's progress window.
#include "webtools/uReplaceProcess.h"

TformReplaceProcess::TformReplaceProcess(QWidget *parent)
    : TformFindProcess(parent, QStringLiteral("Suchen & Ersetzen")) {
  setObjectName(QStringLiteral("formReplaceProcess"));
}
