// The dialog that edits the list of help sites.
#pragma once

#include "settings/uHelpHost.h"

#include <QDialog>
#include <QStringList>

class QGroupBox;
class QPushButton;
class QTreeWidget;
class TMemIniFile;
class ThvMultiLanguage;

// "Hilfen verwalten": one row per site, sorted by name; OK gives the rows back.
class TformHelpOptions : public QDialog {
  Q_OBJECT
public:
  // DeleteEntry of [Other] in Settings decides whether deleting asks first.
  TformHelpOptions(TMemIniFile &Settings, const THelpHost &Host, QWidget *parent = nullptr);

  void SetSites(const QStringList &sites);
  // The rows in their displayed order as lines of data/helps.dat.
  QStringList Sites() const;

  void DoAdd();
  void DoDelete();
  void listViewDblClick();

  QGroupBox *groupBox;
  QTreeWidget *listView;
  QPushButton *buttonAdd, *buttonDelete, *buttonOk, *buttonCancel;
  ThvMultiLanguage *multiLanguage;

protected:
  void keyPressEvent(QKeyEvent *event) override;

private:
  TMemIniFile &FSettings;
  THelpHost FHost;
};
