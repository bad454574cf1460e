// The clipboard history of the side page "Zwischenablage" and status panel 6, fed by every clipboard change of the run.
#pragma once

#include <QMetaObject>
#include <QObject>
#include <QStringList>

class QAction;
class QKeyEvent;
class QListWidget;
class QMenu;
class QPushButton;
class QWidget;
class TCustomSrcEdit;
class TDocumentHost;
class TFrameHost;

// The texts copied during the run, newest first, and the page's list of their shown texts,
// index-parallel. The main window makes one with the clipboard page, which it fills when the page
// first shows; the history is kept from the start.
class TClipboardController : public QObject {
  Q_OBJECT
public:
  // The popup menu of the list and the commands that act on the history.
  struct TCommands {
    QMenu *Popup = nullptr;
    QAction *Copy = nullptr, *Refresh = nullptr, *List = nullptr, *Clear = nullptr, *AddToList = nullptr;
  };
  TClipboardController(TFrameHost &frame, TDocumentHost &documents, QWidget *page, QObject *parent);

  void ConnectCommands(const TCommands &commands);
  // Makes the list (with the history so far) and the buttons on the page; once made, it does nothing.
  void MakePage();
  bool PageMade() const { return listBoxClipboard != nullptr; }
  // Clipboard changes are followed from joining until leaving; twice is once.
  void JoinClipboardChain();
  void LeaveClipboardChain();
  // A clipboard change: the paste items, the history and status panel 6.
  void DoShowClipboard();
  // Adds a text (once, compared without regard to case) without touching the clipboard.
  void AddToClipboardHistory(const QString &text);
  void DoClipboardList();
  void DoClipboardClear();
  void InsertFromIntoClipboard();
  void InsertFromClipboard();
  void DoAddToClipboardList();
  void popupClipboardPopup();
  bool listBoxClipboardKeyDown(QKeyEvent *event);
  // Only a selection dragged from an editor view is taken.
  bool ClipboardDragOver(QObject *source) const;
  void ClipboardDragDrop(TCustomSrcEdit *view);
  // At most 70 characters (else 67 and "..."), breaks and tabs as blanks.
  static QString ClipboardShownText(const QString &text);

  QStringList FClipboardTexts;
  // -1 outside the chain, 0 in it with nobody after us.
  qintptr FNextClipboardViewer = -1;
  QListWidget *listBoxClipboard = nullptr;
  QPushButton *buttonClipboard = nullptr, *buttonClipboardList = nullptr, *buttonClipboardClear = nullptr;

Q_SIGNALS:
  // The page's controls are made, not yet translated or connected: the frame hooks them up.
  void ControlsMade(QWidget *page);

private:
  void ConnectPage();
  QWidget *FPage;
  TFrameHost &FFrame;
  TDocumentHost &FDocuments;
  TCommands FCommands;
  QMetaObject::Connection FClipboardConnection;
};
