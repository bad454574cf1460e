// The parameter editor of the browser preview: name and value rows sent as GET or POST data.
#include "webtools/uBrowserData.h"

#include "platform/ui/MessageBox.h"
#include "services/hvDialogButtons.h"
#include "services/hvMultiLanguage.h"
#include "services/hvNamed.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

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
  AppendRow();
  connect(valueListEditor, &QTableWidget::cellChanged, this, &TformBrowserData::NameChanged);
  setFixedSize(360, 280);
}

void TformBrowserData::AppendRow() {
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

void TformBrowserData::NameChanged(int row, int column) {
  if (column != 0 || row >= FNames.size())
    return;
  QTableWidgetItem *item = valueListEditor->item(row, 0);
  const QString name = item ? item->text() : QString();
  for (int other = 0; other < valueListEditor->rowCount(); ++other) {
    if (other == row || name.isEmpty() || FNames.value(other) != name)
      continue;
    ShowMessageBox(this,
                   multiLanguage->GetString(QStringLiteral("DuplicateParameter"),
                                            QStringLiteral("Der Parameter '%s' ist bereits vorhanden."))
                       .replace(QStringLiteral("%s"), name),
                   windowTitle(), MB_OK | MB_ICONWARNING);
    const QSignalBlocker block(valueListEditor);
    item->setText(FNames[row]);
    return;
  }
  FNames[row] = name;
}

bool TformBrowserData::eventFilter(QObject *watched, QEvent *event) {
  if (watched != valueListEditor || event->type() != QEvent::KeyPress)
    return QDialog::eventFilter(watched, event);
  const auto *key = static_cast<QKeyEvent *>(event);
  const int row = valueListEditor->currentRow();
  if (key->key() == Qt::Key_Insert && key->modifiers() == Qt::NoModifier) {
    AppendRow();
    valueListEditor->setCurrentCell(valueListEditor->rowCount() - 1, 0);
    return true;
  }
  if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::ControlModifier) {
    if (row >= 0) {
      valueListEditor->removeRow(row);
      FNames.removeAt(row);
    }
    return true;
  }
  const bool next = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Tab;
  if (next && row >= 0 && valueListEditor->currentColumn() == 1 && !FNames.value(row).isEmpty()) {
    AppendRow();
    valueListEditor->setCurrentCell(valueListEditor->rowCount() - 1, 0);
    return true;
  }
  return QDialog::eventFilter(watched, event);
}
