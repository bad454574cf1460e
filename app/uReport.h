// The two windows of an error report: the short warning and the detailed report the user may send.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

class QLabel;
struct THttpReply;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class ThvMultiLanguage;
class TformReportReport;

// The detailed report: the crash text, the user's comment, copy, save and send.
class TformReportReport : public QDialog {
  Q_OBJECT
public:
  explicit TformReportReport(QWidget *parent = nullptr);

  // The report as it is copied, saved and sent (CR LF line breaks).
  QString BuildReportText() const;
  void DoCopy();
  void DoSave();
  // Starts sending; the two posts run asynchronously and end in an information box.
  void DoSend();
  void DoUpdateCheck();
  bool Sent() const { return FSent; }
  void SetSent(bool value) { FSent = value; }
  bool Sending() const { return FSending; }

  // The report server's base address ("https://host/"); the paths are fixed.
  QString ServerUrl;
  // A post that takes longer counts as failed.
  int TransferTimeoutMs = 30000;
  // The save dialog's folder list and the filter's all-files pair ("Alle Dateien|*").
  std::function<QStringList()> FavoriteFolders;
  QString AllFilesFilter = QStringLiteral("Alle Dateien|*");
  std::function<void()> OnUpdateCheck;
  // Called when a send has ended, after its information box.
  std::function<void()> OnSendFinished;

  ThvMultiLanguage *multiLanguage = nullptr;
  QPlainTextEdit *richEditReport = nullptr, *richEditOwnReport = nullptr;
  QLabel *labelOwnReport = nullptr, *labelUpdateCheck = nullptr;
  QPushButton *buttonSend = nullptr, *buttonSave = nullptr, *buttonCopy = nullptr, *buttonUpdateCheck = nullptr,
              *buttonOk = nullptr;

protected:
  void showEvent(QShowEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;

private:
  QString Text(const char *key, const char *defaultText) const;
  void Post(const QString &path, const QString &value, std::function<void(const THttpReply &)> done);
  void SendFinished(const QString &message);

  // The HTTP client: the running requests hang under it, and go with it.
  QObject *idHTTP = nullptr;
  QString FCommentHint;
  bool FSent = false;
  bool FSending = false;
};

// The short warning shown for an uncaught error; its button opens the detailed report.
class TformReport : public QDialog {
  Q_OBJECT
public:
  TformReport(TformReportReport *reportReport, QWidget *parent = nullptr);

  void DoReport();
  TformReportReport *ReportReport() const { return FReportReport; }

  ThvMultiLanguage *multiLanguage = nullptr;
  QLabel *imageIcon = nullptr, *labelMessage = nullptr;
  QScrollArea *scrollBox = nullptr;
  QPushButton *buttonOk = nullptr, *buttonReport = nullptr;

protected:
  void showEvent(QShowEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;

private:
  QPointer<TformReportReport> FReportReport;
};
