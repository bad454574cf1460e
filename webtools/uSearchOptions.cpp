// The search switches and their options dialog.
#include "webtools/uSearchOptions.h"

#include "editor/SrcEdit.h"
#include "platform/ini/MemIniFile.h"
#include "platform/ui/ColorCodec.h"
#include "services/widgets/hvDialogButtons.h"
#include "services/uSettingsTable.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Carries the search switches between the settings file and a dialog with one check box each, plus
// an editor for the file extensions. One table pairs key names with struct members and drives both
// reading and writing, so the two cannot drift apart. The dialog takes its starting values in the
// constructor and changes nothing outside itself; after OK the caller fetches the result through
// Switches and Extensions. SearchAgain is turned round on the way into its box and again on the
// way out.
constexpr QLatin1StringView kSearch{"Search"};

// The switches in the order of their keys; order matches the dialog's boxes.
struct TSwitchKey {
  const char *Key;
  // A pointer to member, so one loop can reach each switch of whichever struct it is given.
  bool TSearchSwitches::*Field;
};
// A new switch needs a line here as well as its box and its line in Switches(); without the line
// it is neither read nor written.
const TSwitchKey kSwitchKeys[] = {
    {"AllFiles", &TSearchSwitches::AllFiles},         {"SubDirs", &TSearchSwitches::SubDirs},
    {"Cursor", &TSearchSwitches::Cursor},             {"MatchCase", &TSearchSwitches::MatchCase},
    {"WholeWords", &TSearchSwitches::WholeWords},     {"RegularExpression", &TSearchSwitches::RegularExpression},
    {"SilentReplace", &TSearchSwitches::SilentReplace}, {"SilentSearch", &TSearchSwitches::SilentSearch},
    {"DeleteResults", &TSearchSwitches::DeleteResults}, {"SearchAgain", &TSearchSwitches::SearchAgain},
};

}  // namespace

TSearchSwitches ReadSearchSwitches(const TMemIniFile &ini) {
  TSearchSwitches switches;
  for (const TSwitchKey &key : kSwitchKeys)
    switches.*key.Field = ReadSettingBool(ini, kSearch, QLatin1String(key.Key));
  return switches;
}

void WriteSearchSwitches(TMemIniFile &ini, const TSearchSwitches &switches) {
  for (const TSwitchKey &key : kSwitchKeys)
    WriteSettingBool(ini, kSearch, QLatin1String(key.Key), switches.*key.Field);
}

bool ReadSearchAgainCheck(const TMemIniFile &ini) {
  const QString key = QStringLiteral("SearchAgain");
  // The test for a stored key comes first, so a missing one gives true whatever ReadSettingBool
  // would answer for it. This can differ from the value ReadSearchSwitches delivers for the same
  // file.
  return !SettingsStored(ini, kSearch, {key}) || ReadSettingBool(ini, kSearch, key);
}

TformSearchOptions::TformSearchOptions(QWidget *parent, const TSearchSwitches &switches,
                                       const QStringList &extensions, int scope)
    : QDialog(parent) {
  setObjectName(QStringLiteral("formSearchOptions"));
  setWindowTitle(QStringLiteral("Suchen & Ersetzen"));
  const auto box = [this](QCheckBox *&field, const char *name, const char *caption, bool checked) {
    field = new QCheckBox(QString::fromUtf8(caption), this);
    field->setObjectName(QLatin1String(name));
    field->setChecked(checked);
  };
  box(checkBoxAllFiles, "checkBoxAllFiles", "Alle Dateien durchsuchen", switches.AllFiles);
  box(checkBoxSubDirs, "checkBoxSubDirs", "Unterverzeichnisse berücksichtigen", switches.SubDirs);
  box(checkBoxCursor, "checkBoxCursor", "Ab Cursor ersetzen", switches.Cursor);
  box(checkBoxMatchCase, "checkBoxMatchCase", "Groß-/Kleinschr. beachten", switches.MatchCase);
  box(checkBoxWholeWords, "checkBoxWholeWords", "Nur ganze Wörter", switches.WholeWords);
  box(checkBoxRegularExpression, "checkBoxRegularExpression", "Reguläre Ausdrücke", switches.RegularExpression);
  box(checkBoxSilentReplace, "checkBoxSilentReplace", "Ersetzen in Verzeichnis ohne Öffnen und Rückfragen",
      switches.SilentReplace);
  box(checkBoxSilentSearch, "checkBoxSilentSearch", "Suchen in Verzeichnis ohne Öffnen", switches.SilentSearch);
  box(checkBoxDeleteResults, "checkBoxDeleteResults", "Ergebnisse beim Schließen von Datei entfernen",
      switches.DeleteResults);
  // A stored true shows as unticked and a stored false as ticked; Switches() negates once more, so
  // an untouched box returns the value it came from.
  box(checkBoxSearchAgain, "checkBoxSearchAgain", "Bei Änderungen automatisch erneute Suche", !switches.SearchAgain);
  // Open for the folder scope, 3, as the others have no sub-folders to enter. A disabled box keeps
  // its tick, and Switches() still returns it, so the setting survives a visit from another scope.
  checkBoxSubDirs->setEnabled(scope != 0 && scope != 1 && scope != 2);
  // A start at the cursor applies to the current file alone, scope 1.
  checkBoxCursor->setEnabled(scope == 1);

  srcEditExt = new TSrcEdit(this);
  srcEditExt->setObjectName(QStringLiteral("srcEditExt"));
  // One extension to a line, the form Extensions() reads back.
  srcEditExt->SetText(extensions.join(QStringLiteral("\r\n")));
  connect(checkBoxAllFiles, &QCheckBox::clicked, this, &TformSearchOptions::checkBoxAllFilesClick);
  // The clicked signal comes from the user's clicks and not from setChecked, so the editor's first
  // state is set by hand. The editor must exist by now.
  checkBoxAllFilesClick();

  auto *grid = new QGridLayout;
  // The rows follow this order. The loop below counts to 10 and the editor spans rows 1 to 9
  // beside the boxes, so a further box means changing both numbers.
  QCheckBox *boxes[] = {checkBoxAllFiles,      checkBoxSubDirs,          checkBoxCursor,       checkBoxMatchCase,
                        checkBoxWholeWords,    checkBoxRegularExpression, checkBoxSilentReplace, checkBoxSilentSearch,
                        checkBoxDeleteResults, checkBoxSearchAgain};
  for (int i = 0; i < 10; ++i)
    grid->addWidget(boxes[i], i, 0);
  auto *extLabel = new QLabel(QStringLiteral("Dateiendungen:"), this);
  grid->addWidget(extLabel, 0, 1);
  grid->addWidget(srcEditExt, 1, 1, 9, 1);
  auto *layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(OkCancelRow(this, buttonOk, buttonCancel));
  resize(560, 340);
}

// Can be called at any time, since it derives the editor's state from the box alone; the text is
// kept, so unticking brings the list back for editing.
void TformSearchOptions::checkBoxAllFilesClick() {
  const bool all = checkBoxAllFiles->isChecked();
  srcEditExt->setEnabled(!all);
  srcEditExt->SetReadOnly(all);
  srcEditExt->SetColor(all ? clBtnFace : clWindow);
}

TSearchSwitches TformSearchOptions::Switches() const {
  TSearchSwitches switches;
  switches.AllFiles = checkBoxAllFiles->isChecked();
  switches.SubDirs = checkBoxSubDirs->isChecked();
  switches.Cursor = checkBoxCursor->isChecked();
  switches.MatchCase = checkBoxMatchCase->isChecked();
  switches.WholeWords = checkBoxWholeWords->isChecked();
  switches.RegularExpression = checkBoxRegularExpression->isChecked();
  switches.SilentReplace = checkBoxSilentReplace->isChecked();
  switches.SilentSearch = checkBoxSilentSearch->isChecked();
  switches.DeleteResults = checkBoxDeleteResults->isChecked();
  // Undoes the inversion made in the constructor; the two must change together.
  switches.SearchAgain = !checkBoxSearchAgain->isChecked();
  return switches;
}

// An empty editor still holds one empty line; that is no list entry (an empty entry lets files
// without extension pass).
QStringList TformSearchOptions::Extensions() const {
  QStringList lines;
  for (int i = 0; i < srcEditExt->Lines()->Count(); ++i)
    lines << srcEditExt->Lines()->Get(i);
  // Just the lone empty line is dropped. The lines "txt" and "" stay two entries, and the second
  // lets names without an extension pass.
  if (lines.size() == 1 && lines[0].isEmpty())
    lines.clear();
  return lines;
}
