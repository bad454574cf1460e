// The meta-tag generator's dialog.
#include "plugins/pallomere/dllform.h"

#include "plugins/frame/dllform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace pallomere {

namespace {

template <typename T> T *Named(QWidget *parent, const char *name) {
  T *control = new T(parent);
  control->setObjectName(QLatin1String(name));
  return control;
}

QComboBox *List(QWidget *parent, const char *name, const QStringList &items, int index) {
  QComboBox *box = Named<QComboBox>(parent, name);
  box->addItems(items);
  box->setCurrentIndex(index);
  return box;
}

}  // namespace

TForm1::TForm1(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("pallomere"));
  GroupBox1 = Named<QGroupBox>(this, "GroupBox1");
  GroupBox1->setTitle(QStringLiteral("Generate meta-tags"));
  LabeledEdit3 = Named<QLineEdit>(GroupBox1, "LabeledEdit3");
  LabeledEdit2 = Named<QLineEdit>(GroupBox1, "LabeledEdit2");
  LabeledEdit1 = Named<QLineEdit>(GroupBox1, "LabeledEdit1");
  LabeledEdit5 = Named<QLineEdit>(GroupBox1, "LabeledEdit5");
  LabeledEdit4 = Named<QLineEdit>(GroupBox1, "LabeledEdit4");
  LabeledEdit6 = Named<QLineEdit>(GroupBox1, "LabeledEdit6");
  LabeledEdit6->setText(QStringLiteral("ISO-8859-1"));
  ComboBox1 = List(GroupBox1, "ComboBox1", {"English", "French", "German"}, 2);
  ComboBox2 = List(GroupBox1, "ComboBox2",
                   {"(no selection)", "Australia", "Canada", "Germany", "Greatbritain", "Swiss"}, -1);
  ComboBox3 = List(GroupBox1, "ComboBox3", {"Standard", "No caching"}, 0);
  ComboBox4 = List(GroupBox1, "ComboBox4",
                   {"Index sites, follow links", "Index sites, do not follow links", "Do not index, follow links",
                    "Do not index, do not follow links"},
                   0);
  ComboBox5 = List(GroupBox1, "ComboBox5",
                   {"2 days", "5 days", "7 days", "10 days", "14 days", "21 days", "30 days", "no"}, 0);
  checkBoxGenerator = Named<QCheckBox>(GroupBox1, "checkBoxGenerator");
  checkBoxGenerator->setText(QStringLiteral("Morvanti as generator in metatag"));
  checkBoxGenerator->setToolTip(checkBoxGenerator->text());
  checkBoxGenerator->setChecked(true);

  auto *fields = new QFormLayout(GroupBox1);
  const std::pair<const char *, QWidget *> rows[] = {
      {"Author:", LabeledEdit3},        {"Publisher:", LabeledEdit2},       {"Copyright:", LabeledEdit1},
      {"Keywords:", LabeledEdit5},      {"Description:", LabeledEdit4},     {"Encoding:", LabeledEdit6},
      {"Language:", ComboBox1},         {"Country (optional):", ComboBox2}, {"Cache behaviour:", ComboBox3},
      {"Options for indexing:", ComboBox4}, {"Revisitation time:", ComboBox5}};
  for (const auto &[caption, control] : rows)
    fields->addRow(QString::fromLatin1(caption), control);
  fields->addRow(checkBoxGenerator);

  auto *layout = new QVBoxLayout(this);
  layout->addWidget(GroupBox1);
  AddOkCancelButtons(this, Button1, Button2, [this] { Button1Click(); });
  setFixedSize(473, 353);
}

TMetaTagData TForm1::Data() const {
  TMetaTagData data;
  data.Author = LabeledEdit3->text();
  data.Publisher = LabeledEdit2->text();
  data.Copyright = LabeledEdit1->text();
  data.Keywords = LabeledEdit5->text();
  data.Description = LabeledEdit4->text();
  data.Encoding = LabeledEdit6->text();
  data.Language = ComboBox1->currentIndex();
  data.Country = ComboBox2->currentIndex();
  data.NoCaching = ComboBox3->currentIndex() == 1;
  data.Indexing = ComboBox4->currentIndex();
  data.Revisit = ComboBox5->currentText();
  data.Generator = checkBoxGenerator->isChecked();
  return data;
}

void TForm1::Button1Click() {
  PluginResultText = BuildMetaTags(Data());
  PluginResultType = 1;
  accept();
}

void TForm1::Button2Click() { CancelPluginDialog(this); }

}  // namespace pallomere

void RunPluginDialog(QWidget *parent, const TPluginInput &input) {
  Q_UNUSED(input);
  pallomere::TForm1 form(parent);
  form.exec();
}
