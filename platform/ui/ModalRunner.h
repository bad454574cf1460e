// The one routine every modal question and dialog goes through, so tests can answer them.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QDialog;
class QWidget;

// What is being asked. For Kind ModalDialog, `Dialog` is the window about to be
// shown; an answerer may set its controls before returning the result.
struct TModalRequest {
  enum TKind { MessageBox, ModalDialog, OpenFile, OpenFiles, SaveFile, Folder, Input };
  TKind Kind = ModalDialog;
  QString Caption;
  QString Text;         // message text, input prompt
  int Flags = 0;        // message-box flags
  QWidget *Dialog = nullptr;
  QString DialogClass;  // the window's class name (its objectName for forms)
  QString Directory;    // file and folder dialogs: start folder
  QString FileName;     // file dialogs: proposed name
  QString Filter;       // file dialogs: "Description|*.a;*.b|..." as the caller wrote it
  int FilterIndex = 1;  // file dialogs: 1-based filter index
  QString Value;        // input boxes: current value
  QString CheckCaption; // save dialogs: the caption of the extra check box (none when empty)
};

struct TModalReply {
  int Result = 2;       // modal result / button id (1 OK, 2 cancel, 6 yes, 7 no, ...)
  QStringList Files;    // file dialogs: chosen files; folder dialogs: the folder
  int FilterIndex = 1;
  QString Value;        // input boxes
  bool Checked = false; // save dialogs: the extra check box
};

// A test installs an answerer; returning nullopt lets the real dialog run.
using TModalAnswerer = std::function<std::optional<TModalReply>(const TModalRequest &)>;
void SetModalAnswerer(TModalAnswerer answerer);
bool HasModalAnswerer();

// Asks the answerer, when one is installed. Used by every routine below.
std::optional<TModalReply> AskModalAnswerer(const TModalRequest &request);

// Shows a dialog modally and returns its modal result.
int ExecModal(QDialog *dialog);

// File and folder questions; an empty result means cancelled. Filters are written
// "Description|*.a;*.b|..."; the filter index counts their pairs from 1.
QString AskOpenFileName(QWidget *parent, const QString &caption, const QString &dir,
                        const QString &filter, int *filterIndex = nullptr);
QStringList AskOpenFileNames(QWidget *parent, const QString &caption, const QString &dir,
                             const QString &filter, int *filterIndex = nullptr);
QString AskSaveFileName(QWidget *parent, const QString &caption, const QString &fileName,
                        const QString &filter, int *filterIndex = nullptr);
QString AskFolder(QWidget *parent, const QString &caption, const QString &dir);
// An input box; false when cancelled. `password` hides the typed text.
bool AskInput(QWidget *parent, const QString &caption, const QString &prompt, QString &value,
              bool password = false);
