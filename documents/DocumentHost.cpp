// What a document window asks of the main window it lives in.
#include "documents/DocumentHost.h"

#include "documents/uChild.h"

#include "services/uSettingsIni.h"
#include "services/uSettingsTable.h"

#include <QDir>

namespace {

// Keeps one program-wide pointer to the main window's side and supplies the answers a document
// window gets where an implementation leaves a virtual method as it is. Questions about settings
// go to the registered host first and otherwise read the stored settings, so a caller gets usable
// values with or without a host. The pointer is not owned: SetDocumentHost replaces it without
// deleting the former host, and a host's destructor clears it. The two completion dialogs are
// function objects that start empty, so a caller has to test them before calling.
TDocumentHost *RegisteredHost = nullptr;

}  // namespace

TDocumentHost::~TDocumentHost() {
  // The comparison matters when another host has been registered meanwhile: destroying the older
  // one must leave the newer registration in place.
  if (RegisteredHost == this)
    RegisteredHost = nullptr;
}

TDocumentHost *DocumentHost() { return RegisteredHost; }

void SetDocumentHost(TDocumentHost *host) { RegisteredHost = host; }

TformChild *TDocumentHost::ActiveDocumentWindow() const { return nullptr; }

TformChild *TakeActiveDocumentWindow(const TDocumentHost &host) {
  TformChild *child = host.ActiveDocumentWindow();
  // Without an active document CurrentChild stays as it was and may still name an earlier
  // document, so callers have to go by the returned pointer.
  if (child)
    CurrentChild = child;
  return child;
}

QString TDocumentHost::NotesExportFolder() const { return QString(); }
QString TDocumentHost::ExportFolder() const { return QDir::homePath(); }
QStringList TDocumentHost::SaveDialogFolders() const { return {}; }
bool TDocumentHost::PrintList(const QStringList &, const QString &) { return false; }
void TDocumentHost::ShowTemplateHint(const QString &) {}
void TDocumentHost::AttachAutoComplete(TCustomSrcEdit *) {}
bool TDocumentHost::InspectorShown() const { return false; }

bool TDocumentHost::SelectionDirect() const { return StoredSelectionDirect(); }

bool StoredSelectionDirect() {
  return ReadSettingBool(CurrentSettings(), QStringLiteral("Other"), QStringLiteral("SelectionDirect"));
}
void TDocumentHost::UpdateTagInspector(TformChild &) {}
bool TDocumentHost::IsActiveDocument(const TformChild &) const { return true; }
std::vector<TRulerSourceItem> TDocumentHost::RulerSourceItems(const TformChild &, int) const { return {}; }
QMenu *TDocumentHost::RulerPopupMenu() const { return nullptr; }
bool TDocumentHost::FileReferenceAt(const TBufferCoord &) { return false; }
bool TDocumentHost::PhpIdentifierAt(const TBufferCoord &) { return false; }
QList<TGutterMessage> TDocumentHost::GutterMessages(int, const QString &, int) const { return {}; }
void TDocumentHost::InsertPanelItem(QObject *) {}
QStringList TDocumentHost::PanelFiles(QObject *) { return {}; }
QString TDocumentHost::DroppedFileReference(const QString &, const QString &, int) const { return QString(); }
bool TDocumentHost::IsPictureFile(const QString &) const { return false; }
void TDocumentHost::ShowPicture(const QString &) {}
void TDocumentHost::OpenProject(const QString &) {}
bool TDocumentHost::AskUnknownType(const QString &) { return true; }

TEditorSettings TDocumentHost::EditorSettings() const { return TEditorSettings::Read(CurrentSettings()); }

void TDocumentHost::TakeCompletionSwitches(bool, bool) {}

TEditorSettings CurrentEditorSettings() {
  // The virtual call lets a host answer with settings it holds in memory, which can differ from
  // the stored ones.
  if (const TDocumentHost *host = DocumentHost())
    return host->EditorSettings();
  return TEditorSettings::Read(CurrentSettings());
}

TCompletionSettings TDocumentHost::CompletionSettings() const { return TCompletionSettings::Read(CurrentSettings()); }

TCompletionSettings CurrentCompletionSettings() {
  if (const TDocumentHost *host = DocumentHost())
    return host->CompletionSettings();
  return TCompletionSettings::Read(CurrentSettings());
}

std::function<bool(QString &colour)> CompletionColorDialog;
std::function<QString()> CompletionLinkDialog;
