// FreeLater: frees an object once the event being handled (often its own) is done.
#include "services/hdFreeUtilities.h"

#include <QCoreApplication>
#include <QPointer>

TFreeManager *TFreeManager::Instance() {
  static QPointer<TFreeManager> instance;
  if (!instance && QCoreApplication::instance())
    instance = new TFreeManager(QCoreApplication::instance());
  return instance.data();
}

TFreeManager::TFreeManager(QObject *parent) : QObject(parent) {}

TFreeManager::~TFreeManager() {
  while (!FWaiting.isEmpty()) {
    QObject *object = const_cast<QObject *>(FWaiting.begin().key());
    FWaiting.erase(FWaiting.begin());
    disconnect(object, nullptr, this, nullptr);
    delete object;
  }
}

bool TFreeManager::Add(QObject *object) {
  if (!object || FWaiting.contains(object))
    return false;
  const quint64 ticket = FNextTicket++;
  FWaiting.insert(object, ticket);
  connect(object, &QObject::destroyed, this, [this, object] { FWaiting.remove(object); });
  // A queued call runs when the event loop (or a nested one) next handles
  // events, after the handler that asked has returned.
  QMetaObject::invokeMethod(this, [this, object, ticket] { FreeObject(object, ticket); }, Qt::QueuedConnection);
  return true;
}

void TFreeManager::FreeObject(QObject *object, quint64 ticket) {
  // Only an object still waiting is freed: freed otherwise in between, it
  // has left the list and the pointer must not be touched.
  const auto it = FWaiting.constFind(object);
  if (it == FWaiting.cend() || it.value() != ticket)
    return;
  FWaiting.erase(it);
  disconnect(object, nullptr, this, nullptr);
  delete object;
}

bool FreeLater(QObject *object) {
  TFreeManager *manager = TFreeManager::Instance();
  return manager && manager->Add(object);
}
