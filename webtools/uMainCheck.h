// What every check of the check page does first.
#pragma once

class TformChild;
class TformMain;
class TMainDocument;

// The document a check runs for (the given one, else the active one), made CurrentChild and set to
// remember the check's tab, with the tab's list and panel shown; null when there is none or while
// the side-panel lock is set.
TformChild *BeginCheckRun(TformMain &main, TMainDocument *document, int tab);
