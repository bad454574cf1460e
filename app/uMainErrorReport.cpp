// The main window's side of the error report: making the report windows and showing uncaught errors.
#include "app/uMain.h"
#include "app/uMainBuilder.h"

#include "app/uErrorReport.h"
#include "app/uReport.h"
#include "platform/ui/ModalRunner.h"
#include "services/TextHelpers.h"
#include "services/uSettingsIni.h"
#include "services/uSettingsTable.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>

// The report windows are made for the first error: most runs never show them.
void TformMainBuilder::ConnectErrorReport(TformMain &m) {
  // The guarded pointer turns null when the main window is destroyed; the handler then answers
  // false instead of reaching into it.
  SetErrorHandler(
      [window = QPointer<TformMain>(&m)](const TCaughtError &error) { return window && window->DoExcept(error); });
}

bool TformMain::DoExcept(const TCaughtError &error) {
  if (FDestroyed)
    return false;
  // Made once and kept: later errors reuse the same windows, so their texts are set anew each
  // time.
  if (!formReportReport) {
    formReportReport = new TformReportReport(this);
    formReportReport->setWindowIcon(imageList.Icon(78));
    formReportReport->AllFilesFilter = FAllFilesFilter;
    formReportReport->FavoriteFolders = [this] { return Explorer().ExplorerFavoriteFolders(); };
    formReportReport->OnUpdateCheck = [this] { DoUpdateCheck(); };
  }
  if (!formReport)
    formReport = new TformReport(formReportReport, this);
  formReport->setWindowTitle(QString());
  formReport->labelMessage->clear();
  // The leading line break leaves a blank line once the message goes on top: message M and report
  // R become M, an empty line, then R.
  formReportReport->richEditReport->setPlainText(QStringLiteral("\n") + error.Report);
  QString title, message;
  if (error.HasObject) {
    // A missing entry in FReportTexts gives an empty text, so the report still opens without it.
    title = FillPercentS(FReportTexts.value(1), {error.ClassName});
    message = error.IsStdException ? FillPercentS(FReportTexts.value(3), {error.ClassName, error.Message})
                                   : FReportTexts.value(2);
  } else {
    title = FReportTexts.value(0);
    message = FReportTexts.value(2);
  }
  formReport->setWindowTitle(title);
  formReport->labelMessage->setText(message);
  QTextCursor top(formReportReport->richEditReport->document());
  top.insertText(message + QStringLiteral("\n"));
  // Without loaded settings the address comes from the default in the settings table.
  const QString server = SettingsIni ? ReadSettingText(*SettingsIni, QStringLiteral("Web"), QStringLiteral("ReportServer"))
                                     : SettingDefault(*FindSetting(QStringLiteral("Web"), QStringLiteral("ReportServer")));
  formReportReport->ServerUrl = server;
  // A report still being sent keeps its state; otherwise this new one counts as not sent.
  if (!formReportReport->Sending())
    formReportReport->SetSent(false);
  ExecModal(formReport);
  return true;
}
