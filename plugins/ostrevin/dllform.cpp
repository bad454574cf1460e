// The PHP code overview's dialog.
#include "plugins/ostrevin/dllform.h"

#include "plugins/frame/dllform.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace ostrevin {

namespace {

QCheckBox *Box(QWidget *parent, const char *name, const char *caption) {
  auto *box = new QCheckBox(QString::fromLatin1(caption), parent);
  box->setObjectName(QLatin1String(name));
  box->setToolTip(box->text());
  box->setChecked(true);
  return box;
}

QPushButton *Button(QWidget *parent, const char *name, const char *caption, const char *hint) {
  auto *button = new QPushButton(QString::fromLatin1(caption), parent);
  button->setObjectName(QLatin1String(name));
  button->setToolTip(QString::fromLatin1(hint));
  return button;
}

}  // namespace

TForm1::TForm1(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("ostrevin"));
  GroupBox1 = new QGroupBox(QStringLiteral("Create a file-overview and inserts that as a comment"), this);
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  CheckBox1 = Box(GroupBox1, "CheckBox1", "Classes");
  CheckBox2 = Box(GroupBox1, "CheckBox2", "Interfaces");
  CheckBox3 = Box(GroupBox1, "CheckBox3", "Functions without class");
  CheckBox4 = Box(GroupBox1, "CheckBox4", "Includes");
  auto *boxes = new QVBoxLayout(GroupBox1);
  for (QCheckBox *box : {CheckBox1, CheckBox2, CheckBox3, CheckBox4})
    boxes->addWidget(box);

  Button1 = Button(this, "Button1", "&OK", "OK");
  Button1->setDefault(true);
  Button2 = Button(this, "Button2", "&Cancel", "Cancel");
  connect(Button1, &QPushButton::clicked, this, [this] { GuardHandler(this, [this] { Button1Click(); }); });
  connect(Button2, &QPushButton::clicked, this, [this] { GuardHandler(this, [this] { Button2Click(); }); });
  auto *buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(Button1);
  buttons->addWidget(Button2);
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(GroupBox1);
  layout->addLayout(buttons);
  setFixedSize(289, 177);
}

TOverviewOptions TForm1::Options() const {
  return {CheckBox1->isChecked(), CheckBox2->isChecked(), CheckBox3->isChecked(), CheckBox4->isChecked()};
}

void TForm1::Button1Click() {
  PluginResultText = CreateOverview(Lines, SelStart, Options());
  PluginResultType = 1;
  accept();
}

void TForm1::Button2Click() {
  PluginResultText.clear();
  PluginResultType = 0;
  reject();
}

}  // namespace ostrevin

void RunPluginDialog(QWidget *parent, const TPluginInput &input) {
  ostrevin::TForm1 form(parent);
  form.Lines = ostrevin::SplitLines(input.Text);
  form.SelStart = input.SelStart;
  form.exec();
}
