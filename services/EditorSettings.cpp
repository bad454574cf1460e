// The editor settings every document view takes, as values: read from the settings once, handed on.
#include "services/EditorSettings.h"

#include "services/uSettingsTable.h"

// Gathers the editor options from the sections Font, Tabs and Other into one value object, field
// by field. The result holds no link to the ini, so later changes there show only after another
// Read. A field added to the struct needs a line here too, or it keeps its initial value and a
// comparison of two read results never sees it change.
TEditorSettings TEditorSettings::Read(const TMemIniFile &ini) {
  const QString other = QStringLiteral("Other");
  const QString tabs = QStringLiteral("Tabs");
  TEditorSettings values;
  values.FontName = ReadSettingText(ini, QStringLiteral("Font"), QStringLiteral("Name"));
  values.FontSize = ReadSettingInt(ini, QStringLiteral("Font"), QStringLiteral("Size"));
  values.SplitVertical = ReadSettingBool(ini, other, QStringLiteral("SplitVertical"));
  // The key is shorter than the field: ColumnSelection is stored as "Selection".
  values.ColumnSelection = ReadSettingBool(ini, other, QStringLiteral("Selection"));
  values.ActiveLine = ReadSettingBool(ini, other, QStringLiteral("ActiveLine"));
  values.ActiveLineColor = ReadSettingColor(ini, other, QStringLiteral("ActiveLineColor"));
  values.Gutter = ReadSettingBool(ini, other, QStringLiteral("Gutter"));
  values.WordWrap = ReadSettingBool(ini, other, QStringLiteral("WordWrap"));
  values.RightEdge = ReadSettingBool(ini, other, QStringLiteral("RightEdge"));
  values.RightEdgePos = ReadSettingInt(ini, other, QStringLiteral("RightEdgePos"));
  values.LineJump = ReadSettingInt(ini, other, QStringLiteral("LineJump"));
  values.Parameters = ReadSettingBool(ini, other, QStringLiteral("Parameters"));
  values.Completion = ReadSettingBool(ini, other, QStringLiteral("Completion"));
  // Use and Size are looked up in [Tabs]; the same names in [Other] would be different settings.
  values.UseTabs = ReadSettingBool(ini, tabs, QStringLiteral("Use"));
  values.TabSize = ReadSettingInt(ini, tabs, QStringLiteral("Size"));
  values.SpecialChars = ReadSettingBool(ini, other, QStringLiteral("SpecialChars"));
  values.ScrollBySelectAll = ReadSettingBool(ini, other, QStringLiteral("ScrollBySelectAll"));
  values.ScrollPastEol = ReadSettingBool(ini, other, QStringLiteral("ScrollPastEOL"));
  values.TrimTrailingSpaces = ReadSettingBool(ini, other, QStringLiteral("TrimTrailingSpaces"));
  values.GroupUndo = ReadSettingBool(ini, other, QStringLiteral("GroupUndo"));
  // FileFormat and FileType are stored under the bare keys "Format" and "Type", and their numbers
  // are handed on without being interpreted here.
  values.FileFormat = ReadSettingInt(ini, other, QStringLiteral("Format"));
  values.FileType = ReadSettingInt(ini, other, QStringLiteral("Type"));
  return values;
}
