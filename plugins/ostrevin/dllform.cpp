// The PHP code overview's dialog.
#include "plugins/ostrevin/dllform.h"

#include "plugins/frame/dllform.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QVBoxLayout>

namespace ostrevin {

namespace {

// Lets the user choose the sections and hands the finished comment back through the result
// globals. RunPluginDialog creates the form and must set Lines and SelStart before exec, because
// the OK handler reads both. That handler builds the comment, stores it and accepts; Cancel
// empties the result instead.
QCheckBox *Box(QWidget *parent, const char *name, const char *caption) {
  auto *box = new QCheckBox(QString::fromUtf8(caption), parent);
  box->setObjectName(QLatin1String(name));
  box->setToolTip(box->text());
  box->setChecked(true);
  return box;
}

}  // namespace

TForm1::TForm1(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("Form1"));
  // The caption is the name the program lists the plug-in under.
  setWindowTitle(QStringLiteral("PHP-Übersicht"));
  GroupBox1 = new QGroupBox(QStringLiteral("Erstellt eine Datei-Übersicht und fügt sie als Kommentar ein"), this);
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  CheckBox1 = Box(GroupBox1, "CheckBox1", "Klassen");
  CheckBox2 = Box(GroupBox1, "CheckBox2", "Interfaces");
  CheckBox3 = Box(GroupBox1, "CheckBox3", "Funktionen ohne Klasse");
  CheckBox4 = Box(GroupBox1, "CheckBox4", "Include-Dateien");
  auto *boxes = new QVBoxLayout(GroupBox1);
  for (QCheckBox *box : {CheckBox1, CheckBox2, CheckBox3, CheckBox4})
    boxes->addWidget(box);

  auto *layout = new QVBoxLayout(this);
  layout->addWidget(GroupBox1);
  // Follows the creation of the layout, since the button row is appended to it below the group
  // box.
  AddOkCancelButtons(this, Button1, Button2, [this] { Button1Click(); });
  setFixedSize(289, 177);
}

TOverviewOptions TForm1::Options() const {
  // Filled by position, so the boxes must stay in the order of the fields of TOverviewOptions.
  return {CheckBox1->isChecked(), CheckBox2->isChecked(), CheckBox3->isChecked(), CheckBox4->isChecked()};
}

void TForm1::Button1Click() {
  // Stored before accept closes the dialog. If building throws, the type stays 0 and the guard
  // reports the error with the dialog still open.
  PluginResultText = CreateOverview(Lines, SelStart, Options());
  PluginResultType = 1;
  accept();
}

void TForm1::Button2Click() { CancelPluginDialog(this); }

}  // namespace ostrevin

void RunPluginDialog(QWidget *parent, const TPluginInput &input) {
  ostrevin::TForm1 form(parent);
  form.Lines = ostrevin::SplitLines(input.Text);
  form.SelStart = input.SelStart;
  form.exec();
}
