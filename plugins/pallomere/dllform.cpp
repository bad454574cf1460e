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

// Builds a modal form, turns what its controls show into a TMetaTagData and hands that to
// BuildMetaTags. RunPluginDialog runs the form; Button1Click stores the generated text in
// PluginResultText and closes it. The choice lists pass on row numbers, so the order of their
// items is part of what BuildMetaTags receives; ComboBox5 passes a text attached to each row
// instead.
template <typename T> T *Named(QWidget *parent, const char *name) {
  T *control = new T(parent);
  control->setObjectName(QLatin1String(name));
  return control;
}

QComboBox *List(QWidget *parent, const char *name, std::initializer_list<const char *> items, int index) {
  QComboBox *box = Named<QComboBox>(parent, name);
  for (const char *item : items)
    box->addItem(QString::fromUtf8(item));
  // Must follow the adding: a combo box selects row 0 by itself when its first item arrives, so -1
  // set earlier would be lost.
  box->setCurrentIndex(index);
  return box;
}

}  // namespace

TForm1::TForm1(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("Form1"));
  // The caption is the name the program lists the plug-in under.
  setWindowTitle(QStringLiteral("Meta-Tags"));
  GroupBox1 = Named<QGroupBox>(this, "GroupBox1");
  GroupBox1->setTitle(QStringLiteral("Meta-Tags erzeugen"));
  // The controls are created in the order of the form's rows, not of their numbers, because Qt's
  // tab order follows creation.
  LabeledEdit3 = Named<QLineEdit>(GroupBox1, "LabeledEdit3");
  LabeledEdit2 = Named<QLineEdit>(GroupBox1, "LabeledEdit2");
  LabeledEdit1 = Named<QLineEdit>(GroupBox1, "LabeledEdit1");
  LabeledEdit5 = Named<QLineEdit>(GroupBox1, "LabeledEdit5");
  LabeledEdit4 = Named<QLineEdit>(GroupBox1, "LabeledEdit4");
  LabeledEdit6 = Named<QLineEdit>(GroupBox1, "LabeledEdit6");
  LabeledEdit6->setText(QStringLiteral("ISO-8859-1"));
  ComboBox1 = List(GroupBox1, "ComboBox1", {"Englisch", "Französisch", "Deutsch"}, 2);
  // Starts at -1, an empty box; choosing "(keine Auswahl)" gives 0, so Country can tell the two
  // apart.
  ComboBox2 = List(GroupBox1, "ComboBox2",
                   {"(keine Auswahl)", "Australien", "Kanada", "Deutschland", "Großbritannien", "Schweiz"}, -1);
  ComboBox3 = List(GroupBox1, "ComboBox3", {"Standard", "Kein Caching"}, 0);
  ComboBox4 = List(GroupBox1, "ComboBox4",
                   {"Seiten indizieren, Links folgen", "Seiten indizieren, Links nicht folgen",
                    "Nicht indizieren, Links folgen", "Nicht indizieren, Links nicht folgen"},
                   0);
  ComboBox5 = List(GroupBox1, "ComboBox5",
                   {"2 Tage", "5 Tage", "7 Tage", "10 Tage", "14 Tage", "21 Tage", "30 Tage", "nein"}, 0);
  // The page's meta tag names the time in the words robots read, whatever the list shows.
  const char *const revisitValues[] = {"2 days", "5 days", "7 days", "10 days", "14 days", "21 days", "30 days", "no"};
  // revisitValues needs an entry for each row of ComboBox5, as the loop runs to the list's count.
  // Row 4 shows "14 Tage" and carries "14 days".
  for (int i = 0; i < ComboBox5->count(); ++i)
    ComboBox5->setItemData(i, QString::fromLatin1(revisitValues[i]));
  checkBoxGenerator = Named<QCheckBox>(GroupBox1, "checkBoxGenerator");
  checkBoxGenerator->setText(QStringLiteral("Morvanti als Generator im Meta-Tag"));
  checkBoxGenerator->setToolTip(checkBoxGenerator->text());
  checkBoxGenerator->setChecked(true);

  auto *fields = new QFormLayout(GroupBox1);
  // The array copies the pointers, so it has to come after the controls are created.
  const std::pair<const char *, QWidget *> rows[] = {
      {"Autor:", LabeledEdit3},           {"Herausgeber:", LabeledEdit2},      {"Copyright:", LabeledEdit1},
      {"Schlüsselwörter:", LabeledEdit5}, {"Beschreibung:", LabeledEdit4},     {"Kodierung:", LabeledEdit6},
      {"Sprache:", ComboBox1},            {"Land (optional):", ComboBox2},     {"Cache-Verhalten:", ComboBox3},
      {"Indizierung:", ComboBox4},        {"Wiederbesuchen nach:", ComboBox5}};
  for (const auto &[caption, control] : rows)
    fields->addRow(QString::fromUtf8(caption), control);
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
  // Only row 1, "Kein Caching", sets the flag; row 0 leaves it false.
  data.NoCaching = ComboBox3->currentIndex() == 1;
  data.Indexing = ComboBox4->currentIndex();
  // Takes the row's attached English text, not the German caption: the preset row 0 yields "2
  // days".
  data.Revisit = ComboBox5->currentData().toString();
  data.Generator = checkBoxGenerator->isChecked();
  return data;
}

void TForm1::Button1Click() {
  // Text and type are set before accept(), which ends the exec() in RunPluginDialog. The type 1
  // equals PluginResultInsert.
  PluginResultText = BuildMetaTags(Data());
  PluginResultType = 1;
  accept();
}

void TForm1::Button2Click() { CancelPluginDialog(this); }

}  // namespace pallomere

void RunPluginDialog(QWidget *parent, const TPluginInput &input) {
  Q_UNUSED(input);
  // The form lives on the stack and is gone on return, so the result is kept outside it.
  pallomere::TForm1 form(parent);
  form.exec();
}
