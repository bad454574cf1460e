// What the checks of the check page share: starting a run, and the files check's pieces.
#pragma once

class QSize;
class QString;
class QTreeWidget;
class TformChild;
class TformMain;
class TMainDocument;

// The document a check runs for (the given one, else the active one), made CurrentChild and set to
// remember the check's tab, with the tab's list and panel shown; null when there is none or while
// the side-panel lock is set.
TformChild *BeginCheckRun(TformMain &main, TMainDocument *document, int tab);

// The files check's commands, its list's double-click and popup menu (uMainFilesCheck.cpp).
void ConnectFilesCheck(TformMain &main);

// Adds a row for one reference of the document, or counts it again; empty references, in-page anchors and
// bare folders are left out, a query part is cut off.
void AddFilesCheckEntry(QTreeWidget *list, QString reference, const QString &kind, const QString &documentFileName,
                        bool details, const QSize &thumbnailSize);
// The file name of an include statement's argument: the first quoted text, else the argument as it is.
QString PhpIncludeReference(const QString &expression);
