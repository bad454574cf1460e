// The report window of the HTML check: libtidy's summary of the last run.
#pragma once

#include <QDialog>

class QTextEdit;
class ThvMultiLanguage;

// Shown modally by the check page's report button, created for each showing.
class TformHtmlCheckReport : public QDialog {
  Q_OBJECT
public:
  explicit TformHtmlCheckReport(QWidget *parent);

  // Shows the window modally; the modal result.
  int Execute();

  ThvMultiLanguage *multiLanguage = nullptr;
  QTextEdit *richEditReport = nullptr;
};
