// The main window as the frame of the web tools: the documents, dialogs and settings they ask for.
#include "app/uMain.h"

#include "documents/uChild.h"
#include "documents/uChildOpen.h"

TMainDocument *TformMain::CommandDocument() { return TakeActiveChild(*this); }

void TformMain::InsertIntoDocument(const QString &text, int cursorPos, bool wrap) { InsertText(text, cursorPos, wrap); }

bool TformMain::DocumentOpen(const QString &fileName) const { return FindChild(*this, fileName) != nullptr; }

void TformMain::ReloadOpenDocument(const QString &fileName) { HandleAlreadyOpenAnswer(*this, fileName, 10); }

void TformMain::InformAboutFile(const QString &key, const QString &defaultText, const QString &fileName) {
  Inform(*this, key, defaultText, fileName);
}

bool TformMain::AskUnknownFileType(const QString &fileName) { return AskUnknownType(*this, fileName); }

bool TformMain::AlertUnknownType() const { return FAlertUnknownType; }

QString TformMain::ExplorerFolder() const { return LastExplorerFolder(); }

QString TformMain::ImageDialogFilter() const { return FImageDialogFilter; }

QString TformMain::OpenDialogFilter() const { return FOpenDialogFilter; }

int TformMain::FileFilterIndex() const { return FFilterIndex; }

void TformMain::SetFileFilterIndex(int index) { FFilterIndex = index; }
