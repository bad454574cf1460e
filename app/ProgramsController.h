// The user's own programs and websites, the outside CSS editor, addresses loaded as documents and the special file actions.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QAction;
class TTopStyleServer;
class TformMain;

// The Programme and Websites menus and their toolbar and popup items, filled from programs.dat
// and websites.dat, and the commands that run a program or the outside CSS editor on a document
// or a listed file. The main window makes one.
class TProgramsController : public QObject {
  Q_OBJECT
public:
  explicit TProgramsController(TformMain &main);
  ~TProgramsController() override;

  void ConnectProgramCommands();
  void DoCreateWebsitesList();
  void DoCreateProgramsList();
  // The outside CSS editor's items show only when it has a client.
  void InitTopStyleSupport();
  void DoOpenOwnWebsite(QAction *item);
  // Programme is shown when it has programs or the outside CSS editor; Scripts when it has scripts and a document is open.
  void menuExtrasPopup();
  void DoOpenWebsiteForum();
  void DoOpenDonation();
  // Program `index` of ExternalPrograms on the active document; nothing
  // when there is no such entry, a message when its program cannot start.
  void DoOpenOwnProgram(int index);
  // Program `index` on one file, which is its only argument.
  void DoExecuteOwnProgramOnFile(int index, const QString &fileName);
  void DoExecuteOwnProgramFromExplorer(int index);
  // On the file under the caret of the active document; nothing when there is none.
  void DoExecuteOwnProgramFromFile(int index);
  void DoExecuteOwnProgramFromProject(int index);
  // The address "$webname$" stands for: the document's path mapped by the local folders.
  QString DocumentWebName(const QString &fileName) const;
  void DoExecuteTopStyle();
  void DoExecuteTopStyleOnFile(const QString &fileName);
  void DoExecuteTopStyleFromExplorer();
  void DoExecuteTopStyleFromFile();
  void DoExecuteTopStyleFromProject();
  // Asks for an address (a local file or an http(s) page) and opens its
  // text as a new untitled document; nothing is made when loading fails.
  void OpenAddressAsDocument(const QString &defaultAddress);
  void DoOpenWebsite();
  // Save as, then the files the document references are copied beside the new file.
  void DoSaveInclusiveFiles();
  // "Ausführen oder Öffnen": the file under the caret with its associated program.
  void popupFileExecuteClick();
  // The outside CSS editor's client; none on this platform (tests give one).
  std::unique_ptr<TTopStyleServer> FTopStyleServer;

private:
  void StartOwnProgram(int index, const QStringList &arguments);
  QString PopupExplorerFile();
  QStringList ListedFileReferences() const;
  bool RunTopStyleOperation(const std::function<void(TTopStyleServer &)> &operation);

  TformMain &FMain;
};
