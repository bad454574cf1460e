// The two windows of an error report: the short warning and the detailed report the user may send.
#include "app/uReport.h"

#include "app/uFormButtons.h"
#include "platform/net/HttpRequest.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "services/hvMultiLanguage.h"
#include "services/hvNamed.h"
#include "services/widgets/hvSaveDialog.h"
#include "services/TextHelpers.h"
#include "services/uPaths.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollArea>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Splits an edit's text into its lines. Splitting an empty string would give a list with one empty
// entry, so an empty edit returns an empty list and adds no line to the report.
QStringList Lines(const QPlainTextEdit *edit) {
  const QString text = edit->toPlainText();
  return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

}  // namespace

TformReportReport::TformReportReport(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TformReportReport"));
  setWindowTitle(QStringLiteral("Fehler-Report"));
  multiLanguage = new ThvMultiLanguage(this);
  multiLanguage->setObjectName(QStringLiteral("multiLanguage"));
  auto *layout = new QVBoxLayout(this);
  richEditReport = Named<QPlainTextEdit>(this, "richEditReport");
  richEditReport->setReadOnly(true);
  // Without wrapping, each line of the report stays on one row and a long one scrolls sideways.
  richEditReport->setLineWrapMode(QPlainTextEdit::NoWrap);
  labelOwnReport = Named<QLabel>(this, "labelOwnReport");
  labelOwnReport->setText(QStringLiteral("Eigene Kommentare zum aufgetretenen Fehler:"));
  richEditOwnReport = Named<QPlainTextEdit>(this, "richEditOwnReport");
  labelUpdateCheck = Named<QLabel>(this, "labelUpdateCheck");
  labelUpdateCheck->setText(
      QStringLiteral("Überprüfen Sie bitte vor dem Senden, ob Sie die aktuellste Version nutzen!"));
  labelUpdateCheck->setWordWrap(true);
  // The stretch factors share spare height 3 to 1 between the report and the comment field; the
  // labels get none.
  layout->addWidget(richEditReport, 3);
  layout->addWidget(labelOwnReport);
  layout->addWidget(richEditOwnReport, 1);
  layout->addWidget(labelUpdateCheck);
  auto *buttons = new QHBoxLayout;
  buttonSend = FormButton(this, "buttonSend", QStringLiteral("S&enden"));
  buttonSave = FormButton(this, "buttonSave", QStringLiteral("&Speichern"));
  buttonCopy = FormButton(this, "buttonCopy", QStringLiteral("&Zwischenabl."));
  buttonUpdateCheck = FormButton(this, "buttonUpdateCheck", QStringLiteral("&Update-Check"));
  buttonOk = FormButton(this, "buttonOk", QStringLiteral("&OK"));
  buttonOk->setDefault(true);
  for (QPushButton *button : {buttonSend, buttonSave, buttonCopy, buttonUpdateCheck})
    buttons->addWidget(button);
  buttons->addStretch();
  buttons->addWidget(buttonOk);
  layout->addLayout(buttons);
  resize(560, 460);

  idHTTP = new QObject(this);
  connect(buttonSend, &QPushButton::clicked, this, &TformReportReport::DoSend);
  connect(buttonSave, &QPushButton::clicked, this, &TformReportReport::DoSave);
  connect(buttonCopy, &QPushButton::clicked, this, &TformReportReport::DoCopy);
  connect(buttonUpdateCheck, &QPushButton::clicked, this, &TformReportReport::DoUpdateCheck);
  connect(buttonOk, &QPushButton::clicked, this, &QDialog::accept);
  multiLanguage->Loaded();

  // A placeholder, not text: an untouched comment field sends no comment.
  FCommentHint = Text("ImprovementInfo",
                      "Um die Qualität des Programms zu verbessern, geben Sie bitte hier einen Kommentar über den "
                      "Fehler, und in welchem Kontext dieser aufgetreten ist, an.");
  richEditOwnReport->setPlaceholderText(FCommentHint);
  FSent = false;
}

// Looks up a text by key, with the German default as fallback. The defaults contain umlauts and so
// must be decoded as UTF-8, while the keys are plain ASCII.
QString TformReportReport::Text(const char *key, const char *defaultText) const {
  return multiLanguage->GetString(QString::fromLatin1(key), QString::fromUtf8(defaultText));
}

// Enables the button afresh on each showing, since FSent can be reset from outside while the
// dialog is hidden.
void TformReportReport::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  buttonSend->setEnabled(!FSent && !FSending);
}

// Ctrl+C copies the whole report, but gets here only when the focused widget has not used the key
// itself, as a text edit does to copy its selection. Other keys must reach QDialog, which closes
// on Escape.
void TformReportReport::keyPressEvent(QKeyEvent *event) {
  if (event->modifiers() == Qt::ControlModifier && event->key() == Qt::Key_C) {
    DoCopy();
    return;
  }
  QDialog::keyPressEvent(event);
}

// Joins the crash text, the comment and the version under fixed headings. With the crash text "A"
// and no comment, the lines are "A", two blank ones, "report:", two blank ones, "version:" and the
// version; no line break follows the last.
QString TformReportReport::BuildReportText() const {
  QStringList lines = Lines(richEditReport);
  lines << QString() << QString() << QStringLiteral("report:") << Lines(richEditOwnReport) << QString() << QString()
        << QStringLiteral("version:") << ProgramVersion();
  return lines.join(QStringLiteral("\r\n"));
}

void TformReportReport::DoCopy() { QGuiApplication::clipboard()->setText(BuildReportText()); }

void TformReportReport::DoSave() {
  ThvSaveDialog dlgSave;
  // Name and pattern alternate, separated by bars: with the default AllFilesFilter this gives
  // "Text|*.txt|Alle Dateien|*".
  dlgSave.Filter = QStringLiteral("Text|*.txt|") + AllFilesFilter;
  if (FavoriteFolders)
    dlgSave.Folders = FavoriteFolders();
  if (!dlgSave.Execute(this) || dlgSave.FileName.isEmpty())
    return;
  // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed save
  // leaves an existing file as it was.
  QSaveFile file(dlgSave.FileName);
  // The chain stops at the first failure, so commit runs only after a complete open and write. A
  // write reports an error as -1, hence the test for >= 0.
  const bool written = file.open(QIODevice::WriteOnly) && file.write(BuildReportText().toUtf8()) >= 0 && file.commit();
  if (!written)
    ShowMessageBox(this,
                   Text("ErrorSaveFile", "Die Datei '%s' konnte nicht geschrieben werden.")
                           .replace(QStringLiteral("%s"), dlgSave.FileName) +
                       QStringLiteral("\r\n\r\n") + file.errorString(),
                   Text("TitleWarning", "Warnung"), MB_OK | MB_ICONWARNING);
}

void TformReportReport::DoUpdateCheck() {
  if (OnUpdateCheck)
    OnUpdateCheck();
}

// Sends one form field to a path on the server and hands the reply to `done`. With an unusable
// address `done` runs before Post returns, so callers must have their state set beforehand.
void TformReportReport::Post(const QString &path, const QString &value,
                             std::function<void(const THttpReply &)> done) {
  const QUrl url = QUrl(ServerUrl).resolved(QUrl(path));
  const QString scheme = url.scheme().toLower();
  if (!url.isValid() || (scheme != QLatin1String("https") && scheme != QLatin1String("http"))) {
    done(THttpReply());
    return;
  }
  THttpRequest request;
  request.Url = url;
  request.Post = true;
  request.ContentType = QByteArrayLiteral("application/x-www-form-urlencoded");
  // Encoding keeps characters of the value from being read as form syntax: "a&b" becomes
  // "data=a%26b" and stays one field.
  request.Body = QByteArrayLiteral("data=") + QUrl::toPercentEncoding(value);
  request.MaxRedirects = 20;
  request.TimeoutMs = TransferTimeoutMs;
  StartHttpRequest(request, idHTTP, std::move(done));
}

// Sends in two steps: the version is posted first, and only the answer "ok" leads to the post of
// the report. Each path ends in SendFinished, which FSending relies on to be cleared.
void TformReportReport::DoSend() {
  if (FSending || FSent)
    return;
  FSending = true;
  buttonSend->setEnabled(false);
  // Fetched once and copied into the callbacks, which can run after DoSend has returned.
  const QString failed = Text("SendError", "Beim Senden des Fehler-Reports ist ein Fehler aufgetreten.");
  // Without the network library the message says why nothing could be sent.
  const auto failedFor = [failed](const THttpReply &reply) {
    return reply.NoLibrary ? failed + QStringLiteral("$line_break$$line_break$") + reply.Error : failed;
  };
  Post(QStringLiteral("/report_version.php"), ProgramVersion(), [this, failedFor](const THttpReply &reply) {
    // FSent stays false after a failed transfer, so SendFinished enables the button again and the
    // user can retry.
    if (!reply.Ok) {
      SendFinished(failedFor(reply));
      return;
    }
    // Trimming accepts "ok" followed by a line break; the comparison is case-sensitive.
    if (QString::fromUtf8(reply.Body).trimmed() != QLatin1String("ok")) {
      // A refused version also counts as sent, as trying again would bring the same answer. The
      // button stays disabled until TformReport is next shown and resets the flag.
      FSent = true;
      SendFinished(Text("SendErrorVersion",
                        "Der Fehler-Report wurde nicht akzeptiert, da sie nicht die aktuellste Version "
                        "benutzen!$line_break$$line_break$Bitte aktualisieren Sie das Programm."));
      return;
    }
    // The report text is built only now, so changes made to the comment while the version was
    // being checked are still included.
    Post(QStringLiteral("/report.php"), UrlEncode(BuildReportText()) + QStringLiteral("$line_break$"),
         [this, failedFor](const THttpReply &reply) {
           if (reply.Ok && QString::fromUtf8(reply.Body).trimmed() == QLatin1String("ok")) {
             FSent = true;
             SendFinished(Text("SendOk", "Der Fehler-Report wurde erfolgreich gesendet."));
           } else {
             SendFinished(failedFor(reply));
           }
         });
  });
}

// Common end of a send. Callers set FSent before the call, because the button's state is derived
// from it here.
void TformReportReport::SendFinished(const QString &message) {
  ShowMessageBox(this, ExpandLineBreaks(message), Text("TitleInformation", "Information"),
                 MB_OK | MB_ICONINFORMATION);
  // Cleared only after the message box, so that until then DoSend refuses a second start and
  // TformReport leaves FSent alone.
  FSending = false;
  buttonSend->setEnabled(!FSent);
  if (OnSendFinished)
    OnSendFinished();
}

TformReport::TformReport(TformReportReport *reportReport, QWidget *parent)
    : QDialog(parent), FReportReport(reportReport) {
  setObjectName(QStringLiteral("TformReport"));
  setWindowTitle(QStringLiteral("Warnung"));
  multiLanguage = new ThvMultiLanguage(this);
  multiLanguage->setObjectName(QStringLiteral("multiLanguage"));
  auto *layout = new QVBoxLayout(this);
  auto *top = new QHBoxLayout;
  imageIcon = Named<QLabel>(this, "imageIcon");
  imageIcon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(32, 32));
  imageIcon->setAlignment(Qt::AlignTop);
  scrollBox = Named<QScrollArea>(this, "scrollBox");
  // The label follows the width of the scroll area, so its text wraps there and a long message
  // scrolls vertically.
  scrollBox->setWidgetResizable(true);
  scrollBox->setFrameShape(QFrame::NoFrame);
  labelMessage = Named<QLabel>(scrollBox, "labelMessage");
  labelMessage->setWordWrap(true);
  // Keeps a message containing something like "<b>" from being interpreted as rich text.
  labelMessage->setTextFormat(Qt::PlainText);
  labelMessage->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  labelMessage->setTextInteractionFlags(Qt::TextSelectableByMouse);
  scrollBox->setWidget(labelMessage);
  top->addWidget(imageIcon);
  top->addWidget(scrollBox, 1);
  layout->addLayout(top, 1);
  auto *buttons = new QHBoxLayout;
  buttonReport = FormButton(this, "buttonReport", QStringLiteral("Detail. &Fehler-Bericht"));
  buttonOk = FormButton(this, "buttonOk", QStringLiteral("&OK"));
  buttonOk->setDefault(true);
  buttons->addWidget(buttonReport);
  buttons->addStretch();
  buttons->addWidget(buttonOk);
  layout->addLayout(buttons);
  resize(420, 160);
  connect(buttonOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(buttonReport, &QPushButton::clicked, this, &TformReport::DoReport);
  multiLanguage->Loaded();
}

// A new warning makes the report sendable again after an earlier one was sent. During a running
// send the flag is left alone, since that send still sets and reads it.
void TformReport::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  if (FReportReport && !FReportReport->Sending())
    FReportReport->SetSent(false);
}

void TformReport::keyPressEvent(QKeyEvent *event) {
  if (event->modifiers() == Qt::ControlModifier && event->key() == Qt::Key_C) {
    QGuiApplication::clipboard()->setText(labelMessage->text());
    return;
  }
  QDialog::keyPressEvent(event);
}

// Opens the detailed report modally on top of the warning. FReportReport is a QPointer and turns
// null when that dialog is destroyed, hence the check.
void TformReport::DoReport() {
  if (!FReportReport)
    return;
  FReportReport->buttonSend->setEnabled(!FReportReport->Sent() && !FReportReport->Sending());
  ExecModal(FReportReport);
}
