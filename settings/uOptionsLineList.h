// The frame the favourites and websites editors share: a group with a text and a one-entry-a-line editor.
#pragma once

#include <QDialog>
#include <QStringList>

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class ThvMultiLanguage;

// Writes a list file atomically; on failure tells the user which file could
// not be saved and why, and returns false (the editor then stays open).
bool SaveListFile(QWidget *owner, const ThvMultiLanguage &texts, const QString &fileName, const QStringList &lines);
// Tells the user that `fileName` could not be saved, with the reason.
void ReportSaveError(QWidget *owner, const ThvMultiLanguage &texts, const QString &fileName, const QString &error);

// A modal list editor: the lines of `editor` are the entries; OkChanges is
// what "&OK" does, "&Abbrechen" closes without a change.
class TformOptionsLineList : public QDialog {
  Q_OBJECT
public:
  TformOptionsLineList(const char *formName, const QString &caption, const char *editorName,
                       const QString &groupCaption, const QString &text, QWidget *parent);

  // One entry a line; a final line break makes no empty entry.
  QStringList Lines() const;
  void SetLines(const QStringList &lines);
  // Sorts the lines without regard to case and puts them back into the editor.
  QStringList SortedLines();

  virtual void OkChanges() = 0;
  void DeleteChanges() { done(2); }

  QGroupBox *groupBox;
  QLabel *labelText;
  QPlainTextEdit *editor;
  QPushButton *buttonOk, *buttonCancel;
  ThvMultiLanguage *multiLanguage;

protected:
  // Called by the derived constructor once its own state is in place.
  void Loaded();
};
