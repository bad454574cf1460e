// The main window's side toward its features and its document windows: the answers that are
// the window's own state or work.
#include "app/MainHost.h"

#include "app/uMain.h"

// Only binds the reference, so the window must outlive this host; nothing is read from it here.
TMainHost::TMainHost(TformMain &main) : FMain(main) {}

QString TMainHost::GetString(const QString &key, const QString &defaultText) const {
  return FMain.GetString(key, defaultText);
}

void TMainHost::ActivateButtons(bool editorShown, bool fileCommandsOn) {
  FMain.ActivateButtons(editorShown, fileCommandsOn);
}

bool TMainHost::EditorCommandsEnabled() const { return FMain.FEditorCommandsEnabled; }

QString TMainHost::LastActivatedFile() const { return FMain.FLastActivatedFile; }

// Stored as given, with no check that the document is open; LastActivatedFile returns it
// unchanged.
void TMainHost::SetLastActivatedFile(const QString &fileName) { FMain.FLastActivatedFile = fileName; }

// Returns a copy: changing it leaves the window's settings as they were.
TEditorSettings TMainHost::EditorSettings() const { return FMain.FEditorSettings; }

// Writes just these two fields in place; copies handed out earlier by EditorSettings keep their
// old values.
void TMainHost::TakeCompletionSwitches(bool completion, bool parameters) {
  FMain.FEditorSettings.Completion = completion;
  FMain.FEditorSettings.Parameters = parameters;
}

TCompletionSettings TMainHost::CompletionSettings() const { return FMain.FCompletionSettings; }

bool TMainHost::TopStyleAvailable() const { return FMain.FTopStyleAvailable; }
