// The parameter editor of the browser preview: name and value rows sent as GET or POST data.
#include "webtools/uBrowserData.h"

#include "platform/ui/MessageBox.h"
#include "services/widgets/hvDialogButtons.h"
#include "services/hvMultiLanguage.h"
#include "services/hvNamed.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QTableWidget>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {
// Hands the cell editors' keys to the dialog too, so Enter and Tab in a value
// being typed append the next row as they do on a cell at rest.
class TBrowserDataDelegate : public QStyledItemDelegate {
public:
  // FKeys is the object whose eventFilter receives the editors' keys, here the dialog; the
  // delegate does not own it.
  TBrowserDataDelegate(QObject *keys, QObject *parent) : QStyledItemDelegate(parent), FKeys(keys) {}
  QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override {
    QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
    // The view asks for an editor each time a cell is opened for editing, so the filter has to be
    // installed here and not once at start.
    if (editor)
      editor->installEventFilter(FKeys);
    return editor;
  }

private:
  QObject *FKeys;
};
}  // namespace

TformBrowserData::TformBrowserData(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TformBrowserData"));
  setWindowTitle(QStringLiteral("Get- oder Post-Daten übergeben"));
  setProperty("HelpKeyword", QStringLiteral("browserpreview"));
  auto *layout = new QVBoxLayout(this);
  valueListEditor = Named<QTableWidget>(this, "valueListEditor");
  valueListEditor->setColumnCount(2);
  valueListEditor->verticalHeader()->hide();
  valueListEditor->horizontalHeader()->setStretchLastSection(true);
  valueListEditor->setSelectionMode(QAbstractItemView::SingleSelection);
  valueListEditor->installEventFilter(this);
  // A view does not take ownership of its delegate; the table as parent deletes it.
  valueListEditor->setItemDelegate(new TBrowserDataDelegate(this, valueListEditor));
  layout->addWidget(valueListEditor);
  radioButtonGet = Named<QRadioButton>(this, "radioButtonGet");
  radioButtonGet->setText(QStringLiteral("Get"));
  radioButtonGet->setChecked(true);
  radioButtonPost = Named<QRadioButton>(this, "radioButtonPost");
  radioButtonPost->setText(QStringLiteral("Post"));
  auto *radios = new QHBoxLayout;
  radios->addWidget(radioButtonGet);
  radios->addWidget(radioButtonPost);
  radios->addStretch();
  layout->addLayout(radios);
  labelNote = Named<QLabel>(this, "labelNote");
  labelNote->setText(QStringLiteral("Funktioniert nur mit extern abgearbeiteten Dateien"));
  layout->addWidget(labelNote);
  layout->addLayout(OkCancelRow(this, buttonOk, buttonCancel));

  multiLanguage = new ThvMultiLanguage(this);
  multiLanguage->setObjectName(QStringLiteral("multiLanguage"));
  multiLanguage->Loaded();
  valueListEditor->setHorizontalHeaderLabels(
      {multiLanguage->GetString(QStringLiteral("HeaderParameter"), QStringLiteral("Parameter")),
       multiLanguage->GetString(QStringLiteral("HeaderValue"), QStringLiteral("Wert"))});
  // The dialog opens with one blank row. It is added before cellChanged is connected.
  AppendRow();
  connect(valueListEditor, &QTableWidget::cellChanged, this, &TformBrowserData::NameChanged);
  setFixedSize(360, 280);
}

// Adds a blank row at the end and its entry in FNames, which holds the last accepted name of each
// row at the same index. Whatever adds or removes a table row has to do the same to FNames.
void TformBrowserData::AppendRow() {
  // Without the blocker setItem would emit cellChanged and run NameChanged before the row has its
  // entry in FNames.
  const QSignalBlocker block(valueListEditor);
  const int row = valueListEditor->rowCount();
  valueListEditor->insertRow(row);
  valueListEditor->setItem(row, 0, new QTableWidgetItem);
  valueListEditor->setItem(row, 1, new QTableWidgetItem);
  FNames.insert(row, QString());
}

QList<QPair<QString, QString>> TformBrowserData::Rows() const {
  QList<QPair<QString, QString>> rows;
  for (int row = 0; row < valueListEditor->rowCount(); ++row) {
    const auto text = [&](int column) {
      const QTableWidgetItem *item = valueListEditor->item(row, column);
      // A cell may have no item; it then counts as empty text.
      return item ? item->text() : QString();
    };
    rows.append({text(0), text(1)});
  }
  return rows;
}

QString TformBrowserData::Data() const {
  QStringList pairs;
  for (const auto &[name, value] : Rows())
    pairs << name + QLatin1Char('=') + value;
  return pairs.join(QLatin1Char('&'));
}

bool TformBrowserData::Post() const { return radioButtonPost->isChecked(); }

// Keeps parameter names unique. A new name is compared with the accepted names of the other rows;
// a clash is reported and undone, otherwise the name is accepted into FNames. Value edits end at
// the first test.
void TformBrowserData::NameChanged(int row, int column) {
  if (column != 0 || row >= FNames.size())
    return;
  QTableWidgetItem *item = valueListEditor->item(row, 0);
  const QString name = item ? item->text() : QString();
  for (int other = 0; other < valueListEditor->rowCount(); ++other) {
    // Empty names never clash, so several blank rows may exist. The comparison is case-sensitive:
    // id and ID can stand side by side.
    if (other == row || name.isEmpty() || FNames.value(other) != name)
      continue;
    ShowMessageBox(this,
                   multiLanguage->GetString(QStringLiteral("DuplicateParameter"),
                                            QStringLiteral("Der Parameter '%s' ist bereits vorhanden."))
                       .replace(QStringLiteral("%s"), name),
                   windowTitle(), MB_OK | MB_ICONWARNING);
    const QSignalBlocker block(valueListEditor);
    // FNames still has the name from before the edit. With rows a and b, typing a into the second
    // puts b back. The blocker keeps this write from calling NameChanged again.
    item->setText(FNames[row]);
    return;
  }
  FNames[row] = name;
}

// Sees the keys of the table and of its open cell editors; watched tells which. Returning true
// consumes the key, so an Enter that adds a row does not also press a default button.
bool TformBrowserData::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() != QEvent::KeyPress)
    return QDialog::eventFilter(watched, event);
  const auto *key = static_cast<QKeyEvent *>(event);
  const int row = valueListEditor->currentRow();
  if (watched == valueListEditor && key->key() == Qt::Key_Insert && key->modifiers() == Qt::NoModifier) {
    AppendRow();
    valueListEditor->setCurrentCell(valueListEditor->rowCount() - 1, 0);
    return true;
  }
  if (watched == valueListEditor && key->key() == Qt::Key_Delete && key->modifiers() == Qt::ControlModifier) {
    if (row >= 0) {
      valueListEditor->removeRow(row);
      // Removed at the same index as the table row; otherwise each later row would be checked
      // against its neighbour's name.
      FNames.removeAt(row);
    }
    return true;
  }
  const bool next = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Tab;
  // A new row is added only from the value column of a row with an accepted name. Elsewhere, and
  // in a blank row, the keys keep their usual effect. value() gives an empty string for an index
  // outside the list.
  if (!next || row < 0 || valueListEditor->currentColumn() != 1 || FNames.value(row).isEmpty())
    return QDialog::eventFilter(watched, event);
  if (watched != valueListEditor) {
    auto *editor = static_cast<QWidget *>(watched);
    // The typed value is written to the cell first, since closing the editor alone would drop it.
    // Both have to happen before the current cell moves to the new row.
    Q_EMIT valueListEditor->itemDelegate()->commitData(editor);
    Q_EMIT valueListEditor->itemDelegate()->closeEditor(editor);
  }
  AppendRow();
  // The new row is the last one even when the key came from a row further up; the cursor goes to
  // its name.
  valueListEditor->setCurrentCell(valueListEditor->rowCount() - 1, 0);
  return true;
}
