// TformColorTable: the project's table of colours, kept in its side file <Name>_colors.dat.
#pragma once

#include <QDialog>
#include <QPointer>
#include <functional>

class QPushButton;
class ThvColorListBox;
class ThvMultiLanguage;

// What the table needs from the main window.
struct TColorTableHost {
  QWidget *MainWindow = nullptr;
  // The modal colour dialog: set to `start` unless empty; on OK `hex` gets its hex text.
  std::function<bool(const QString &start, QString &hex)> AskColor;
  std::function<void(const QString &text)> InsertText;
};

// The table file's lines as the list shows them: blank ones dropped, sorted ignoring case.
QStringList LoadColorTable(const QString &fileName);
// One code a line, CR LF, sorted ignoring case; false (the old file intact) when writing failed.
bool SaveColorTable(const QString &fileName, QStringList colors);

class TformColorTable : public QDialog {
  Q_OBJECT
public:
  // The file is fixed here, so closing never writes another project's table.
  TformColorTable(const QString &fileName, const TColorTableHost &host, QWidget *parent);
  ~TformColorTable() override;

  QString FileName() const { return FFileName; }
  QStringList Colors() const;
  void DoActivateButtons();
  void DoAdd();
  void DoEdit();
  void DoDelete();
  void DoInsert();

  ThvColorListBox *listBoxColor;
  QPushButton *buttonAdd, *buttonDelete, *buttonInsert, *buttonOk, *buttonCancel;
  ThvMultiLanguage *multiLanguage = nullptr;

protected:
  void closeEvent(QCloseEvent *event) override;
  void done(int result) override;

private:
  // Puts the text in its sorted place, unless the list holds it ignoring case; its row or -1.
  int AddColor(const QString &hex);
  void Save();
  QString FFileName;
  TColorTableHost FHost;
  bool FSaved = false;
};

extern QPointer<TformColorTable> formColorTable;
