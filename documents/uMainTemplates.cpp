// New untitled documents that start with the text of a template.
#include "app/uMain.h"
#include "documents/uChild.h"
#include "documents/uChildOpen.h"
#include "documents/uFilesMore.h"
#include "documents/uHighlighterExtensions.h"
#include "documents/uMainTemplates.h"
#include "services/hvCommandAction.h"
#include "services/uHelpFunctions.h"
#include "services/uMainLists.h"
#include "services/uPaths.h"
#include "webtools/uHtml.h"

#include "platform/ui/ModalRunner.h"

#include <QAction>
#include <QFileInfo>

TformChild *NewUntitledDocument(TformMain &main, int kind, const std::function<void(TformChild &)> &fill) {
  TformChild *child = main.NewUntitledChild();
  // The fill runs first, because it changes the text and so may mark the document as modified. The
  // highlighter and the cleared flags below then apply to the finished content.
  if (fill)
    fill(*child);
  SetDocumentHighlighter(main, *child, kind);
  // Both views and the document keep a flag of their own, and all three must be cleared for the
  // template text to count as unchanged. Save is disabled to match.
  child->srcEdit->SetModified(false);
  child->srcEditExtra->SetModified(false);
  child->SetModified(false);
  if (main.barToolSave)
    main.barToolSave->setEnabled(false);
  if (main.menuFileSave)
    main.menuFileSave->setEnabled(false);
  // The window was announced empty; the side pages now see its text.
  main.RefreshCodeBrowser(child);
  main.RefreshCheckPage(child);
  main.RefreshColorList(child);
  return child;
}

TformChild *TformMain::NewTemplateFile(const QString &templateName, int kind) {
  const QString path = UserDataPath(QStringLiteral("templates/") + templateName + QStringLiteral(".dat"));
  // Capturing path by reference is allowed because NewUntitledDocument calls the fill before it
  // returns and does not keep it. If the template file does not exist, the document simply starts
  // empty.
  return NewUntitledDocument(*this, kind, [&path](TformChild &child) {
    if (QFileInfo(path).isFile())
      child.srcEdit->LoadFromFile(path);
  });
}

THtmlSkeletonTarget TformMain::HtmlSkeletonTarget() {
  // The check and code-browser pages a new HTML document starts on.
  constexpr int htmlCheckTab = 1, htmlCodeBrowserTab = 0;
  THtmlSkeletonTarget target;
  // Both callbacks hold the main window's pointer, so the target must not be used after the window
  // is gone.
  target.InsertText = [this](const QString &text) { InsertText(text, 0, false); };
  target.NewDocument = [this](const QString &text, int fileType) {
    // The fill sets text, file type and tab pages before the side pages are refreshed, so they are
    // refreshed with the pages already chosen.
    NewUntitledDocument(*this, hkHtml, [this, &text, fileType](TformChild &child) {
      child.srcEdit->SetText(text);
      child.SetFileType(TDocumentFileType(fileType));
      SetDocumentTabIndexes(*this, child, htmlCheckTab, htmlCodeBrowserTab);
    });
  };
  return target;
}

void TformMain::NewHTMLFile() {
  // No document is created here; one comes into being only when the dialog calls the target's
  // NewDocument.
  TformHtml dialog(this, HtmlSkeletonTarget());
  dialog.NewDocument = true;
  dialog.Execute();
}

void TformMain::NewPHPFile() {
  // The two numbers are the check page and the code-browser page, in the order HtmlSkeletonTarget
  // names them.
  if (TformChild *child = NewTemplateFile(QStringLiteral("PHP"), hkHtml))
    SetDocumentTabIndexes(*this, *child, 2, 1);
}

void TformMain::NewCssFile() {
  if (TformChild *child = NewTemplateFile(QStringLiteral("CSS"), hkCss))
    SetDocumentTabIndexes(*this, *child, 3, 2);
}
void TformMain::NewJavascriptFile() { NewTemplateFile(QStringLiteral("Javascript"), hkJavascript); }
void TformMain::NewSmartyFile() { NewTemplateFile(QStringLiteral("Smarty"), hkSmarty); }
void TformMain::NewSQLFile() { NewTemplateFile(QStringLiteral("SQL"), hkSql); }
void TformMain::NewXMLFile() { NewTemplateFile(QStringLiteral("XML"), hkXml); }
void TformMain::NewIniFile() { NewTemplateFile(QStringLiteral("INI"), hkIni); }

void TformMain::ConnectTemplateCommands() {
  connect(menuFileNewPHP, &QAction::triggered, this, &TformMain::NewPHPFile);
  connect(menuFileNewCss, &QAction::triggered, this, &TformMain::NewCssFile);
  connect(menuFileNewJavascript, &QAction::triggered, this, &TformMain::NewJavascriptFile);
  connect(menuFileNewSmarty, &QAction::triggered, this, &TformMain::NewSmartyFile);
  connect(menuFileNewSql, &QAction::triggered, this, &TformMain::NewSQLFile);
  connect(menuFileNewXml, &QAction::triggered, this, &TformMain::NewXMLFile);
  connect(menuFileNewIni, &QAction::triggered, this, &TformMain::NewIniFile);
  connect(menuFileNewHtml, &QAction::triggered, this, &TformMain::NewHTMLFile);
  // "Weitere..." lists every template instead of making an empty document.
  disconnect(menuFileNewMore, &QAction::triggered, actionNewFile, &QAction::trigger);
  // The cast gives null for a plain QAction, which has nothing to clear.
  if (auto *item = dynamic_cast<TCommandAction *>(menuFileNewMore))
    item->SetRuns(nullptr);
  // An empty key sequence removes the shortcut from the item.
  menuFileNewMore->setShortcut(QKeySequence());
  connect(menuFileNewMore, &QAction::triggered, this, &TformMain::DoNewFileMore);
}

void TformMain::DoNewFileMore() {
  TformFilesMore dialog(this);
  const int answer = ExecModal(&dialog);
  const QString name = dialog.SelectedName();
  // Answer 1 starts a new document from the template, 6 opens the template itself for editing. Any
  // other answer, or no selected name, ends the command.
  if (name.isEmpty() || (answer != 1 && answer != 6))
    return;
  const QString path = TformFilesMore::TemplateFile(UserDataPath(QStringLiteral("templates")), name);
  // Only answer 1 is diverted to the skeleton dialog; with answer 6 the HTML template is opened
  // for editing like the others.
  if (answer == 1 && name == QLatin1String("HTML")) {
    // The HTML templates are filled by the skeleton dialog, not loaded as they stand.
    NewHTMLFile();
    return;
  }
  if (answer == 1) {
    NewUntitledChild()->srcEdit->LoadFromFile(path);
    return;
  }
  // Edit the template itself.
  if (!DocumentWindow(path)) {
    // The alert is switched off for this one call only and then gets its former value back, which
    // may have been false already.
    const bool alert = FAlertUnknownType;
    FAlertUnknownType = false;
    CreateMDIChild(path);
    FAlertUnknownType = alert;
    return;
  }
  // The template already has a window, so the user is asked what to do with it instead of a second
  // one being opened.
  HandleAlreadyOpenAnswer(*this, path, AskFileAlreadyOpen(path));
}
