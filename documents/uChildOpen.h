// The document window as the main window's document area holds it.
#pragma once

#include "documents/uChild.h"
#include "services/uMainDocument.h"

// A document window inside the main window's document area.
class TDocumentWindow : public TformChild {
  Q_OBJECT
public:
  explicit TDocumentWindow(QWidget *parent = nullptr) : TformChild(parent) {}

protected:
  // The close handling: the save question, side data, the answers for all.
  void closeEvent(QCloseEvent *event) override;
};
