// The PHP code overview's dialog: chooses the sections and returns the overview comment.
#pragma once

#include "plugins/ostrevin/Overview.h"

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QGroupBox;
class QPushButton;

namespace ostrevin {

// The library's one dialog.
class TForm1 : public QDialog {
  Q_OBJECT
public:
  explicit TForm1(QWidget *parent = nullptr);

  TOverviewOptions Options() const;
  // Column (x) and line (y) of an offset into the text of Lines.
  QPoint CharIndexToColLine(int position) const { return ostrevin::CharIndexToColLine(Lines, position); }

  void Button1Click();
  void Button2Click();

  QGroupBox *GroupBox1;
  QCheckBox *CheckBox1;
  QCheckBox *CheckBox2;
  QCheckBox *CheckBox3;
  QCheckBox *CheckBox4;
  QPushButton *Button1;
  QPushButton *Button2;
  // The host's text, one entry per line, and the caret offset into it (UTF-16 units).
  QStringList Lines;
  int SelStart = 0;
};

}  // namespace ostrevin
