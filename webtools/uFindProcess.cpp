// The find command's progress window.
#include "webtools/uFindProcess.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

// Shows the progress of a search and records a wish to cancel it. The caller brackets its loop
// with Start and Finish and must poll FCancelled itself, since nothing here stops the loop. The
// cancel button and Escape both go through close, so the close event is the one place that raises
// the flag; Start and the show event lower it again.
TformFindProcess::TformFindProcess(QWidget *parent, const QString &caption) : QDialog(parent) {
  setObjectName(QStringLiteral("formFindProcess"));
  setWindowTitle(caption);
  // The window stands in for a disabled main window: nothing else takes input while it shows.
  setWindowModality(Qt::ApplicationModal);
  auto *icon = new QLabel(this);
  icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
  labelFile = new QLabel(this);
  labelFile->setObjectName(QStringLiteral("labelFile"));
  labelFile->setMinimumWidth(320);
  progressBar = new QProgressBar(this);
  progressBar->setObjectName(QStringLiteral("progressBar"));
  progressBar->setTextVisible(false);
  buttonCancel = new QPushButton(QStringLiteral("&Abbrechen"), this);
  buttonCancel->setObjectName(QStringLiteral("buttonCancel"));
  connect(buttonCancel, &QPushButton::clicked, this, &QDialog::close);
  auto *top = new QHBoxLayout;
  top->addWidget(icon);
  auto *texts = new QVBoxLayout;
  texts->addWidget(labelFile);
  texts->addWidget(progressBar);
  top->addLayout(texts, 1);
  auto *layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(buttonCancel, 0, Qt::AlignHCenter);
}

void TformFindProcess::Start(int maximum, const QString &text) {
  // Zeroed before the maximum changes, so a count left from the last run is not measured against
  // the new one.
  progressBar->setValue(0);
  progressBar->setMaximum(maximum);
  buttonCancel->setEnabled(true);
  labelFile->setText(text);
  show();
  // A window already on screen gets no show event, so the flag is cleared here too.
  FCancelled = false;
}

void TformFindProcess::Finish() {
  progressBar->setValue(progressBar->maximum());
  buttonCancel->setEnabled(false);
  // Hiding sends no close event, so a finished search does not look cancelled.
  if (isVisible())
    hide();
}

void TformFindProcess::showEvent(QShowEvent *event) {
  FCancelled = false;
  QDialog::showEvent(event);
}

void TformFindProcess::closeEvent(QCloseEvent *event) {
  FCancelled = true;
  QDialog::closeEvent(event);
}

// Escape closes like the cancel button.
void TformFindProcess::reject() { close(); }
