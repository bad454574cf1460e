// The browser-preview options of the settings' section [Browser], as values.
#pragma once

// Which preview engines the File menu and the toolbar offer, and what happens to an unsaved
// document before its preview. The main window keeps the values in force.
struct TPreviewSettings {
  bool IE = true;        // the built-in engine's preview (key IE)
  bool MOZ = false;      // the Gecko runtime's preview (key MOZ)
  int SavePreview = 0;   // as stored: 0 saves nothing first, 1 the document, 2 every document

  bool operator==(const TPreviewSettings &) const = default;
};
