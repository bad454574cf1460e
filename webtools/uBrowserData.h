// The parameter editor of the browser preview: name and value rows sent as GET or POST data.
#pragma once

#include <QDialog>
#include <QPair>
#include <QStringList>

class QLabel;
class QPushButton;
class QRadioButton;
class QTableWidget;
class ThvMultiLanguage;

// Made for each use and freed afterwards. Names are unique: a name another
// row has already is refused with a message. Insert adds a row, Ctrl+Delete
// removes one; Enter or Tab in the value of a named row appends a new row.
class TformBrowserData : public QDialog {
  Q_OBJECT
public:
  explicit TformBrowserData(QWidget *parent = nullptr);

  // The rows in order, as typed.
  QList<QPair<QString, QString>> Rows() const;
  // "name=value" of every row joined by "&", nothing encoded.
  QString Data() const;
  bool Post() const;
  void AppendRow();

  QTableWidget *valueListEditor;
  QRadioButton *radioButtonGet, *radioButtonPost;
  QLabel *labelNote;
  QPushButton *buttonOk, *buttonCancel;
  ThvMultiLanguage *multiLanguage;

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void NameChanged(int row, int column);
  // The name each row had before its last edit, so a refused name goes back.
  QStringList FNames;
};
