// One use of the outside CSS editor: readiness, the disabled window and the clean-up after a failure.
#include "services/uTopStyle.h"

#include <QWidget>

bool RunTopStyle(TTopStyleServer *server, QWidget *window, const std::function<void(TTopStyleServer &)> &operation,
                 const std::function<void()> &warn) {
  bool ready = false;
  try {
    ready = server && server->Ready();
  } catch (...) {
    ready = false;
  }
  if (!ready) {
    if (warn)
      warn();
    return false;
  }
  bool done = false;
  try {
    server->Connect();
    if (window)
      window->setEnabled(false);
    server->Activate();
    operation(*server);
    done = true;
  } catch (...) {
    done = false;
  }
  // The window must come back whatever the editor did, or the program stays locked.
  try {
    server->Disconnect();
  } catch (...) {
    done = false;
  }
  if (window)
    window->setEnabled(true);
  return done;
}
