// The editor settings every document view takes, as values: read from the settings once, handed on.
#pragma once

#include "platform/ui/ColorCodec.h"

#include <QString>

class TMemIniFile;

// What the options' editor page sets for every document. The main window keeps the values in
// force and gives new ones to each open document when they differ (compared with ==).
struct TEditorSettings {
  QString FontName;
  int FontSize = 10;
  bool SplitVertical = false;      // the second view beside the first, not below it
  bool ColumnSelection = false;    // new views select columns
  bool ActiveLine = true;
  TColor ActiveLineColor = 0x00DFDFDF;
  bool Gutter = true;
  bool WordWrap = false;
  bool RightEdge = true;
  int RightEdgePos = 70;
  int LineJump = 2;
  bool Parameters = true;          // parameter hints
  bool Completion = true;          // the completion list
  bool UseTabs = true;             // the tab key inserts a tab, not spaces
  int TabSize = 4;
  bool SpecialChars = false;
  bool ScrollBySelectAll = false;
  bool ScrollPastEol = true;
  bool TrimTrailingSpaces = false;
  bool GroupUndo = true;
  int FileFormat = 0;              // line breaks of a new document, as stored (0..2)
  int FileType = 0;                // type of a new document, as stored (0..4)

  bool operator==(const TEditorSettings &) const = default;

  // The values `ini` holds, each key through the settings table (its default when missing).
  static TEditorSettings Read(const TMemIniFile &ini);
};
