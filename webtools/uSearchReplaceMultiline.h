// The multi-line entry of the search text.
#pragma once

#include <QDialog>

class QPushButton;
class TSrcEdit;

// Edits the search text over several lines; the search box shows it with "$line_break$".
class TformSearchReplaceMultiline : public QDialog {
  Q_OBJECT
public:
  TformSearchReplaceMultiline(QWidget *parent, const QString &searchBoxText);

  TSrcEdit *srcEditText = nullptr;
  QPushButton *buttonOk = nullptr, *buttonCancel = nullptr;

  // The editor's text in the search box's form.
  QString SearchBoxText() const;
};
