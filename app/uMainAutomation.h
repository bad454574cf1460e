// The main window as user scripts and plug-ins drive it.
#pragma once

#include "tools/ScriptAutomation.h"

class TformMain;

// Answers the script objects and the plug-in site from the main window's state.
class TMainScriptAutomation final : public TScriptAutomation {
public:
  explicit TMainScriptAutomation(TformMain &main) : FMain(main) {}

  QWidget *AutomationWindow() override;
  QString GetString(const QString &key, const QString &defaultText) const override;
  QString Language() const override;
  TformChild *ActiveChild() const override;
  TformChild *TakeActiveChild() override;
  int DocumentCount() const override;
  void OpenDocument(const QString &fileName) override;
  bool CreateUntitledDocument() override;
  QStringList ModifiedOpenFiles() const override;
  QStringList RecentFiles() const override;
  QString ExplorerFolder() const override;
  QStringList HighlighterNames() const override;
  QString CurrentHighlighterName() const override;
  bool AskColor(QString &hex) override;
  QString OpenDialogFilter() const override;
  int OpenDialogFilterIndex() const override;
  void OpenHelp(const QString &address) override;
  void SaveDocument(const QString &fileName) override;
  void BrowserPreview(int browser) override;
  bool SelTextCommand(int number) override;
  void PrintDocument() override;
  void PrintCodeBrowser() override;
  void FtpUpload() override;
  void SearchNext() override;
  void SearchPrevious() override;
  void Search(const QString &text, int where) override;
  bool SearchOption(TScriptSearchOption option) const override;
  void SetSearchOption(TScriptSearchOption option, bool value) override;
  bool SearchInSelection() const override;
  void SetSearchInSelection() override;

private:
  // The main window's field behind a search switch.
  bool &SearchField(TScriptSearchOption option) const;

  TformMain &FMain;
};
