// HTTP GET and POST requests for the news, the error report and pages opened as documents. They run
// in the network library (halvetra_net), loaded with the first request.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

struct THttpRequest {
  QUrl Url;
  // POST when set: the body, sent with this content type. GET otherwise.
  bool Post = false;
  QByteArray ContentType;
  QByteArray Body;
  // Redirects are followed only where they keep the scheme as safe, at most this many
  // (-1: as many as the network allows by default).
  int MaxRedirects = -1;
  // The request gives up after this long without progress; 0: the network's own time-outs.
  int TimeoutMs = 0;
};

struct THttpReply {
  // The request went through and the server answered with a 2xx status.
  bool Ok = false;
  int Status = 0;      // the HTTP status, 0 when no answer came
  QByteArray Body;     // only when Ok
  QString Error;       // why not, when not Ok: the network's reason or the library's
  // The network library could not be loaded, so nothing was sent; Error says why.
  bool NoLibrary = false;
};

// Starts `request`; `done` is called once, always later from the event loop (also when the request
// cannot even start), unless `context` is destroyed first: that cancels the request.
void StartHttpRequest(const THttpRequest &request, QObject *context, std::function<void(const THttpReply &)> done);

// The network library's entry for HTTP: starts the request as StartHttpRequest does.
inline constexpr char kHttpRequestEntry[] = "hvStartHttpRequest";
using TStartHttpRequest = void (*)(const THttpRequest &request, QObject *context,
                                   const std::function<void(const THttpReply &)> &done);
