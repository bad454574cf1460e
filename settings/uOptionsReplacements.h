// The options dialog's typing-replacement page: the replacement list and the twelve [Replace] switches.
#pragma once

#include "services/uMainLists.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;
class ThvMultiLanguage;

// The switches in the order of their [Replace] keys; the page's check boxes
// and the main window's FReplace… fields follow the same order.
inline constexpr std::array<const char *, 12> kReplaceSwitchKeys = {
    "Umls",      "UmlsHighlighter", "UmlsComments", "CommentsStar",       "Specials0",          "Specials1",
    "Specials2", "Specials3",       "Specials4",    "Specials2Everytime", "Specials2Linebreak", "AutomaticIndent"};
using TReplaceSwitches = std::array<bool, 12>;

// One line of data/replacements.dat: key, "-1" or "0", then the text as the rest of the line.
QString ReplacementLine(const QString &key, bool enabled, const QString &text);

// "Ersetzungsfunktionen": the options dialog places this page and calls its
// load and save routines; the list is a working copy until SaveReplacements.
class TOptionsReplacementsPage : public QWidget {
  Q_OBJECT
public:
  explicit TOptionsReplacementsPage(QWidget *parent = nullptr);

  // Fills the list (sorted by key, check mark = Enabled) and the switches.
  void LoadReplacements(const QList<TReplacement> &replacements);
  void SetSwitches(const TReplaceSwitches &switches);
  TReplaceSwitches Switches() const;
  // The file's lines in the list's order.
  QStringList ReplacementLines() const;
  // Writes `fileName` atomically; on failure tells the user and returns false.
  bool SaveReplacements(const QString &fileName);

  void buttonReplacementsAddClick();
  void listViewReplacementsDblClick();
  void listViewReplacementsClick();
  void buttonReplacementsDeleteClick();

  QGroupBox *groupBoxReplacements, *groupBoxReplacementsSpecials2;
  QTreeWidget *listViewReplacements;
  QPushButton *buttonReplacementsAdd, *buttonReplacementsDelete;
  QCheckBox *checkBoxReplacementsReplaceUmls, *checkBoxReplacementsReplaceHighlighter,
      *checkBoxReplacementsReplaceComments, *checkBoxReplacementsReplaceCommentsStar,
      *checkBoxReplacementsReplaceSpecials0, *checkBoxReplacementsReplaceSpecials1,
      *checkBoxReplacementsReplaceSpecials2, *checkBoxReplacementsReplaceSpecials3,
      *checkBoxReplacementsReplaceSpecials4, *checkBoxReplaceAutomaticIndent;
  QRadioButton *radioButtonReplacementsReplaceSpecials2Everytime, *radioButtonReplacementsReplaceSpecials2Linebreak;
  QLabel *labelReplacementsSpecials2Note;
  ThvMultiLanguage *multiLanguage;

private:
  // Puts a row at the place its key sorts to and selects it.
  QTreeWidgetItem *InsertSorted(const QString &key, const QString &text, bool enabled);
  // Asks with the edit dialog; false when it was cancelled.
  bool EditReplacement(QString &key, QString &text);
};
