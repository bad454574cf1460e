// The insert-link dialog: the target of a link, a file of the site relative to the document or a URL with its protocol.
#include "webtools/uInsertLink.h"

#include "platform/ui/ModalRunner.h"
#include "services/widgets/hvDialogButtons.h"
#include "services/hvMultiLanguage.h"
#include "webtools/uLabelledRow.h"
#include "webtools/uLinkPath.h"

#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Order matches comboBoxProtocol; the recognised ones are found case-sensitively.
const char *const kProtocols[] = {"", "file://", "ftp://", "http://", "https://", "mailto:"};
const char *const kRecognised[] = {"http://", "https://", "ftp://", "mailto:"};

constexpr QLatin1StringView kDocumentFilter(
    "Kompatible Dateien|*.txt;*.html;*.shtml;*.htm;*.xhtml;*.php;*.php3;*.php4;*.phtml;*.css;*.js;*.java;*.pl;"
    "*.sql;*.xml;*.xsl;*.xslt;*.ini|Alle Dateien|*.*|Projekt-Dateien|*.hvp|Text|*.txt|"
    "HTML|*.html;*.shtml;*.htm;*.xhtml|PHP|*.php;*.php3;*.php4;*.phtml|CSS|*.css|Javascript|*.js|Java|*.java|"
    "Perl|*.pl|SQL|*.sql|XML|*.xml;*.xsl;*.xslt|INI|*.ini|Bild-Dateien|*.gif;*.jpg;*.jpeg;*.bmp");

QString RecognisedProtocol(const QString &text) {
  for (const char *protocol : kRecognised)
    if (text.startsWith(QLatin1String(protocol)))
      return QLatin1String(protocol);
  return QString();
}

QLineEdit *LabelledEdit(QWidget *group, QFormLayout *form, const char *name, const char *labelName,
                        const QString &caption) {
  auto *edit = Named<QLineEdit>(group, name);
  AddLabelledRow(form, group, labelName, caption, edit);
  return edit;
}

}  // namespace

TformInsertLink::TformInsertLink(QWidget *parent, TInsertLinkSources sources, TOpenDialogMemory &openDialog)
    : QDialog(parent), FSources(std::move(sources)), FOpenDialog(openDialog) {
  setObjectName(QStringLiteral("formInsertLink"));
  setWindowTitle(QStringLiteral("Link einfügen"));
  multiLanguage = new ThvMultiLanguage(this);
  multiLanguage->setObjectName(QStringLiteral("multiLanguage"));

  groupBox = new QGroupBox(QStringLiteral("Art des Links"), this);
  groupBox->setObjectName(QStringLiteral("groupBox"));
  radioButtonExtern = new QRadioButton(QStringLiteral("Extern (Link zu einer URL)"), groupBox);
  radioButtonExtern->setObjectName(QStringLiteral("radioButtonExtern"));
  radioButtonIntern = new QRadioButton(QStringLiteral("Intern (Link innerhalb einer Webseite)"), groupBox);
  radioButtonIntern->setObjectName(QStringLiteral("radioButtonIntern"));
  auto *kinds = new QVBoxLayout(groupBox);
  kinds->addWidget(radioButtonExtern);
  kinds->addWidget(radioButtonIntern);

  groupBoxIntern = new QGroupBox(QStringLiteral("Link auf..."), this);
  groupBoxIntern->setObjectName(QStringLiteral("groupBoxIntern"));
  auto *intern = new QFormLayout(groupBoxIntern);
  editDir = LabelledEdit(groupBoxIntern, intern, "editDir", "labelDir", QStringLiteral("Datei:"));
  buttonDir = new QPushButton(QStringLiteral("..."), groupBoxIntern);
  buttonDir->setObjectName(QStringLiteral("buttonDir"));
  buttonDir->setToolTip(QStringLiteral("Datei wählen"));
  intern->addRow(QString(), buttonDir);
  editAnchor = LabelledEdit(groupBoxIntern, intern, "editAnchor", "labelAnchor",
                            QStringLiteral("Anker innerhalb der Datei:"));

  groupBoxExtern = new QGroupBox(QStringLiteral("Link auf..."), this);
  groupBoxExtern->setObjectName(QStringLiteral("groupBoxExtern"));
  auto *externForm = new QFormLayout(groupBoxExtern);
  comboBoxProtocol = new QComboBox(groupBoxExtern);
  comboBoxProtocol->setObjectName(QStringLiteral("comboBoxProtocol"));
  comboBoxProtocol->setEditable(true);
  for (const char *protocol : kProtocols)
    comboBoxProtocol->addItem(QLatin1String(protocol));
  comboBoxProtocol->setCurrentText(QStringLiteral("http://"));
  AddLabelledRow(externForm, groupBoxExtern, "labelProtocol", QStringLiteral("Protokoll:"), comboBoxProtocol);
  editUrl = LabelledEdit(groupBoxExtern, externForm, "editUrl", "labelUrl", QStringLiteral("URL:"));

  QHBoxLayout *buttons = OkCancelRow(this, buttonOk, buttonCancel);
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(groupBox);
  layout->addWidget(groupBoxIntern);
  layout->addWidget(groupBoxExtern);
  layout->addLayout(buttons);

  // As designed: an external link until the start text says otherwise.
  radioButtonExtern->setChecked(true);
  radioButtonClick();

  connect(radioButtonExtern, &QRadioButton::toggled, this, &TformInsertLink::radioButtonClick);
  connect(radioButtonIntern, &QRadioButton::toggled, this, &TformInsertLink::radioButtonClick);
  connect(buttonDir, &QPushButton::clicked, this, &TformInsertLink::buttonDirClick);
  multiLanguage->Loaded();
}

void TformInsertLink::radioButtonClick() {
  groupBoxIntern->setVisible(radioButtonIntern->isChecked());
  groupBoxExtern->setVisible(radioButtonExtern->isChecked());
}

void TformInsertLink::StartOpenDialogByRule() {
  FOpenDialog.Folder =
      LinkStartFolder(FSources.DocumentFile, FSources.ProjectOpen, FSources.ProjectFilesDir, FSources.ExplorerFolder);
  FOpenDialog.FileName.clear();
}

void TformInsertLink::Prepare(const QString &start) {
  QString text = start.trimmed();
  if (text.isEmpty()) {
    StartOpenDialogByRule();
    const QString clip = QGuiApplication::clipboard()->text().trimmed();
    if (!RecognisedProtocol(clip).isEmpty())
      text = clip;
  }
  if (text.isEmpty())
    return;
  const QString protocol = RecognisedProtocol(text);
  if (!protocol.isEmpty()) {
    radioButtonExtern->setChecked(true);
    comboBoxProtocol->setCurrentIndex(comboBoxProtocol->findText(protocol));
    editUrl->setText(text.mid(protocol.length()));
    return;
  }
  radioButtonIntern->setChecked(true);
  // Expanded against the document's folder without touching the process's folder.
  const QString folder =
      FSources.DocumentFile.isEmpty() ? QString() : QFileInfo(FSources.DocumentFile).absolutePath();
  const QFileInfo target(folder.isEmpty() ? text : QDir(folder).absoluteFilePath(text));
  if (target.isFile()) {
    FOpenDialog.Folder = target.absolutePath();
    FOpenDialog.FileName = target.absoluteFilePath();
    editDir->setText(text);
  } else {
    StartOpenDialogByRule();
  }
}

QString TformInsertLink::LinkText() const {
  if (radioButtonIntern->isChecked()) {
    QString link = editDir->text().trimmed().isEmpty() ? QString() : editDir->text();
    if (!editAnchor->text().trimmed().isEmpty())
      link += u'#' + editAnchor->text();
    return link;
  }
  if (editUrl->text().trimmed().isEmpty())
    return QString();
  const QString protocol = comboBoxProtocol->currentText();
  return (protocol.trimmed().isEmpty() ? QString() : protocol) + editUrl->text();
}

void TformInsertLink::buttonDirClick() {
  int filterIndex = FOpenDialog.FilterIndex;
  const QString startAt = FOpenDialog.FileName.isEmpty() ? FOpenDialog.Folder : FOpenDialog.FileName;
  const QString fileName = AskOpenFileName(this, buttonDir->toolTip(), startAt, kDocumentFilter, &filterIndex);
  FOpenDialog.FilterIndex = filterIndex;
  if (fileName.isEmpty())
    return;
  FOpenDialog.Folder = QFileInfo(fileName).absolutePath();
  FOpenDialog.FileName = fileName;
  editDir->setText(RelativeLinkPath(FSources.DocumentFile, fileName));
}

TOpenDialogMemory &SharedOpenDialog() {
  static TOpenDialogMemory memory;
  return memory;
}

QString ShowInsertLinkDialog(QWidget *owner, const TInsertLinkSources &sources, const QString &startText) {
  TformInsertLink dialog(owner, sources, SharedOpenDialog());
  dialog.Prepare(startText);
  if (ExecModal(&dialog) != 1)
    return QLatin1String(LinkCancelled);
  return dialog.LinkText();
}
