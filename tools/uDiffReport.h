// The comparison report window: shows the report text, saves it and copies it.
#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class ThvMultiLanguage;
class ThvSaveDialog;
class QPlainTextEdit;
class QPushButton;

class TformDiffReport : public QDialog {
  Q_OBJECT
public:
  explicit TformDiffReport(QWidget *parent = nullptr);
  ~TformDiffReport() override;

  // The main window's all-files filter, appended after "Text" in the save dialog.
  QString AllFilesFilter = QStringLiteral("Alle Dateien|*.*");
  // The favourite folders the save dialog lists.
  QStringList FavoriteFolders;

  QLabel *imageIcon = nullptr;
  QPlainTextEdit *richEditReport = nullptr;
  QPushButton *buttonSave = nullptr;
  QPushButton *buttonCopy = nullptr;
  QPushButton *buttonOk = nullptr;
  ThvSaveDialog *dlgSave = nullptr;
  ThvMultiLanguage *multiLanguage = nullptr;

  // Shows the report, its cursor at the start; copy and save use this text.
  void SetReport(const QString &Text);
  QString Report() const { return FReport; }

  void buttonSaveClick();
  void buttonCopyClick();
  // Writes the report's lines, each ending in CR LF: Windows-1252 when every
  // character fits, else UTF-8, so nothing is lost. False with `error` on failure.
  bool SaveReport(const QString &FileName, QString *error = nullptr) const;

private:
  QString FReport;
};

// The one report window while it exists.
extern TformDiffReport *formDiffReport;
