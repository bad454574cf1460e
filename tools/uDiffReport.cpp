// The comparison report window: shows the report text, saves it and copies it.
#include "tools/uDiffReport.h"

#include "platform/text/ProgramFiles.h"
#include "platform/text/Windows1252.h"
#include "platform/ui/MessageBox.h"
#include "services/hvMultiLanguage.h"
#include "services/widgets/hvSaveDialog.h"
#include "tools/uDiffTexts.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

// Shows a report in a read-only box and lets the user copy it or save it to a file. SetReport
// keeps the text unchanged in FReport and gives the box a display copy, so copying and saving do
// not depend on what the widget does to line ends. The save button asks for a name and passes it
// to SaveReport, which picks the encoding and writes the file. AllFilesFilter and FavoriteFolders
// are read at each click on save, so the caller sets them before showing the window.
TformDiffReport *formDiffReport = nullptr;

TformDiffReport::TformDiffReport(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TformDiffReport"));
  setWindowTitle(DiffText(DiffTexts::ReportCaption));
  setMinimumSize(585, 300);
  auto *layout = new QVBoxLayout(this);
  auto *top = new QHBoxLayout;
  imageIcon = new QLabel(this);
  imageIcon->setObjectName(QStringLiteral("imageIcon"));
  imageIcon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
  imageIcon->setAlignment(Qt::AlignTop);
  top->addWidget(imageIcon);
  richEditReport = new QPlainTextEdit(this);
  richEditReport->setObjectName(QStringLiteral("richEditReport"));
  richEditReport->setReadOnly(true);
  // Compared lines may be long; unwrapped, each keeps its plus or minus mark at the start of its
  // own row.
  richEditReport->setLineWrapMode(QPlainTextEdit::NoWrap);
  richEditReport->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  richEditReport->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  top->addWidget(richEditReport, 1);
  layout->addLayout(top, 1);
  auto *buttons = new QHBoxLayout;
  buttonSave = new QPushButton(DiffText(DiffTexts::ReportSave), this);
  buttonSave->setObjectName(QStringLiteral("buttonSave"));
  buttonSave->setToolTip(DiffText(DiffTexts::ReportSaveHint));
  buttonCopy = new QPushButton(DiffText(DiffTexts::ReportCopy), this);
  buttonCopy->setObjectName(QStringLiteral("buttonCopy"));
  buttonCopy->setToolTip(DiffText(DiffTexts::ReportCopyHint));
  buttonOk = new QPushButton(DiffText(DiffTexts::ReportOk), this);
  buttonOk->setObjectName(QStringLiteral("buttonOk"));
  buttonOk->setDefault(true);
  buttons->addWidget(buttonSave);
  buttons->addWidget(buttonCopy);
  buttons->addStretch(1);
  buttons->addWidget(buttonOk);
  layout->addLayout(buttons);
  connect(buttonSave, &QPushButton::clicked, this, [this] { buttonSaveClick(); });
  connect(buttonCopy, &QPushButton::clicked, this, [this] { buttonCopyClick(); });
  connect(buttonOk, &QPushButton::clicked, this, &QDialog::accept);
  resize(640, 420);

  dlgSave = new ThvSaveDialog(this);
  dlgSave->setObjectName(QStringLiteral("dlgSave"));
  multiLanguage = new ThvMultiLanguage(this);
  multiLanguage->setObjectName(QStringLiteral("multiLanguage"));
  multiLanguage->Loaded();
}

TformDiffReport::~TformDiffReport() {
  // barDiffReportClick tests this pointer to decide whether to build a new window, so it must not
  // outlive the one it names.
  if (formDiffReport == this)
    formDiffReport = nullptr;
}

void TformDiffReport::SetReport(const QString &Text) {
  FReport = Text;
  richEditReport->setPlainText(QString(Text).replace(QLatin1String("\r\n"), QLatin1String("\n")));
  richEditReport->moveCursor(QTextCursor::Start);
}

void TformDiffReport::buttonCopyClick() {
  QApplication::clipboard()->setText(FReport);
}

void TformDiffReport::buttonSaveClick() {
  dlgSave->Title = buttonSave->toolTip();
  dlgSave->FileName = QStringLiteral("error.txt");
  dlgSave->Filter = QStringLiteral("Text|*.txt|") + AllFilesFilter;
  dlgSave->Folders = FavoriteFolders;
  if (!dlgSave->Execute(this))
    return;
  QString name = dlgSave->FileName;
  // A name typed as diff becomes diff.txt, while diff.log keeps its own extension.
  if (QFileInfo(name).suffix().isEmpty())
    name += QStringLiteral(".txt");
  QString error;
  if (!SaveReport(name, &error))
    ShowMessageBox(this, error, windowTitle(), MB_ICONERROR);
}

bool TformDiffReport::SaveReport(const QString &FileName, QString *error) const {
  QString lines;
  // Splitting and rejoining gives the last line its CR LF as well, which the text from BuildReport
  // lacks. An empty report still yields one CR LF, because split then returns a single empty part.
  for (const QString &line : FReport.split(QLatin1String("\r\n")))
    lines += line + QLatin1String("\r\n");
  // The test covers the whole text, so a single character outside Windows-1252 switches the entire
  // file to UTF-8. toUtf8 adds no byte-order mark.
  const QByteArray bytes =
      CanEncodeWindows1252(lines) ? EncodeWindows1252(lines) : lines.toUtf8();
  return WriteFileAtomic(FileName, bytes, error);
}
