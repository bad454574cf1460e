// Looking names up in the PHP manual, SelfPHP and SelfHTML through the help sites window.
#include "app/uMain.h"

#include "codeassist/uCodeLinks.h"
#include "documents/uChild.h"
#include "documents/uChildOpen.h"
#include "services/uMainLists.h"
#include "webtools/TagInspectorController.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

namespace {

// Gives an empty string when no document is active, so callers need not test the editor
// themselves.
QString WordAtCaret(const TformMain &main) {
  TformChild *child = ActiveChild(main);
  return child ? child->GetActiveEditor()->WordAtCursor() : QString();
}

} // namespace

// All lookups of names end here. An empty address opens nothing, so the methods that build
// addresses can pass on whatever they get.
void TformMain::ShowInHelpBrowser(const QString &address) {
  if (!address.isEmpty())
    DoOpenHelps(address);
}

// The manual address is built from the name alone, without a category or a local folder.
void TformMain::LookupPhpManual(const QString &name) { ShowInHelpBrowser(PhpManualAddress(name)); }

// The index gives the category under which SelfPHP files the function. An empty result counts as
// unknown and disables the SelfPHP entries, both here and on the functions page.
QString TformMain::GetPhpFunctionCategory(const QString &name) const {
  return ReferenceCategory(PhpReferenceIndex, name);
}

// The SelfPHP address needs three parts: the name, its category and the folder derived from the
// configured directory.
void TformMain::LookupPhpReference(const QString &name) {
  ShowInHelpBrowser(SelfPhpAddress(name, GetPhpFunctionCategory(name), ReferenceFolder(FSelfPhpDir)));
}

void TformMain::LookupHtmlElement(const QString &name) {
  ShowInHelpBrowser(HtmlElementAddress(name, ReferenceFolder(FSelfHtmlDir)));
}

// CSS properties are found in the HTML reference index, in keeping with LookupCssProperty, which
// also uses the SelfHTML folder.
QString TformMain::GetCssPropertyCategory(const QString &name) const {
  return ReferenceCategory(HtmlReferenceIndex, name);
}

void TformMain::LookupCssProperty(const QString &name) {
  ShowInHelpBrowser(CssPropertyAddress(name, GetCssPropertyCategory(name), ReferenceFolder(FSelfHtmlDir)));
}

void TformMain::popupFunctionPHPClick() {
  // WordAtCaret copes without a document, but the lookup would then run with an empty name; the
  // test prevents that. The other click handlers for words at the caret do the same.
  if (ActiveChild(*this))
    LookupPhpManual(WordAtCaret(*this));
}

void TformMain::popupFunctionSelfPHPClick() {
  if (ActiveChild(*this))
    LookupPhpReference(WordAtCaret(*this));
}

// The SelfPHP entry depends on the word at the caret, so its state is worked out when the menu
// opens, not when the caret moves.
void TformMain::popupFunctionPopup() {
  popupFunctionSelfPHP->setEnabled(ActiveChild(*this) && !GetPhpFunctionCategory(WordAtCaret(*this)).isEmpty());
}

void TformMain::popupTagClick() {
  if (ActiveChild(*this))
    LookupHtmlElement(WordAtCaret(*this));
}

void TformMain::popupCSSPropertyClick() {
  if (ActiveChild(*this))
    LookupCssProperty(WordAtCaret(*this));
}

// Looks up the element named in the tag inspector's caption. A caption without an opening bracket
// names no tag and is ignored.
void TformMain::CheckTag() {
  const QString caption = TagInspector().labelInspector->text();
  const int open = int(caption.indexOf(u'<'));
  if (caption.isEmpty() || open < 0)
    return;
  // The search starts behind the opening bracket, so an earlier closing one cannot give a negative
  // length.
  const int close = int(caption.indexOf(u'>', open + 1));
  // In "Tag: <table>" the brackets stand at 5 and 11, so five characters from index 6 are taken:
  // "table". If the closing bracket is missing, the length is -1 and mid returns the rest of the
  // caption.
  LookupHtmlElement(caption.mid(open + 1, close < 0 ? -1 : close - open - 1));
}

// Builds the function submenu and connects the lookup entries. Like ConnectFunctionsPage it is
// meant to run once, since each call creates a new menu and repeats the connections.
void TformMain::ConnectLookups() {
  popupFunctionMenu = new QMenu(this);
  popupFunctionMenu->setObjectName(QStringLiteral("popupFunctionMenu"));
  popupFunctionPHP = popupFunctionMenu->addAction(QStringLiteral("PHP - Homepage"));
  popupFunctionPHP->setObjectName(QStringLiteral("popupFunctionPHP"));
  popupFunctionSelfPHP = popupFunctionMenu->addAction(QStringLiteral("SelfPHP"));
  popupFunctionSelfPHP->setObjectName(QStringLiteral("popupFunctionSelfPHP"));
  popupFunction->setMenu(popupFunctionMenu);
  // Opening the submenu refreshes its entries first, so the SelfPHP entry fits the word then at
  // the caret.
  connect(popupFunctionMenu, &QMenu::aboutToShow, this, &TformMain::popupFunctionPopup);
  connect(popupFunction, &QAction::triggered, this, &TformMain::popupFunctionPopup);
  connect(popupFunctionPHP, &QAction::triggered, this, &TformMain::popupFunctionPHPClick);
  connect(popupFunctionSelfPHP, &QAction::triggered, this, &TformMain::popupFunctionSelfPHPClick);
  connect(popupTag, &QAction::triggered, this, &TformMain::popupTagClick);
  connect(popupCSSProperty, &QAction::triggered, this, &TformMain::popupCSSPropertyClick);
  connect(popupDeclaration, &QAction::triggered, this, &TformMain::popupDeclarationClick);
  connect(popupFileOpen, &QAction::triggered, this, &TformMain::popupFileOpenClick);
  connect(buttonCheckTag, &QPushButton::clicked, this, &TformMain::CheckTag);
}
