// New untitled documents that start with the text of a template.
#include "app/uMain.h"
#include "app/uMainLists.h"
#include "app/uPaths.h"
#include "documents/uChild.h"
#include "documents/uChildOpen.h"
#include "documents/uHighlighterExtensions.h"

#include <QFileInfo>

TformChild *TformMain::NewTemplateFile(const QString &templateName, int kind) {
  ++FUntitledCount;
  const QString name = GetString(QStringLiteral("TitleUnnamed"), QStringLiteral("Unbenannt")) + QStringLiteral(" [") +
                       QString::number(FUntitledCount) + QLatin1Char(']');
  if (!CreateMDIChild(name))
    return nullptr;
  TformChild *child = FindChild(*this, name);
  if (!child)
    return nullptr;
  const QString path = UserDataPath(QStringLiteral("templates/") + templateName + QStringLiteral(".dat"));
  if (QFileInfo(path).isFile())
    child->srcEdit->LoadFromFile(path);
  SetDocumentHighlighter(*this, *child, kind);
  child->srcEdit->SetModified(false);
  child->srcEditExtra->SetModified(false);
  child->SetModified(false);
  return child;
}

void TformMain::NewPHPFile() { NewTemplateFile(QStringLiteral("PHP"), hkHtml); }
void TformMain::NewCssFile() { NewTemplateFile(QStringLiteral("CSS"), hkCss); }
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
}
