// The dialog that adds a text at the start and at the end of every selected line.
#pragma once

#include <QDialog>

class QPushButton;
class TCustomSrcEdit;
class TSrcEdit;

// Two small editors: the text for the line starts and the text for the line ends.
class TformRowInsert : public QDialog {
  Q_OBJECT
public:
  explicit TformRowInsert(QWidget *parent = nullptr);

  TSrcEdit *srcEditBefore = nullptr;
  TSrcEdit *srcEditAfter = nullptr;
  QPushButton *buttonOk = nullptr;
  QPushButton *buttonCancel = nullptr;
};

// Adds `before` at the start and `after` at the end of the view's block lines
// (the caret line without a selection); a text that is blank once trimmed adds
// nothing. The whole change is one undo step.
void InsertRowTexts(TCustomSrcEdit &view, const QString &before, const QString &after);
