// The outside CSS editor, driven through its automation client; the program reaches it only through this interface.
#pragma once

#include <QString>

#include <functional>

class QWidget;

// The automation client of the outside CSS editor: the operations the
// program uses, by role. No client exists on this platform; tests give one.
class TTopStyleServer {
public:
  virtual ~TTopStyleServer() = default;
  virtual void Connect() = 0;
  virtual void Disconnect() = 0;
  virtual bool Ready() = 0;
  // Brings the editor forward.
  virtual void Activate() = 0;
  virtual void OpenFile(const QString &fileName) = 0;
  // Lets the user edit `text` (changed in place); true when the user accepted.
  virtual bool EditText(QString &text, bool selection, const QString &caller, QWidget *window) = 0;
};

// One use of the editor. Without a client, or when it is not ready, `warn`
// runs and nothing else happens (false). Otherwise the client is connected,
// `window` disabled, the editor activated and `operation` run; afterwards the
// client is disconnected and the window enabled again, also when the
// operation throws (then false).
bool RunTopStyle(TTopStyleServer *server, QWidget *window, const std::function<void(TTopStyleServer &)> &operation,
                 const std::function<void()> &warn);
