// What every plug-in library shares: the result globals its dialog fills and the guard around its handlers.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <stdexcept>

class QDialog;
class QPushButton;
class QWidget;

// The text and the selection start of one run, already decoded: SelStart counts UTF-16 units.
struct TPluginInput {
  QString Text;
  int SelStart = 0;
};

// The dialog hands its result to the exports through these; every start resets them.
extern QString PluginResultText;
extern int32_t PluginResultType;

// Defined by each library: shows its dialog modally and deletes it before returning.
void RunPluginDialog(QWidget *parent, const TPluginInput &input);

// An error a handler reports to the user; the dialog stays open.
class EPluginError : public std::runtime_error {
public:
  explicit EPluginError(const QString &message) : std::runtime_error(message.toStdString()) {}
};

// The OK (Button1) and Cancel (Button2) buttons of a dialog that hands a text back, added below
// its controls; Cancel empties the result. `ok` runs guarded when OK is clicked.
void AddOkCancelButtons(QDialog *dialog, QPushButton *&button1, QPushButton *&button2, std::function<void()> ok);
// What Cancel does: the run hands nothing back.
void CancelPluginDialog(QDialog *dialog);

// The error box of a library; its title is the dialog's caption.
void ShowPluginError(QWidget *dialog, const QString &message);

// Runs one event handler of a dialog: Qt's event loop must not see an exception.
template <typename THandler> void GuardHandler(QWidget *dialog, THandler handler) {
  try {
    handler();
  } catch (const std::exception &error) {
    ShowPluginError(dialog, QString::fromStdString(error.what()));
  } catch (...) {
    ShowPluginError(dialog, QStringLiteral("Unbekannter Fehler."));
  }
}

// The run's input from the bytes the host passes: SelStart is clamped into the text and back
// onto the start of a character before it becomes a UTF-16 offset.
TPluginInput DecodePluginInput(const char *text, int32_t selStart);
