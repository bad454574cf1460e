// ThvInspectorBar: the inspector page's property grid, one panel of captioned rows of five kinds.
#include "webtools/hvInspectorBar.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A spin row's empty value sits below every number the row takes.
constexpr int kSpinEmpty = -1;

}  // namespace

ThvInspectorBar::ThvInspectorBar(QWidget *parent) : QWidget(parent) {
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  FCaption = new QLabel(QStringLiteral("<>"), this);
  FCaption->setObjectName(QStringLiteral("inspectorBarCaption"));
  // Captions may hold angle brackets, as the initial one does; automatic detection could take such
  // text for markup.
  FCaption->setTextFormat(Qt::PlainText);
  FCaption->setFrameShape(QFrame::StyledPanel);
  layout->addWidget(FCaption);
  FScroll = new QScrollArea(this);
  FScroll->setWidgetResizable(true);
  FContent = new QWidget(FScroll);
  FRowsLayout = new QVBoxLayout(FContent);
  FRowsLayout->setContentsMargins(2, 2, 2, 2);
  FRowsLayout->setSpacing(1);
  // The stretch stays the last layout item and pushes the rows to the top; AddRow relies on it
  // being there.
  FRowsLayout->addStretch();
  FScroll->setWidget(FContent);
  layout->addWidget(FScroll, 1);
}

// Calls nest: the outermost pair alone switches repainting off and on, so a rebuild may call
// helpers that open their own pair.
void ThvInspectorBar::BeginUpdate() {
  if (FUpdateCount++ == 0)
    setUpdatesEnabled(false);
}

void ThvInspectorBar::EndUpdate() {
  // A surplus call is ignored, so the count never drops below zero.
  if (FUpdateCount > 0 && --FUpdateCount == 0)
    setUpdatesEnabled(true);
}

void ThvInspectorBar::Clear() {
  for (const TRow &row : FRows) {
    FRowsLayout->removeWidget(row.Holder);
    row.Holder->hide();
    // The editors are silent from now on: a rebuild may run inside one of their signals.
    row.Holder->setEnabled(false);
    // The search goes through all levels, which reaches a combo box's inner line edit and the
    // row's button as well. The handlers captured a row number; left connected, an old editor
    // would report for whichever new row has that number.
    for (QObject *child : row.Holder->findChildren<QObject *>())
      child->disconnect(this);
    // Until the event loop deletes it, the old holder remains a child of FContent under its old
    // object name, beside a new row of the same name.
    row.Holder->deleteLater();
  }
  FRows.clear();
}

// Builds the editor and connects it after its first value is set, so filling reports nothing. The
// handlers capture the row's number, which stays valid because rows are appended or cleared all
// together, never removed singly.
QWidget *ThvInspectorBar::MakeEditor(int row, TInspectorRowKind kind, const QString &text, const QStringList &values,
                                     QWidget *holder) {
  switch (kind) {
  case TInspectorRowKind::ValueList: {
    auto *combo = new QComboBox(holder);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems(values);
    // A text missing from the list gives index -1, which empties the edit field. The text
    // therefore has to be set after the index.
    combo->setCurrentIndex(int(values.indexOf(text)));
    combo->setEditText(text);
    // activated comes from the user's choice and not from setCurrentIndex.
    connect(combo, &QComboBox::activated, this, [this, row, combo](int index) {
      if (index >= 0 && OnEditComboChange)
        OnEditComboChange(row, combo->itemText(index));
    });
    connect(combo->lineEdit(), &QLineEdit::editingFinished, this, [this, row, combo] {
      // editingFinished also comes when focus leaves an untouched field, so the modified flag
      // decides. It is cleared before the callback; otherwise Enter followed by a loss of focus
      // would report the same edit twice.
      if (combo->lineEdit()->isModified() && OnEditUpdate) {
        combo->lineEdit()->setModified(false);
        OnEditUpdate(row);
      }
    });
    return combo;
  }
  case TInspectorRowKind::Spin: {
    auto *spin = new QSpinBox(holder);
    spin->setRange(kSpinEmpty, 9999);
    // The special text replaces the minimum, here kSpinEmpty. It is a blank because an empty
    // string would turn the feature off.
    spin->setSpecialValueText(QStringLiteral(" "));
    bool number = false;
    const int value = text.trimmed().toInt(&number);
    // "12" sets 12, while "", "50%" and "-3" all become the empty value; numbers above 9999 are
    // held at the range's end.
    spin->setValue(number && value >= 0 ? value : kSpinEmpty);
    connect(spin, &QSpinBox::valueChanged, this, [this, row](int value) {
      if (OnEditSpinChange)
        OnEditSpinChange(row, value == kSpinEmpty ? QString() : QString::number(value));
    });
    return spin;
  }
  case TInspectorRowKind::Integer:
  case TInspectorRowKind::Text:
  // Three kinds share this line edit; an integer row accepts any text, and AddRow supplies the
  // button for the button kind.
  case TInspectorRowKind::TextButton: {
    auto *edit = new QLineEdit(text, holder);
    edit->setModified(false);
    connect(edit, &QLineEdit::editingFinished, this, [this, row, edit] {
      if (edit->isModified() && OnEditUpdate) {
        edit->setModified(false);
        OnEditUpdate(row);
      }
    });
    return edit;
  }
  }
  // AddRow uses the result at once, so each kind passed to it needs a case above.
  return nullptr;
}

// Returns the new row's number, which is its index in FRows and the number its events carry. It is
// taken before the row is stored because the handlers need it.
int ThvInspectorBar::AddRow(const QString &caption, TInspectorRowKind kind, const QString &text,
                            const QStringList &values) {
  const int row = int(FRows.size());
  auto *holder = new QWidget(FContent);
  holder->setObjectName(QStringLiteral("inspectorRow%1").arg(row));
  auto *layout = new QHBoxLayout(holder);
  layout->setContentsMargins(0, 0, 0, 0);
  auto *label = new QLabel(caption, holder);
  label->setTextFormat(Qt::PlainText);
  label->setMinimumWidth(90);
  layout->addWidget(label);
  QWidget *editor = MakeEditor(row, kind, text, values, holder);
  editor->setObjectName(QStringLiteral("editor"));
  layout->addWidget(editor, 1);
  if (kind == TInspectorRowKind::TextButton) {
    auto *button = new QToolButton(holder);
    button->setObjectName(QStringLiteral("button"));
    button->setText(QStringLiteral("..."));
    connect(button, &QToolButton::clicked, this, [this, row] {
      if (OnButtonClick)
        OnButtonClick(row);
    });
    layout->addWidget(button);
  }
  // Inserts before the trailing stretch, so the rows keep the order in which they were added.
  FRowsLayout->insertWidget(FRowsLayout->count() - 1, holder);
  FRows.push_back({caption, kind, holder, editor});
  return row;
}

// at() throws std::out_of_range for a bad row; a negative one turns into a huge index and throws
// too. Kind, Editor, Text and SetText behave alike.
QString ThvInspectorBar::Caption(int row) const { return FRows.at(size_t(row)).Caption; }

TInspectorRowKind ThvInspectorBar::Kind(int row) const { return FRows.at(size_t(row)).Kind; }

QWidget *ThvInspectorBar::Editor(int row) const { return FRows.at(size_t(row)).Editor; }

// Reads what the editor shows now, including typing not yet reported; a spin row at its empty
// value gives an empty string.
QString ThvInspectorBar::Text(int row) const {
  QWidget *editor = Editor(row);
  if (auto *combo = qobject_cast<QComboBox *>(editor))
    return combo->currentText();
  if (auto *spin = qobject_cast<QSpinBox *>(editor))
    return spin->value() == kSpinEmpty ? QString() : QString::number(spin->value());
  return static_cast<QLineEdit *>(editor)->text();
}

void ThvInspectorBar::SetText(int row, const QString &text) {
  QWidget *editor = Editor(row);
  // Setting a spin box would otherwise emit valueChanged and call OnEditSpinChange as if the user
  // had changed it.
  const QSignalBlocker quiet(editor);
  if (auto *combo = qobject_cast<QComboBox *>(editor)) {
    combo->setEditText(text);
  } else if (auto *spin = qobject_cast<QSpinBox *>(editor)) {
    bool number = false;
    const int value = text.trimmed().toInt(&number);
    spin->setValue(number && value >= 0 ? value : kSpinEmpty);
  } else {
    // setText also resets the modified flag, so leaving the field afterwards reports no edit.
    static_cast<QLineEdit *>(editor)->setText(text);
  }
}

QString ThvInspectorBar::PanelCaption() const { return FCaption->text(); }

void ThvInspectorBar::SetPanelCaption(const QString &caption) { FCaption->setText(caption); }

int ThvInspectorBar::ScrollPosition() const { return FScroll->verticalScrollBar()->value(); }

void ThvInspectorBar::SetScrollPosition(int position) {
  // The rows' new heights are known only once the layout ran.
  FContent->adjustSize();
  // The bar clamps to its range, so a position beyond the new end lands on the last rows.
  FScroll->verticalScrollBar()->setValue(position);
}
