// The progress window of the find command, with its cancel flag.
#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

// Shown without blocking while a find runs; the window holds the input of every other window
// while it shows, and closing it (the cancel button) sets FCancelled for the loop to see.
class TformFindProcess : public QDialog {
  Q_OBJECT
public:
  explicit TformFindProcess(QWidget *parent = nullptr, const QString &caption = QStringLiteral("Suchen"));

  QLabel *labelFile = nullptr;
  QProgressBar *progressBar = nullptr;
  QPushButton *buttonCancel = nullptr;
  bool FCancelled = false;

  // Shown from an empty bar of that maximum, with the cancel button and the label's text.
  void Start(int maximum, const QString &text);
  // Bar to its maximum, cancel disabled, closed; the flag stays as the close left it.
  void Finish();

protected:
  void showEvent(QShowEvent *event) override;
  void closeEvent(QCloseEvent *event) override;
  void reject() override;
};
