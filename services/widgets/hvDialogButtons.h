// The OK and Cancel buttons our small dialogs share.
#pragma once

class QDialog;
class QHBoxLayout;
class QPushButton;

// Makes buttonOk ("&OK", the default, closes with 1) and buttonCancel
// ("&Abbrechen", closes with 2) and returns their row, right-aligned.
QHBoxLayout *OkCancelRow(QDialog *dialog, QPushButton *&ok, QPushButton *&cancel);
