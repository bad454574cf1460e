// Starting HTTP requests through the network library.
#include "platform/net/HttpRequest.h"

#include "platform/net/NetLibrary.h"

void StartHttpRequest(const THttpRequest &request, QObject *context, std::function<void(const THttpReply &)> done) {
  QString error;
  if (const auto start = reinterpret_cast<TStartHttpRequest>(NetLibraryEntry(kHttpRequestEntry, &error))) {
    start(request, context, done);
    return;
  }
  // Answered later, as a failed request is.
  THttpReply reply;
  reply.Error = error;
  reply.NoLibrary = true;
  QMetaObject::invokeMethod(context, [done = std::move(done), reply] { done(reply); }, Qt::QueuedConnection);
}
