// The user's own programs and websites, the outside CSS editor, addresses loaded as documents and the special file actions.
#include "app/ProgramsController.h"

#include "app/uMain.h"
#include "app/OpenedFilesBar.h"
#include "app/uWebPage.h"
#include "codeassist/LookupController.h"

#include "editor/DocumentEncoding.h"
#include "documents/InsertController.h"
#include "documents/uChild.h"
#include "app/uMainChildren.h"
#include "documents/uHighlighterExtensions.h"
#include "editor/SrcEdit.h"
#include "platform/net/HttpRequest.h"
#include "platform/shell/ShellOpen.h"
#include "platform/text/ProgramFiles.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "services/uExternalPrograms.h"
#include "services/hvMultiLanguage.h"
#include "services/FileHelpers.h"
#include "services/TextHelpers.h"
#include "services/uPaths.h"
#include "services/uReferencedFiles.h"
#include "services/uSettingsIni.h"
#include "services/uSettingsTable.h"
#include "services/uTopStyle.h"
#include "services/uWebAddress.h"
#include "webtools/ChecksController.h"
#include "workspace/ShellCtrls.h"

#include <QAction>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>
#include <QTreeWidget>

namespace {

// How long a page may take before loading it as a document gives up.
constexpr int kAddressTimeoutMs = 30000;

// Removes the items a list rebuild owns: everything after the first `keep`.
void RemoveItemsAfter(QWidget *owner, int keep) {
  // actions() hands out a copy of the list, which stays as it was while the deleted actions drop
  // out of the widget itself. Stepping through the live list by index would skip items. With keep
  // 2 and five items, indexes 2, 3 and 4 go; with no more items than keep, nothing is deleted.
  const QList<QAction *> items = owner->actions();
  for (int i = keep; i < items.size(); ++i)
    delete items[i];
}

// The page at `url` by an HTTP GET; false for anything but a 2xx reply.
// Redirects are followed only where they keep the scheme as safe.
bool FetchAddress(const QUrl &url, QByteArray &body) {
  // The reply arrives through a callback, and the local event loop turns that into a plain return
  // value. The callback writes to ok and body by reference, so this function has to stay in exec()
  // until the callback has run.
  THttpRequest request;
  request.Url = url;
  request.TimeoutMs = kAddressTimeoutMs;
  QEventLoop loop;
  bool ok = false;
  StartHttpRequest(request, &loop, [&](const THttpReply &reply) {
    ok = reply.Ok;
    body = reply.Body;
    loop.quit();
  });
  // Mouse and keyboard events wait until the loop has ended, so the user cannot close a document
  // or start a second command while the page loads. Painting, timers and network events still run.
  loop.exec(QEventLoop::ExcludeUserInputEvents);
  return ok;
}

// "Datei unter anderem Namen öffnen": save as B, then A opens again in its
// old place and B moves to the new one, and B is the document shown.
void DoOpenAnotherName(TformMain &main) {
  TformChild *child = ActiveChild(main);
  if (!child || child->Untitled() || !QFileInfo(child->FileName()).isFile())
    return;
  // SaveDocumentAs() gives the child its new name, so the old path is copied before the call. When
  // both names turn out to be the same file, there is no second document to open and the command
  // ends.
  const QString oldFile = child->FileName();
  if (!main.SaveDocumentAs(child) || SameFileName(child->FileName(), oldFile))
    return;
  const QString newFile = child->FileName();
  // The save dialog may have deleted the original.
  if (!QFileInfo(oldFile).isFile() || !main.CreateMDIChild(oldFile))
    return;
  // Example: B took A's place at b = 1 and the reopened A stands last at a = 4, as X B Y Z A.
  // Moving 4 to 1 gives X A B Y Z and pushes B to b + 1 = 2; moving 2 to 4 gives X A Y Z B. The
  // second move counts on that shift, so the two cannot be swapped.
  const int a = main.OpenedFiles().OpenedFileIndex(oldFile), b = main.OpenedFiles().OpenedFileIndex(newFile);
  if (a > b && b >= 0) {
    main.OpenedFiles().MoveOpenedFile(a, b);
    main.OpenedFiles().MoveOpenedFile(b + 1, a);
  }
  if (QMdiSubWindow *window = main.DocumentWindow(newFile))
    main.ActivateDocumentWindow(window);
}

}  // namespace

// The main window is also the QObject parent and deletes the controller, so the reference stays
// valid for as long as commands can arrive.
TProgramsController::TProgramsController(TformMain &main) : QObject(&main), FMain(main) {}

// Defined here because the header only declares TTopStyleServer: the unique_ptr can delete its
// object only where the full type is known.
TProgramsController::~TProgramsController() = default;

// Menu and toolbar items of the programs and websites, the outside CSS
// editor's commands and the special file actions.
void TProgramsController::ConnectProgramCommands() {
  // The tag is read when the action fires, not when it is connected, so a program bound later
  // works without connecting again. Tag 1 starts index 0; tag 0 gives -1, which DoOpenOwnProgram()
  // ignores.
  for (QAction *action : {FMain.actionProgram0, FMain.actionProgram1, FMain.actionProgram2, FMain.actionProgram3, FMain.actionProgram4,
                           FMain.actionProgram5, FMain.actionProgram6, FMain.actionProgram7, FMain.actionProgram8, FMain.actionProgram9})
    // The shortcut editor binds a program by storing its index plus 1.
    connect(action, &QAction::triggered, this, [this, action] { DoOpenOwnProgram(FMain.ActionTag(action) - 1); });
  connect(FMain.menuHelpWebsitesCommunity, &QAction::triggered, this, &TProgramsController::DoOpenWebsiteForum);
  connect(FMain.menuHelpDonation, &QAction::triggered, this, &TProgramsController::DoOpenDonation);
  connect(FMain.actionOpenWebsite, &QAction::triggered, this, &TProgramsController::DoOpenWebsite);
  connect(FMain.actionSaveInclusiveFiles, &QAction::triggered, this, &TProgramsController::DoSaveInclusiveFiles);
  connect(FMain.actionOpenAnotherName, &QAction::triggered, this, [this] { DoOpenAnotherName(FMain); });
  // These items and the button of the checks work on the active document. The popup items below
  // take a file from the place they were opened on, so they have handlers of their own.
  for (QAction *item : {FMain.barProgramsTopStyle, FMain.menuExtrasProgramsTopStyle})
    connect(item, &QAction::triggered, this, &TProgramsController::DoExecuteTopStyle);
  connect(&FMain.Checks(), &TChecksController::TopStyleClicked, this, &TProgramsController::DoExecuteTopStyle);
  connect(FMain.Explorer().popupExplorerProgramsTopStyle, &QAction::triggered, this, &TProgramsController::DoExecuteTopStyleFromExplorer);
  connect(FMain.popupFileOpenProgramsTopStyle, &QAction::triggered, this, &TProgramsController::DoExecuteTopStyleFromFile);
  connect(FMain.popupFileExecute, &QAction::triggered, this, &TProgramsController::popupFileExecuteClick);
  connect(FMain.Projects().popupProjectOpenProgramsTopStyle, &QAction::triggered, this, &TProgramsController::DoExecuteTopStyleFromProject);
  connect(FMain.menuExtras, &QMenu::aboutToShow, this, &TProgramsController::menuExtrasPopup);
}

void TProgramsController::menuExtrasPopup() {
  // menuAction() is the entry in the parent menu; showing or hiding the QMenu itself would open or
  // close its popup. Both entries are worked out anew at each opening, so changes to the lists or
  // the active document need no extra update.
  FMain.menuExtrasPrograms->menuAction()->setVisible(!ExternalPrograms.isEmpty() || FMain.menuExtrasProgramsTopStyle->isVisible());
  FMain.menuExtrasScripts->menuAction()->setVisible(!FMain.menuExtrasScripts->actions().isEmpty() &&
                                                    FMain.Host().ActiveDocument());
}

void TProgramsController::DoCreateWebsitesList() {
  // The first three items are permanent. The separator and the edit item at the end belong to the
  // rebuilt part too, so a second call replaces them instead of adding another pair.
  RemoveItemsAfter(FMain.menuHelpWebsites, 3);
  QStringList lines;
  ReadProgramLines(UserDataPath(QStringLiteral("data/websites.dat")), lines);
  for (const QString &line : lines) {
    if (line.trimmed().isEmpty())
      continue;
    // The item is both the sender and the captured pointer of its connection. Deleting it at the
    // next rebuild ends the connection as well, so the lambda cannot run with a dead item.
    QAction *item = FMain.menuHelpWebsites->addAction(FMain.imageList.Icon(MainImage::Website), WebsiteCaption(line));
    item->setStatusTip(FMain.GetString(QStringLiteral("WebsiteOpen"), QStringLiteral("Website '%s' öffnen"))
                           .replace(QStringLiteral("%s"), EscapeAmpersands(item->text(), true)));
    // The line itself is what opens; the caption only shows it.
    item->setData(line);
    connect(item, &QAction::triggered, this, [this, item] { DoOpenOwnWebsite(item); });
  }
  // Added even when the file gave no websites, so that the user can still reach the options page
  // to enter the first one.
  FMain.menuHelpWebsites->addSeparator();
  QAction *edit = FMain.menuHelpWebsites->addAction(FMain.imageList.Icon(MainImage::WebsitesEdit),
                                              FMain.GetString(QStringLiteral("WebsiteEdit"), QStringLiteral("Websites verwalten")));
  edit->setObjectName(QStringLiteral("menuHelpWebsitesEdit"));
  connect(edit, &QAction::triggered, this, [this] { FMain.DoOpenOptionsWebsites(); });
}

void TProgramsController::DoOpenOwnWebsite(QAction *item) { OpenWebPage(FMain, WebsiteAddress(item->data().toString())); }

void TProgramsController::DoOpenWebsiteForum() {
  // The address is read at each click, so a changed setting counts at once. An empty setting makes
  // an empty QUrl, and OpenWebPage() then shows its message without trying to open anything.
  OpenWebPage(FMain, QUrl(ReadSettingText(*SettingsIni, QStringLiteral("Web"), QStringLiteral("CommunityUrl"))));
}

void TProgramsController::DoOpenDonation() {
  OpenWebPage(FMain, QUrl(ReadSettingText(*SettingsIni, QStringLiteral("Web"), QStringLiteral("DonationUrl"))));
}

bool OpenWebPage(TformMain &main, const QUrl &url) {
  // The tests run from left to right, so ShellOpen() is reached only with a valid, filled address.
  // A bad address and a failed start end in the same message and both return false.
  if (url.isValid() && !url.isEmpty() && ShellOpen(url))
    return true;
  ShowMessageBox(&main,
                 main.GetString(QStringLiteral("WebPageOpenError"),
                                QStringLiteral("Die Webseite '%s' konnte nicht geöffnet werden, da kein Browser "
                                               "gestartet werden konnte."))
                     .replace(QStringLiteral("%s"), url.toDisplayString()),
                 main.GetString(QStringLiteral("TitleWarning"), QStringLiteral("Warnung")), MB_OK | MB_ICONWARNING);
  return false;
}

void TProgramsController::DoCreateProgramsList() {
  // Each place keeps its outside-CSS-editor item and the separator after it.
  RemoveItemsAfter(FMain.barPrograms, 1);
  for (QMenu *menu : {FMain.menuExtrasPrograms, FMain.Explorer().popupExplorerPrograms, FMain.popupFileOpenPrograms, FMain.Projects().popupProjectOpenPrograms})
    RemoveItemsAfter(menu, 2);
  // Each item remembers its position in ExternalPrograms, not the entry itself. The list has to be
  // built again after entries are added, removed or reordered, or an item would start whatever now
  // stands at its old index.
  for (int i = 0; i < ExternalPrograms.size(); ++i) {
    const TExternalProgram entry = ParseExternalProgram(ExternalPrograms[i]);
    const QString &name = entry.Name;
    // A Linux program file carries no icon inside: its file type's icon stands for it.
    const QIcon icon = QFileInfo(entry.Program).isFile() ? FileIcon(entry.Program) : FMain.imageList.Icon(MainImage::Generic);
    // A menu takes a single ampersand as the mark of a shortcut letter, so the caption needs it
    // escaped. The hint is shown as plain text and uses the name unchanged.
    const QString caption = EscapeAmpersands(name, false);
    const QString hint =
        FMain.GetString(QStringLiteral("ProgramOpen"), QStringLiteral("Programm '%s' öffnen")).replace(QStringLiteral("%s"), name);
    // Makes one action per place, because the same program runs on a different file depending on
    // where it is chosen. The place is the action's parent, and RemoveItemsAfter() deletes it
    // there. The connection copies run and i: both are gone when the user clicks, while add itself
    // is used only within this turn of the loop.
    const auto add = [&](QWidget *place, const std::function<void(int)> &run) {
      QAction *item = new QAction(icon, caption, place);
      item->setStatusTip(hint);
      item->setToolTip(hint);
      item->setData(i);
      connect(item, &QAction::triggered, this, [run, i] { run(i); });
      place->addAction(item);
      return item;
    };
    add(FMain.menuExtrasPrograms, [this](int index) { DoOpenOwnProgram(index); });
    QAction *button = add(FMain.barPrograms, [this](int index) { DoOpenOwnProgram(index); });
    if (FMain.FStyle.MenuStyle > 0)
      FMain.Host().FitRibbonItem(FMain.barPrograms, button);
    // The three popups pass one file as the sole argument; the menu and the toolbar above use the
    // entry's configured parameters with the active document.
    add(FMain.Explorer().popupExplorerPrograms, [this](int index) { DoExecuteOwnProgramFromExplorer(index); });
    add(FMain.Projects().popupProjectOpenPrograms, [this](int index) { DoExecuteOwnProgramFromProject(index); });
    add(FMain.popupFileOpenPrograms, [this](int index) { DoExecuteOwnProgramFromFile(index); });
  }
}

QString TProgramsController::DocumentWebName(const QString &fileName) const {
  // Outside every mapped folder the path itself stands for the document.
  const QString address = MapFileToWebAddress(fileName, LocalFolderList);
  return address.isEmpty() ? fileName : address;
}

void TProgramsController::DoOpenOwnProgram(int index) {
  // The index may come from a shortcut's tag or from an item made earlier, so it is checked
  // against the list as it is now.
  if (index < 0 || index >= ExternalPrograms.size())
    return;
  // A program file that is not there is reported by the start, as any other failure to start.
  const TExternalProgram entry = ParseExternalProgram(ExternalPrograms[index]);
  // Stays empty for no document, an untitled one or one whose file is gone from the disk. The
  // program still starts then, with empty texts for the file and its web address.
  QString fileName;
  if (TformChild *child = ActiveChild(FMain); child && !child->Untitled() && QFileInfo(child->FileName()).isFile())
    fileName = child->FileName();
  StartOwnProgram(index, ExternalProgramArguments(entry.Parameters, fileName,
                                                  fileName.isEmpty() ? QString() : DocumentWebName(fileName)));
}

void TProgramsController::StartOwnProgram(int index, const QStringList &arguments) {
  // value() yields an empty string for an index outside the list instead of failing; both callers
  // have checked the range before. The arguments come ready made, so the entry's own parameters
  // are not looked at here.
  const TExternalProgram entry = ParseExternalProgram(ExternalPrograms.value(index));
  QString error;
  if (StartExternalProgram(entry.Program, arguments, entry.Folder, &error))
    return;
  ShowMessageBox(&FMain,
                 FMain.GetString(QStringLiteral("ProgramStartError"),
                           QStringLiteral("Das Programm '%s' konnte nicht gestartet werden."))
                         .replace(QStringLiteral("%s"), entry.Program) +
                     QStringLiteral("\r\n\r\n") + error,
                 FMain.GetString(QStringLiteral("TitleWarning"), QStringLiteral("Warnung")), MB_OK | MB_ICONWARNING);
}

void TProgramsController::DoExecuteOwnProgramOnFile(int index, const QString &fileName) {
  // An empty name means that nothing was selected, so the callers can pass on what they found
  // without testing it.
  if (index < 0 || index >= ExternalPrograms.size() || fileName.isEmpty())
    return;
  // Only the path: the configured parameters are for the active document.
  StartOwnProgram(index, {fileName});
}

QString TProgramsController::PopupExplorerFile() {
  QStringList names;
  FMain.Explorer().CollectSelectedShellFiles(FMain.Explorer().FPopupExplorerList, names);
  // Of several selected files the first one counts. value() gives an empty string when none is
  // selected, which both users of this method treat as nothing to do.
  return names.value(0);
}

void TProgramsController::DoExecuteOwnProgramFromExplorer(int index) { DoExecuteOwnProgramOnFile(index, PopupExplorerFile()); }

void TProgramsController::DoExecuteOwnProgramFromFile(int index) {
  QString fileName;
  if (FMain.Lookups().GetFileNameAtCaret(fileName))
    DoExecuteOwnProgramOnFile(index, fileName);
}

void TProgramsController::DoExecuteOwnProgramFromProject(int index) { DoExecuteOwnProgramOnFile(index, FMain.Projects().SelectedProjectFile()); }

void TProgramsController::popupFileExecuteClick() {
  // The path goes through fromLocalFile() because a plain path read as an address would lose its
  // meaning: a # or ? in a file name would start a fragment or a query.
  QString fileName;
  if (FMain.Lookups().GetFileNameAtCaret(fileName))
    ShellOpen(QUrl::fromLocalFile(fileName));
}

// Looks at FTopStyleServer once, so the client has to be set before this call. menuExtrasPopup()
// later relies on the visibility set here to decide whether the programs entry is worth showing.
void TProgramsController::InitTopStyleSupport() {
  // Available only with a client; this platform has none, so the items stay hidden.
  FMain.FTopStyleAvailable = FTopStyleServer != nullptr;
  for (QAction *item : {FMain.barProgramsTopStyle, FMain.menuExtrasProgramsTopStyle, FMain.Explorer().popupExplorerProgramsTopStyle,
                        FMain.popupFileOpenProgramsTopStyle, FMain.Projects().popupProjectOpenProgramsTopStyle})
    item->setVisible(FMain.FTopStyleAvailable);
  FMain.Checks().ShowTopStyleButton(FMain.FTopStyleAvailable);
}

bool TProgramsController::RunTopStyleOperation(const std::function<void(TTopStyleServer &)> &operation) {
  // The pointer may be null, as there need not be a client. The commands go through here so that
  // they share one way of running the operation and one error message.
  return RunTopStyle(FTopStyleServer.get(), &FMain, operation, [this] {
    ShowMessageBox(&FMain,
                   ExpandLineBreaks(FMain.GetString(
                       QStringLiteral("TopStyleError"),
                       QStringLiteral("Der markierte Text oder die Datei konnte nicht mit TopStyle geöffnet "
                                      "werden.$line_break$Evtl. ist ein Problem beim Erstellen des Controls "
                                      "aufgetreten, mögliche Ursachen dafür können eine fehlerhafte "
                                      "TopStyle-Installation, die Windows-Version oder die vorhandenen "
                                      "Benutzerrechte sein!"))),
                   FMain.GetString(QStringLiteral("TitleWarning"), QStringLiteral("Warnung")), MB_OK | MB_ICONWARNING);
  });
}

void TProgramsController::DoExecuteTopStyle() {
  RunTopStyleOperation([this](TTopStyleServer &server) {
    const QString caller = QStringLiteral("Halvetra - Morvanti");
    TformChild *child = ActiveChild(FMain);
    TCustomSrcEdit *view = child ? child->GetActiveEditor() : nullptr;
    // With no editor the outside program starts on an empty text, and what comes back is dropped
    // because there is no document to take it.
    if (!view) {
      QString text;
      server.EditText(text, false, caller, &FMain);
      return;
    }
    // Decides both what is sent and what is replaced later. EditText() changes text in place; when
    // it returns false, the editor is left untouched.
    const bool selection = view->SelAvail();
    QString text = selection ? view->SelText() : view->Text();
    if (!server.EditText(text, selection, caller, &FMain))
      return;
    // Without a selection the whole text was sent, so the whole text has to be selected for the
    // result to replace it rather than be inserted at the caret.
    if (!selection)
      view->SelectAll();
    // The selection setter makes the change one undo step.
    view->SetSelText(text);
  });
}

void TProgramsController::DoExecuteTopStyleOnFile(const QString &fileName) {
  if (fileName.isEmpty())
    return;
  // The lambda holds the file name by reference, so the operation must run before this method
  // returns.
  RunTopStyleOperation([&fileName](TTopStyleServer &server) { server.OpenFile(fileName); });
}

void TProgramsController::DoExecuteTopStyleFromExplorer() { DoExecuteTopStyleOnFile(PopupExplorerFile()); }

void TProgramsController::DoExecuteTopStyleFromFile() {
  QString fileName;
  if (FMain.Lookups().GetFileNameAtCaret(fileName))
    DoExecuteTopStyleOnFile(fileName);
}

void TProgramsController::DoExecuteTopStyleFromProject() { DoExecuteTopStyleOnFile(FMain.Projects().SelectedProjectFile()); }

void TProgramsController::DoOpenWebsite() { OpenAddressAsDocument(QStringLiteral("http://")); }

void TProgramsController::OpenAddressAsDocument(const QString &defaultAddress) {
  // AskInput() shows this text and overwrites it with the answer. A cancelled or blank answer ends
  // the command before anything is loaded.
  QString address = defaultAddress;
  if (!AskInput(&FMain, FMain.GetString(QStringLiteral("WebsiteOpenTitle"), QStringLiteral("Webseite:")),
                FMain.GetString(QStringLiteral("WebsiteOpenAddress"), QStringLiteral("Adresse:")), address))
    return;
  address = address.trimmed();
  if (address.isEmpty())
    return;
  QByteArray bytes;
  // An existing local file wins over reading the same text as an address, so a path needs no file
  // scheme.
  if (QFileInfo(address).isFile()) {
    QFile file(address);
    if (!file.open(QIODevice::ReadOnly))
      return;
    bytes = file.readAll();
  } else {
    // Only http and https with a host go on to the request. The host test drops an address that
    // has a scheme but names no server.
    const QUrl url = WebsiteAddress(address);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
      return;
    if (!FetchAddress(url, bytes))
      return;
  }
  // Decoded as a document file would be; the document is made only once the text is there.
  FMain.Insert().NewUntitledDocument(hkNone, [&bytes](TformChild &child) {
    QByteArray oddTail;
    // The order matters: loading fills the lines and finds the file type, and only then can the
    // lines tell the file format that the child is to take over.
    const TDocumentFileType type = LoadDocumentBytes(*child.srcEditExtra->Lines(), bytes, oddTail);
    child.SetFileType(type);
    child.SetFileFormat(child.srcEditExtra->Lines()->FileFormat());
  });
}

QStringList TProgramsController::ListedFileReferences() const {
  // The list belongs to a page that is made when first needed, so it is read only once that page
  // exists. Column 0 holds the reference, and an empty result simply leaves nothing to copy.
  QStringList references;
  if (!FMain.Checks().PageMade())
    return references;
  for (int i = 0; i < FMain.Checks().listViewFiles->topLevelItemCount(); ++i)
    references << FMain.Checks().listViewFiles->topLevelItem(i)->text(0);
  return references;
}

void TProgramsController::DoSaveInclusiveFiles() {
  TformChild *child = ActiveChild(FMain);
  if (!child || child->Untitled() || !QFileInfo(child->FileName()).isFile())
    return;
  // Kept before saving, because the child carries the new name afterwards. The copying needs both
  // paths: the old one to find the files and the new one to place them.
  const QString oldFile = child->FileName();
  if (!FMain.SaveDocumentAs(child) || SameFileName(child->FileName(), oldFile))
    return;
  // ListedFileReferences() reads the list this check fills, so the check has to come first;
  // otherwise the list could belong to another document.
  FMain.Checks().RunFilesCheck(nullptr);
  // The callback is asked about a target that exists already, and any answer but yes counts as a
  // refusal to overwrite it.
  const TReferencedFilesCopy copy =
      CopyReferencedFiles(ListedFileReferences(), oldFile, child->FileName(), [this](const QString &target) {
        return ShowMessageBox(&FMain,
                              FMain.GetString(QStringLiteral("SaveInclusiveOverwrite"),
                                        QStringLiteral("Die Datei '%s' existiert bereits. Überschreiben?"))
                                  .replace(QStringLiteral("%s"), target),
                              FMain.GetString(QStringLiteral("TitleConfirmation"), QStringLiteral("Bestätigung")),
                              MB_YESNO | MB_ICONQUESTION) == mrYes;
      });
  // Collects both kinds of trouble for a single message. The blank line goes in between only when
  // skipped files were reported too, so a report of failed files alone does not begin with empty
  // lines.
  QString report;
  if (!copy.Skipped.isEmpty())
    report = ExpandLineBreaks(FMain.GetString(QStringLiteral("SaveInclusiveSkipped"),
                                        QStringLiteral("Diese Dateien liegen außerhalb des Ordners der Datei und "
                                                       "wurden nicht kopiert:$line_break$%s")))
                 .replace(QStringLiteral("%s"), copy.Skipped.join(QStringLiteral("\r\n")));
  if (!copy.Failed.isEmpty())
    report += (report.isEmpty() ? QString() : QStringLiteral("\r\n\r\n")) +
              ExpandLineBreaks(FMain.GetString(QStringLiteral("SaveInclusiveFailed"),
                                         QStringLiteral("Diese Dateien konnten nicht geschrieben werden:$line_break$%s")))
                  .replace(QStringLiteral("%s"), copy.Failed.join(QStringLiteral("\r\n")));
  if (!report.isEmpty())
    ShowMessageBox(&FMain, report, FMain.GetString(QStringLiteral("TitleWarning"), QStringLiteral("Warnung")),
                   MB_OK | MB_ICONWARNING);
  // The first check ran before the copying, so the list is filled again to show the state with the
  // copied files in place.
  FMain.Checks().RunFilesCheck(nullptr);
}
