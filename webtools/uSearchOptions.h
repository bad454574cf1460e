// The search switches, their options dialog and the text conventions of the search and replace boxes.
#pragma once

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QPushButton;
class TMemIniFile;
class TSrcEdit;

// The Boolean keys of [Search] as the main window keeps them; SearchAgain is stored as it stands
// and shown inverted.
struct TSearchSwitches {
  bool AllFiles = false, SubDirs = true, Cursor = false, MatchCase = false, WholeWords = false,
       RegularExpression = false, SilentReplace = false, SilentSearch = false, DeleteResults = false,
       SearchAgain = false;
};
TSearchSwitches ReadSearchSwitches(const TMemIniFile &ini);
void WriteSearchSwitches(TMemIniFile &ini, const TSearchSwitches &switches);
// What the found-place check reads each time: SearchAgain with true for a missing key.
bool ReadSearchAgainCheck(const TMemIniFile &ini);

// The options dialog of the search switches and the extension list of folder searches.
class TformSearchOptions : public QDialog {
  Q_OBJECT
public:
  // Scope as the search page numbers it: 0 selection, 1 current file, 2 open files, 3 folder.
  TformSearchOptions(QWidget *parent, const TSearchSwitches &switches, const QStringList &extensions, int scope);

  QCheckBox *checkBoxAllFiles = nullptr, *checkBoxSubDirs = nullptr, *checkBoxCursor = nullptr,
            *checkBoxMatchCase = nullptr, *checkBoxWholeWords = nullptr, *checkBoxRegularExpression = nullptr,
            *checkBoxSilentReplace = nullptr, *checkBoxSilentSearch = nullptr, *checkBoxDeleteResults = nullptr,
            *checkBoxSearchAgain = nullptr;
  TSrcEdit *srcEditExt = nullptr;
  QPushButton *buttonOk = nullptr, *buttonCancel = nullptr;

  TSearchSwitches Switches() const;
  QStringList Extensions() const;
  // The extension editor follows "Alle Dateien durchsuchen": grey and read-only while ticked.
  void checkBoxAllFilesClick();
};
