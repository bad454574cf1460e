// The report window of the HTML check.
#include "webtools/uHtmlCheckReport.h"

#include "platform/ui/ModalRunner.h"
#include "services/hvMultiLanguage.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QTextEdit>
#include <QVBoxLayout>

// Builds a dialog that shows an information icon beside a read-only text pane, with OK as its one
// button. The pane starts out empty, so the creator fills richEditReport and then calls Execute,
// which blocks until the dialog closes. The child widgets belong to the dialog and are freed with
// it.
TformHtmlCheckReport::TformHtmlCheckReport(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("formHtmlCheckReport"));
  setWindowTitle(QStringLiteral("HTML-Check-Report"));
  multiLanguage = new ThvMultiLanguage(this);
  multiLanguage->setObjectName(QStringLiteral("multiLanguage"));

  auto *icon = new QLabel(this);
  icon->setObjectName(QStringLiteral("imageInformation"));
  icon->setPixmap(QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
  richEditReport = new QTextEdit(this);
  richEditReport->setObjectName(QStringLiteral("richEditReport"));
  richEditReport->setReadOnly(true);
  // Limits what the user could paste, not what code sets: setText still detects markup, so a
  // report that quotes tags needs setPlainText.
  richEditReport->setAcceptRichText(false);
  auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  buttons->setObjectName(QStringLiteral("buttonBox"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

  auto *row = new QHBoxLayout;
  row->addWidget(icon, 0, Qt::AlignTop);
  row->addWidget(richEditReport, 1);
  auto *layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addWidget(buttons);
  resize(520, 360);
}

int TformHtmlCheckReport::Execute() { return ExecModal(this); }
