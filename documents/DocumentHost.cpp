// What a document window asks of the main window it lives in.
#include "documents/DocumentHost.h"

#include "services/uSettingsIni.h"
#include "services/uSettingsTable.h"

namespace {

TDocumentHost *RegisteredHost = nullptr;

}  // namespace

TDocumentHost::~TDocumentHost() {
  if (RegisteredHost == this)
    RegisteredHost = nullptr;
}

TDocumentHost *DocumentHost() { return RegisteredHost; }

void SetDocumentHost(TDocumentHost *host) { RegisteredHost = host; }

QString TDocumentHost::NotesExportFolder() const { return QString(); }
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

std::function<bool(QString &colour)> CompletionColorDialog;
std::function<QString()> CompletionLinkDialog;
