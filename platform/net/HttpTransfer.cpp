// HTTP requests on Qt Network: the HTTP part of the network library (halvetra_net).
#include "platform/net/HttpRequest.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

namespace {

// One running request. A child of the caller's context: when the context goes first, the request
// is cancelled and its caller never hears of it.
class THttpTransfer : public QObject {
public:
  // The callback is copied, as the transfer outlives this call. Being a child of `context`, the
  // transfer is destroyed with it.
  THttpTransfer(const THttpRequest &request, QObject *context, const std::function<void(const THttpReply &)> &done)
      : QObject(context), FDone(done) {
    QNetworkRequest wire(request.Url);
    wire.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    if (request.MaxRedirects >= 0)
      wire.setMaximumRedirectsAllowed(request.MaxRedirects);
    if (request.TimeoutMs > 0)
      wire.setTransferTimeout(request.TimeoutMs);
    if (request.Post) {
      wire.setHeader(QNetworkRequest::ContentTypeHeader, request.ContentType);
      FReply = FManager.post(wire, request.Body);
    } else {
      FReply = FManager.get(wire);
    }
    connect(FReply, &QNetworkReply::finished, this, &THttpTransfer::Finished);
  }

  // abort() makes the reply emit finished, so the connection is cut first; otherwise Finished
  // would run during destruction and call the callback after a cancel. After a normal end FReply
  // is null and nothing is left to do.
  ~THttpTransfer() override {
    if (FReply) {
      FReply->disconnect(this);
      FReply->abort();
    }
  }

private:
  void Finished() {
    THttpReply reply;
    reply.Status = FReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Both tests are needed: a 304 answer is no network error, yet it lies outside 200 to 299 and
    // is reported as "HTTP status 304".
    reply.Ok = FReply->error() == QNetworkReply::NoError && reply.Status >= 200 && reply.Status < 300;
    if (reply.Ok)
      reply.Body = FReply->readAll();
    else
      reply.Error = FReply->error() != QNetworkReply::NoError ? FReply->errorString()
                                                              : QStringLiteral("HTTP status %1").arg(reply.Status);
    FReply->disconnect(this);
    FReply->deleteLater();
    FReply = nullptr;
    // The callback may destroy the context and with it this object. It is therefore moved to a
    // local variable, deletion is scheduled beforehand, and no member is touched after the call.
    const std::function<void(const THttpReply &)> done = std::move(FDone);
    deleteLater();
    done(reply);
  }

  QNetworkAccessManager FManager;
  QPointer<QNetworkReply> FReply;
  std::function<void(const THttpReply &)> FDone;
};

}  // namespace

extern "C" Q_DECL_EXPORT void hvStartHttpRequest(const THttpRequest &request, QObject *context,
                                                 const std::function<void(const THttpReply &)> &done) {
  new THttpTransfer(request, context, done);
}
