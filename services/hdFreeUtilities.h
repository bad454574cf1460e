// FreeLater: frees an object once the event being handled (often its own) is done.
#pragma once

#include <QObject>
#include <QHash>

// Holds the objects waiting to be freed. One instance, made on first use as a
// child of the application, so whatever still waits is freed when the
// application object goes.
class TFreeManager : public QObject {
  Q_OBJECT
public:
  static TFreeManager *Instance();
  ~TFreeManager() override;

  // Queues the object and posts its freeing; false (nothing queued) for a
  // null object or one already waiting.
  bool Add(QObject *object);
  bool IsWaiting(const QObject *object) const { return FWaiting.contains(object); }

private:
  explicit TFreeManager(QObject *parent);
  void FreeObject(QObject *object, quint64 ticket);

  // An object destroyed by someone else in between leaves the list first.
  // The ticket tells a queued freeing from a later one for a new object that
  // happens to get the same address.
  QHash<const QObject *, quint64> FWaiting;
  quint64 FNextTicket = 1;
};

// Frees the object after the current event has been handled (GUI thread).
bool FreeLater(QObject *object);
