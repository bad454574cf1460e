// The template dialog: every template of the templates folder, to start a new document with or to edit.
#pragma once

#include <QDialog>

class QListWidget;
class QPushButton;

// Answers: 1 OK (or a double-click on the list), 2 cancel, 6 edit the template.
class TformFilesMore : public QDialog {
  Q_OBJECT
public:
  explicit TformFilesMore(QWidget *parent = nullptr);

  // The template names (file names without ".dat", any case), sorted without regard to case.
  static QStringList TemplateNames(const QString &folder);
  // The template file of a name (its ".dat" in any case); the lower-case name when there is none.
  static QString TemplateFile(const QString &folder, const QString &name);
  // The caption of the selected item; empty without one.
  QString SelectedName() const;

  QListWidget *listView = nullptr;
  QPushButton *buttonOK = nullptr, *buttonCancel = nullptr, *buttonEdit = nullptr;
};
