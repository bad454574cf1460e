// The palette of header and footer placeholders, dragged into the print options' edits.
#include "settings/uPrintOptionsHelp.h"

#include <QDrag>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QVBoxLayout>

// Builds a small tool window of read-only fields, each showing a header or footer placeholder
// beside its German caption. The window filters the events of its fields: a left press remembers
// the field in FPressed, and a move outside that field with the button held hands it to StartDrag.
// By default this calls Drag, which offers the placeholder as a copy. A release forgets the field
// again. The window deletes itself on closing, so a pointer kept elsewhere dangles afterwards.
TformPrintOptionsHelp::TformPrintOptionsHelp(QWidget *parent) : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("formPrintOptionsHelp"));
  setWindowTitle(QStringLiteral("Variablen für Header- und Footer"));
  setAttribute(Qt::WA_DeleteOnClose);
  resize(337, 233);
  auto *group = new QGroupBox(QStringLiteral("Variablen für Header- und Footer:"), this);
  auto *form = new QFormLayout(group);
  // Each row ties a member pointer to its texts, so the loop below can fill the public edit fields
  // without naming them one by one.
  const struct {
    QLineEdit *TformPrintOptionsHelp::*Field;
    const char *Name, *Placeholder, *Caption;
  } fields[] = {
      {&TformPrintOptionsHelp::editPageCount, "editPageCount", "$pagecount$", "Anzahl der Seiten"},
      {&TformPrintOptionsHelp::editPageNum, "editPageNum", "$pagenum$", "Nummer der aktuell gedruckten Seite"},
      {&TformPrintOptionsHelp::editDate, "editDate", "$date$", "Datum"},
      {&TformPrintOptionsHelp::editTime, "editTime", "$time$", "Uhrzeit"},
      {&TformPrintOptionsHelp::editFileName, "editFileName", "$filename$", "Dateiname (ohne Pfad)"},
      {&TformPrintOptionsHelp::editFilePath, "editFilePath", "$filepath$", "Dateiname (mit Pfad)"},
      {&TformPrintOptionsHelp::editProject, "editProject", "$project$", "Name des Projekts (nur wenn geöffnet)"},
  };
  for (const auto &f : fields) {
    auto *edit = new QLineEdit(QString::fromLatin1(f.Placeholder), group);
    edit->setObjectName(QString::fromLatin1(f.Name));
    edit->setReadOnly(true);
    // QLineEdit's own text dragging stays off, because eventFilter starts the drag and adds the
    // private MIME type.
    edit->setDragEnabled(false);
    edit->installEventFilter(this);
    this->*f.Field = edit;
    form->addRow(edit, new QLabel(QString::fromUtf8(f.Caption), group));
  }
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(group);
  StartDrag = [this](QLineEdit *field) { Drag(field); };
}

QString TformPrintOptionsHelp::MimeType() { return QStringLiteral("application/x-halvetra-placeholder"); }

bool TformPrintOptionsHelp::eventFilter(QObject *watched, QEvent *event) {
  auto *field = qobject_cast<QLineEdit *>(watched);
  if (!field)
    return QDialog::eventFilter(watched, event);
  switch (event->type()) {
  case QEvent::MouseButtonPress:
    if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
      FPressed = field;
    break;
  case QEvent::MouseButtonRelease:
    FPressed = nullptr;
    break;
  case QEvent::MouseMove: {
    auto *mouse = static_cast<QMouseEvent *>(event);
    // The drag starts only once the held mouse leaves the field, so a click
    // inside it can still select its text.
    if (FPressed == field && (mouse->buttons() & Qt::LeftButton) &&
        !field->rect().contains(mouse->position().toPoint())) {
      // Cleared before the call, since a real drag runs its own event loop and later moves must
      // not start a second one.
      FPressed = nullptr;
      if (StartDrag)
        StartDrag(field);
      return true;
    }
    break;
  }
  default:
    break;
  }
  return QDialog::eventFilter(watched, event);
}

void TformPrintOptionsHelp::Drag(QLineEdit *field) {
  // Qt disposes of the QDrag after the drag, and the QMimeData belongs to it from setMimeData on,
  // so neither is deleted here.
  auto *drag = new QDrag(field);
  auto *data = new QMimeData;
  data->setData(MimeType(), field->text().toUtf8());
  data->setText(field->text());
  drag->setMimeData(data);
  drag->exec(Qt::CopyAction);
}
