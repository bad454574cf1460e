// The services of the neighbouring subsystems that the main window's start and shut-down call.
// Each becomes real when its subsystem is built; until then it does what a
// missing list or component does: nothing, and the start goes on.
#include "app/uMain.h"

void TformMain::DoCreatePluginsList() {}
void TformMain::StartScriptEngine() {}
void TformMain::LoadDatabaseAccounts() {}
void TformMain::LoadShortcuts() {}
void TformMain::SaveShortcuts(QString &) {}
void TformMain::LoadPrintMargins() {}
void TformMain::SavePrintMargins(QString &) {}
void TformMain::LoadOwnHighlighting() {}
void TformMain::ShowHelpTopic(const QString &) {}
void TformMain::DoOpenHelp() { ShowHelpTopic(QString()); }
void TformMain::DoUpdateCheck() {}
