// The progress window of the replace command.
#pragma once

#include "webtools/uFindProcess.h"

// The find progress window under its own name and caption, with the same cancel flag.
class TformReplaceProcess : public TformFindProcess {
  Q_OBJECT
public:
  explicit TformReplaceProcess(QWidget *parent = nullptr);
};
