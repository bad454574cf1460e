// The print options dialog: header and footer texts, print flags, printer setup and margins.
#include "settings/uPrintOptions.h"

#include "services/widgets/hvDialogButtons.h"
#include "settings/uPrintOptionsHelp.h"

#include <QCheckBox>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QVBoxLayout>

// Lays out twelve header and footer edits, three print flags and the buttons, and lets
// placeholders be dragged into the edits from a separate palette window. SetTexts and Texts
// exchange the values by their index in Edits(), while printer setup and margins go to callbacks
// set by the owner. The constructor installs the dialog as event filter on each edit, so
// eventFilter can take the palette's drags before the edit sees them. DoHelp makes the palette on
// first use, and done() closes it with the dialog.
TformPrintOptions::TformPrintOptions(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("formPrintOptions"));
  setWindowTitle(QStringLiteral("Drucker einrichten"));
  setProperty("HelpKeyword", QStringLiteral("print"));
  resize(505, 369);

  auto *texts = new QGroupBox(QStringLiteral("Header- und Footer-Einstellungen"), this);
  auto *page = new QGroupBox(QStringLiteral("Seiteninhalt"), texts);
  page->setObjectName(QStringLiteral("panelContent"));
  auto *grid = new QGridLayout(page);
  // The position in this table picks the member, the object name and the grid cell. It must agree
  // with names and with Edits(), or texts would land in the wrong field.
  QLineEdit **fields[] = {&editHeaderAA, &editHeaderAB, &editHeaderAC, &editHeaderBA, &editHeaderBB, &editHeaderBC,
                          &editFooterAA, &editFooterAB, &editFooterAC, &editFooterBA, &editFooterBB, &editFooterBC};
  const char *names[] = {"editHeaderAA", "editHeaderAB", "editHeaderAC", "editHeaderBA", "editHeaderBB", "editHeaderBC",
                         "editFooterAA", "editFooterAB", "editFooterAC", "editFooterBA", "editFooterBB", "editFooterBC"};
  auto *header = new QLabel(QStringLiteral("Header"), page);
  header->setObjectName(QStringLiteral("labelHeader"));
  auto *footer = new QLabel(QStringLiteral("Footer"), page);
  footer->setObjectName(QStringLiteral("labelFooter"));
  grid->addWidget(header, 0, 0);
  grid->addWidget(footer, 3, 0);
  // Rows 0 and 3 hold the labels. Index 4, editHeaderBB, goes to row 1 + 4 / 3 = 2 and column 1;
  // index 11, editFooterBC, goes to row 4 + 5 / 3 = 5 and column 2.
  for (int i = 0; i < 12; ++i) {
    auto *edit = new QLineEdit(page);
    edit->setObjectName(QString::fromLatin1(names[i]));
    edit->installEventFilter(this);
    *fields[i] = edit;
    // Two rows of three below each label.
    grid->addWidget(edit, (i < 6 ? 1 : 4) + (i % 6) / 3, i % 3);
  }
  buttonHelp = new QPushButton(QStringLiteral("&Variablen-Erklärung"), texts);
  buttonHelp->setObjectName(QStringLiteral("buttonHelp"));
  auto *textsLayout = new QVBoxLayout(texts);
  textsLayout->addWidget(page);
  textsLayout->addWidget(buttonHelp, 0, Qt::AlignRight);

  auto *options = new QGroupBox(QStringLiteral("Optionen"), this);
  checkBoxHighlight = new QCheckBox(QStringLiteral("Highlighting"), options);
  checkBoxHighlight->setObjectName(QStringLiteral("checkBoxHighlight"));
  checkBoxLineNumbers = new QCheckBox(QStringLiteral("Zeilennummern"), options);
  checkBoxLineNumbers->setObjectName(QStringLiteral("checkBoxLineNumbers"));
  checkBoxBackground = new QCheckBox(QStringLiteral("Farbiger Hintergrund"), options);
  checkBoxBackground->setObjectName(QStringLiteral("checkBoxBackground"));
  buttonSetup = new QPushButton(QStringLiteral("&Drucker einrichten"), options);
  buttonSetup->setObjectName(QStringLiteral("buttonSetup"));
  buttonMargins = new QPushButton(QStringLiteral("&Ränder einstellen"), options);
  buttonMargins->setObjectName(QStringLiteral("buttonMargins"));
  auto *optionsLayout = new QGridLayout(options);
  optionsLayout->addWidget(checkBoxHighlight, 0, 0);
  optionsLayout->addWidget(checkBoxLineNumbers, 1, 0);
  optionsLayout->addWidget(checkBoxBackground, 2, 0);
  optionsLayout->addWidget(buttonSetup, 0, 1);
  optionsLayout->addWidget(buttonMargins, 1, 1);

  auto *layout = new QVBoxLayout(this);
  layout->addWidget(texts);
  layout->addWidget(options);
  layout->addLayout(OkCancelRow(this, buttonOk, buttonCancel));

  connect(buttonHelp, &QPushButton::clicked, this, &TformPrintOptions::DoHelp);
  // The callback is looked up at the click, so it can be set after construction. While it is unset
  // the button does nothing.
  connect(buttonSetup, &QPushButton::clicked, this, [this] {
    if (OnPrintSetup)
      OnPrintSetup();
  });
  connect(buttonMargins, &QPushButton::clicked, this, [this] {
    if (OnSetMargins)
      OnSetMargins();
  });
}

std::array<QLineEdit *, 12> TformPrintOptions::Edits() const {
  return {editHeaderAA, editHeaderAB, editHeaderAC, editHeaderBA, editHeaderBB, editHeaderBC,
          editFooterAA, editFooterAB, editFooterAC, editFooterBA, editFooterBB, editFooterBC};
}

void TformPrintOptions::SetTexts(const std::array<QString, 12> &texts) {
  const auto edits = Edits();
  for (size_t i = 0; i < edits.size(); ++i)
    edits[i]->setText(texts[i]);
}

std::array<QString, 12> TformPrintOptions::Texts() const {
  std::array<QString, 12> texts;
  const auto edits = Edits();
  for (size_t i = 0; i < edits.size(); ++i)
    texts[i] = edits[i]->text();
  return texts;
}

TformPrintOptionsHelp *TformPrintOptions::HelpWindow() const { return FHelp; }

void TformPrintOptions::DoHelp() {
  // FHelp is a QPointer and turns null by itself when the palette is destroyed, for example along
  // with its parent. The next click then makes a new one.
  if (!FHelp) {
    FHelp = new TformPrintOptionsHelp(HelpParent ? HelpParent : this);
    // Centres the palette on the dialog. With the dialog's centre at (500, 400) and a palette of
    // 300 by 200, whose own centre is (149, 99), the top left corner goes to (351, 301). This
    // happens only on creation, so a palette the user has moved keeps its place.
    FHelp->move(geometry().center() - FHelp->rect().center());
  }
  FHelp->show();
  FHelp->raise();
}

// The palette may belong to HelpParent instead of this dialog, and would then stay on screen
// without this call.
void TformPrintOptions::FormClose() {
  if (FHelp)
    FHelp->close();
}

// accept() and reject() both end in done(), so this one override covers OK, Cancel and Escape.
void TformPrintOptions::done(int result) {
  FormClose();
  QDialog::done(result);
}

// Returning true keeps the event from the edit, which would otherwise handle the drag itself.
// Everything but drag enter, drag move and drop on a line edit goes to the base class.
bool TformPrintOptions::eventFilter(QObject *watched, QEvent *event) {
  auto *edit = qobject_cast<QLineEdit *>(watched);
  const QEvent::Type type = event->type();
  if (!edit || (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop))
    return QDialog::eventFilter(watched, event);
  // The cast holds because the type was tested above, and Qt's drag enter and drag move events
  // both derive from QDropEvent.
  auto *drop = static_cast<QDropEvent *>(event);
  // Only the palette's placeholders are taken here; other drags keep the edit's own handling.
  if (!drop->mimeData()->hasFormat(TformPrintOptionsHelp::MimeType()))
    return QDialog::eventFilter(watched, event);
  // accept() keeps the action set here, whereas acceptProposedAction() would put the proposed one
  // in its place. The drag enter has to be accepted too, or Qt sends no moves and no drop to the
  // edit.
  drop->setDropAction(Qt::CopyAction);
  drop->accept();
  if (type == QEvent::Drop)
    DoEditDragDrop(edit, QString::fromUtf8(drop->mimeData()->data(TformPrintOptionsHelp::MimeType())));
  else
    DoEditDragOver(edit, drop->position().toPoint());
  return true;
}

// Moves the text cursor along with the mouse, which shows where the placeholder will go and also
// fixes the place for the drop.
void TformPrintOptions::DoEditDragOver(QLineEdit *edit, QPoint position) {
  edit->setFocus();
  edit->setCursorPosition(edit->cursorPositionAt(position));
}

// The drop's own position is not used: insert() writes at the cursor, which the last drag enter or
// move has placed.
void TformPrintOptions::DoEditDragDrop(QLineEdit *edit, const QString &text) {
  edit->setFocus();
  edit->insert(text);
}
