// Following the name at the caret: the reference sites, its declaration and the file it names.
#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QAction;
class QMenu;
class TFrameHost;
class TMainDocument;
class TPHPSource;
struct TBufferCoord;

// The editor popup's lookups (PHP manual, SelfPHP, SelfHTML), go to declaration and open the
// named file; the functions page and the inspector page look names up through it too. Every
// address goes to the frame's help sites window.
class TLookupController : public QObject {
public:
  explicit TLookupController(TFrameHost &host);
  ~TLookupController() override;

  // The editor popup's entries that lead here: the function entry gets the lookup submenu.
  void ConnectEditorPopup(QAction *function, QAction *tag, QAction *cssProperty, QAction *declaration,
                          QAction *fileOpen);

  void ShowInHelpBrowser(const QString &address);
  void LookupPhpManual(const QString &name);
  QString GetPhpFunctionCategory(const QString &name) const;
  void LookupPhpReference(const QString &name);
  void LookupHtmlElement(const QString &name);
  QString GetCssPropertyCategory(const QString &name) const;
  void LookupCssProperty(const QString &name);
  void popupFunctionPHPClick();
  void popupFunctionSelfPHPClick();
  void popupFunctionPopup();
  void popupTagClick();
  void popupCSSPropertyClick();
  // Looks up the tag the inspector page describes.
  void CheckTag();

  // The file name at a place of the active view (made absolute and existing when `mustExist`).
  bool GetFileNameAtPos(QString &name, const TBufferCoord &pos, bool mustExist);
  bool GetFileNameAtCaret(QString &name);
  // A PHP function, method or variable other than a superglobal at a place of the active view.
  bool IsPhpIdentifierAtPos(const TBufferCoord &pos);
  bool IsPhpIdentifierAtCaret();
  // Goes to the declaration of the identifier at the caret: in the document, then in its includes.
  void popupDeclarationClick();
  void popupFileOpenClick();

  QMenu *popupFunctionMenu = nullptr;
  QAction *popupFunctionPHP = nullptr, *popupFunctionSelfPHP = nullptr;

private:
  QString WordAtCaret() const;

  TFrameHost &FHost;
  // The parse the declaration search reads; its own, so no other feature's parse is replaced.
  std::unique_ptr<TPHPSource> FPhpSource;
};
