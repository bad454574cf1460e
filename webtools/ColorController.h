// The colour chooser and the project colour table: inserting, asking for and looking up colours.
#pragma once

#include <QObject>
#include <QString>

class TFrameHost;
struct TColorChooserHost;

// Opens the modeless chooser (OK inserts into the active document), asks
// through the modal one, and opens the project's colour table; the frame
// makes it at start-up and its commands, the colour page, the tag inspector
// and the completion run it.
class TColorController : public QObject {
  Q_OBJECT
public:
  // Connects the frame's commands (found by their object names).
  explicit TColorController(TFrameHost &host, QObject *parent = nullptr);

  // What the chooser asks of the program.
  TColorChooserHost ColorChooserHost();
  // The colour at the caret (a colour code, with `replaceCode`) or the selection gets the hex text.
  void InsertColorAtCaret(const QString &hex, bool replaceCode);
  // The modeless chooser, set to `color` when it is a colour (-1: the one it has).
  void OpenColorChooser(int color = -1);
  // The colour code the active view's caret stands on ("#" counts as part of it), -1 for none.
  int ColorAtCaret();
  // The chooser preset to the colour code at the caret (Farbe einfügen, Ctrl+click on a code).
  void InsertColor();
  // The modal colour dialog, set to `start` unless empty; on OK `hex` is its hex text.
  bool AskColorDialog(const QString &start, QString &hex);
  QWidget *ColorTableWindow();
  // The project's colour table window, only while a project is open.
  void DoOpenColorTable();
  int FLastChooserColor = 0;  // TColor, black at start

private:
  TFrameHost &FHost;
};
