// The hex viewer's dialog.
#include "plugins/brimcell/dllform.h"

#include "plugins/brimcell/HexEditor.h"
#include "plugins/frame/dllform.h"
#include "platform/ui/FileDialogLocale.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace brimcell {

// Wires a file dialog to the hexadecimal grid. The tool bar's action runs that dialog, and the
// chosen path goes through OpenFile to the grid first, then to the status bar and the caption. The
// click runs under GuardHandler, so a load that throws ends in an error box while the form stays
// open. RunPluginDialog is the way in: it builds the form on the stack and returns once the user
// has closed it.
QStringList OpenFilters() {
  static const char kFilter[] =
      "Kompatible Dateien|*.txt;*.hvp;*.html;*.htm;*.xhtml;*.shtml;*.tpl;*.php;*.php3;*.php4;*.phtml;*.inc;*.css;*.js;"
      "*.sql;*.xml;*.xsl;*.xslt;*.ini;*.cfg;|Alle Dateien|*.*|Projekt-Dateien|*.hvp|Text|*.txt|"
      "HTML|*.html;*.htm;*.xhtml;*.shtml;*.tpl;|PHP|*.php;*.php3;*.php4;*.phtml;*.inc;|CSS|*.css;|"
      "Javascript|*.js;|SQL|*.sql;|XML|*.xml;*.xsl;*.xslt;|INI|*.ini;*.cfg;|"
      "Bild-Dateien|*.gif;*.jpg;*.jpeg;*.bmp;*.png";
  const QStringList parts = QString::fromLatin1(kFilter).split(u'|');
  QStringList filters;
  // Captions and patterns alternate, so the loop takes two parts at a time; "CSS|*.css;" becomes
  // "CSS (*.css)". The bound i + 1 skips a last caption that has no patterns.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QStringList patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts);
    // "*.*" matches every name on Windows, also those without a dot.
    patterns.replaceInStrings(QStringLiteral("*.*"), QStringLiteral("*"));
    filters << parts[i] + QStringLiteral(" (") + patterns.join(u' ') + u')';
  }
  return filters;
}

TForm1::TForm1(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("Form1"));
  // The caption is the name the program lists the plug-in under.
  setWindowTitle(QStringLiteral("Hex-Betrachter"));
  barHex = new QToolBar(this);
  barHex->setObjectName(QStringLiteral("barHex"));
  barHexOpen = barHex->addAction(QIcon::fromTheme(QStringLiteral("document-open")), QStringLiteral("Datei öffnen"));
  barHexOpen->setObjectName(QStringLiteral("barHexOpen"));
  barHexOpen->setToolTip(QStringLiteral("Datei öffnen"));
  connect(barHexOpen, &QAction::triggered, this, [this] { GuardHandler(this, [this] { barHexOpenClick(); }); });
  hexEditor = new THexEditor(this);
  hexEditor->setObjectName(QStringLiteral("hexEditor"));
  barStatus = new QStatusBar(this);
  barStatus->setObjectName(QStringLiteral("barStatus"));
  barStatus->setSizeGripEnabled(false);
  dlgOpen = new QFileDialog(this);
  dlgOpen->setObjectName(QStringLiteral("dlgOpen"));
  dlgOpen->setOption(QFileDialog::DontUseNativeDialog);
  dlgOpen->setFileMode(QFileDialog::ExistingFile);
  dlgOpen->setAcceptMode(QFileDialog::AcceptOpen);
  // Not a literal: the dialog remembers its folder in QtWidgets, which outlives this library.
  dlgOpen->setDirectory(QDir::rootPath());
  dlgOpen->setNameFilters(OpenFilters());
  UseProgramLocaleInFileList(*dlgOpen);

  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(barHex);
  // The stretch of 1 gives the grid the height the two bars leave over.
  layout->addWidget(hexEditor, 1);
  layout->addWidget(barStatus);
  setFixedSize(593, 367);
  // Has to follow setWindowTitle, because FormCreate copies the caption.
  FormCreate();
}

void TForm1::FormCreate() {
  PluginResultText.clear();
  PluginResultType = 0;
  // Kept apart from the caption so that a second file replaces the first one's name instead of
  // being appended to it.
  BaseCaption = windowTitle();
}

void TForm1::barHexOpenClick() {
  if (dlgOpen->exec() != QDialog::Accepted || dlgOpen->selectedFiles().isEmpty())
    return;
  OpenFile(dlgOpen->selectedFiles().first());
}

void TForm1::OpenFile(const QString &path) {
  // Comes first because it may throw: the status bar and the caption then still name the file the
  // grid shows.
  hexEditor->LoadFromFile(path);
  barStatus->showMessage(path);
  setWindowTitle(BaseCaption + QStringLiteral(" - [") + QFileInfo(path).fileName() + u']');
}

}  // namespace brimcell

void RunPluginDialog(QWidget *parent, const TPluginInput &input) {
  // The grid shows files only, so the host's text goes unread and the result stays empty.
  Q_UNUSED(input);
  brimcell::TForm1 form(parent);
  form.exec();
}
