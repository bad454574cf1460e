// TformFilenamesOptions: the batch rename's pattern and case choice, kept for the run of the program.
#pragma once

#include <QDialog>

class QLineEdit;
class QRadioButton;

// How the batch rename changes the case of a new name.
enum class TFilenameCase { NoChange, Lowercase, Uppercase, FirstChar };

// The batch rename's options; made once and kept, so its choices last for the
// run but are never stored. Closed with the window's close button.
class TformFilenamesOptions : public QDialog {
  Q_OBJECT
public:
  explicit TformFilenamesOptions(QWidget *parent = nullptr);

  TFilenameCase CaseOption() const;

  QRadioButton *radioButtonLowercase = nullptr, *radiobuttonUppercase = nullptr, *radioButtonFirstChar = nullptr,
               *radioButtonNoChange = nullptr;
  QLineEdit *editFilename = nullptr;
};

// The one options window of the run; made on first use, owned by `owner`.
TformFilenamesOptions *FilenamesOptions(QWidget *owner);
