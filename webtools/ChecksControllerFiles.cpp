// The files check of the check page: every file the active document refers to, whether it exists, and re-pointing a reference.
#include "webtools/ChecksController.h"

#include "codeassist/uPHPInspector.h"
#include "documents/uChild.h"
#include "services/FrameHost.h"
#include "services/widgets/hvOpenDialog.h"
#include "services/WindowHelpers.h"
#include "webtools/uCheckList.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QImageReader>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>

namespace {

enum TFilesCheckImage { fciMissing = 0, fciExisting = 1, fciFolder = 2 };

// The three state images and the thumbnails, each fitted centred into the size on the window colour.
QIcon StateIcon(TFilesCheckImage image, const QSize &size) {
  // Built on the first call rather than at program start, when no application object exists yet,
  // and then kept for later icons.
  static QFileIconProvider provider;
  const QIcon source = image == fciFolder     ? provider.icon(QFileIconProvider::Folder)
                       : image == fciExisting ? provider.icon(QFileIconProvider::File)
                                              : QApplication::style()->standardIcon(QStyle::SP_MessageBoxCritical);
  QImage picture = source.pixmap(size).toImage();
  ScaleBitmapToFit(picture, size.width(), size.height());
  return QIcon(QPixmap::fromImage(picture));
}

// A null icon when the picture cannot be read.
QIcon Thumbnail(const QString &fileName, const QSize &size) {
  QImage picture = QImageReader(fileName).read();
  if (picture.isNull())
    return {};
  ScaleBitmapToFit(picture, size.width(), size.height());
  return QIcon(QPixmap::fromImage(picture));
}

}  // namespace

// The path a reference names, taken relative to the document's folder; the process's own folder is never touched.
static QString FilesCheckTarget(const QString &documentFileName, const QString &reference) {
  // For a document /www/site/index.html the reference ../img/a.png becomes /www/img/a.png. An
  // untitled document comes with an empty name and so has no folder; its references are only
  // tidied, as absolute ones are.
  const QFileInfo document(documentFileName);
  const QString folder = document.isAbsolute() ? document.absolutePath() : QString();
  if (QFileInfo(reference).isAbsolute() || folder.isEmpty())
    return QDir::cleanPath(reference);
  return QDir::cleanPath(folder + QLatin1Char('/') + reference);
}

// Single quotes are looked for first in the whole expression, double quotes only when there are
// none. From dirname(__FILE__) . '/inc/a.php' it returns /inc/a.php. A quote that is never closed
// takes the rest of the text, and an expression without quotes comes back unchanged.
QString PhpIncludeReference(const QString &expression) {
  for (const QChar quote : {QLatin1Char('\''), QLatin1Char('"')}) {
    const int first = expression.indexOf(quote);
    if (first < 0)
      continue;
    const int second = expression.indexOf(quote, first + 1);
    return (second < 0 ? expression.mid(first + 1) : expression.mid(first + 1, second - first - 1)).trimmed();
  }
  return expression;
}

void AddFilesCheckEntry(QTreeWidget *list, QString reference, const QString &kind, const QString &documentFileName,
                        bool details, const QSize &thumbnailSize) {
  const QString trimmed = reference.trimmed();
  if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')) || reference == QLatin1String("./") ||
      reference == QLatin1String("/") || reference == QLatin1String("..") || reference == QLatin1String("."))
    return;
  // Links that differ only in their query name the same file: view.php?id=3 and view.php?id=4 both
  // become view.php and share one row with the count 2.
  const int query = reference.indexOf(QLatin1Char('?'));
  if (query >= 0)
    reference.truncate(query);
  for (int i = 0; i < list->topLevelItemCount(); ++i) {
    QTreeWidgetItem *row = list->topLevelItem(i);
    // References are compared as written and per kind, so a.html and ./a.html get separate rows,
    // as does one file used both as a link and as a frame.
    if (row->text(0) == reference && row->text(1) == kind) {
      row->setText(2, QString::number(row->text(2).toInt() + 1));
      return;
    }
  }
  const QString target = FilesCheckTarget(documentFileName, reference);
  const QFileInfo info(target);
  const QSize iconSize = details ? QSize(16, 16) : thumbnailSize;
  QIcon icon;
  // An existing file that cannot be read takes the missing image too; a folder gets its own.
  if (!info.isFile() || !info.isReadable()) {
    icon = StateIcon(info.isDir() ? fciFolder : fciMissing, iconSize);
  } else {
    static const QStringList pictures{"png", "jpg", "jpeg", "gif", "bmp"};
    // Pictures are loaded only for the tile view, as the 16 by 16 icons of the details view would
    // not show them usefully.
    if (!details && kind == QLatin1String("HTML-Image") && pictures.contains(info.suffix().toLower()))
      icon = Thumbnail(target, iconSize);
    // An existing file the thumbnail cannot show is still an existing file, never shown as missing.
    if (icon.isNull())
      icon = StateIcon(fciExisting, iconSize);
  }
  QTreeWidgetItem *row = AddCheckRow(list, {reference, kind, QStringLiteral("1")});
  row->setIcon(0, icon);
  // The resolved path travels with the row for opening and for the file dialog. Column 0 keeps the
  // reference as written, because DoCheckFilesAssociateChange searches the document for exactly
  // that text.
  row->setData(0, Qt::UserRole, target);
}

// Tag 0, from the button, the refresh command and the frame's action, keeps the view as it is. The
// view is stored before the document is looked for, so the choice holds even when no check can
// run.
void TChecksController::DoExecuteCheckFiles(int tag) {
  if (tag == 1)
    FFilesCheckDetails = true;
  else if (tag == 2)
    FFilesCheckDetails = false;
  if (BeginCheckCommand(0))
    RunFilesCheck(nullptr);
}

// For the document the refresh or command made CurrentChild: a refresh may run for a document that is
// not (or no longer) the active one.
void TChecksController::RunFilesCheck(QObject *) {
  // When CurrentChild is null, BeginCheckRun falls back on the active document.
  TformChild *child = BeginCheckRun(CurrentChild, 0);
  if (!child || child->NotesShown())
    return;
  const QSize thumbnailSize = FHost.ThumbnailSize();
  listViewFiles->setIconSize(FFilesCheckDetails ? QSize(16, 16) : thumbnailSize);
  listViewFiles->setUpdatesEnabled(false);
  listViewFiles->clear();
  const QString fileName = child->Untitled() ? QString() : child->FileName();
  FHtmlParser.SetHTML(child->srcEdit->Lines()->ToStringList());
  FHtmlParser.Execute();
  const TParsed &parsed = FHtmlParser.Parsed();
  const std::pair<const QStringList *, const char *> kinds[] = {
      {&parsed.Locallinks, "HTML-Link"}, {&parsed.Images, "HTML-Image"}, {&parsed.FramePages, "HTML-Frame"}};
  for (const auto &[references, kind] : kinds)
    for (const QString &reference : *references)
      AddFilesCheckEntry(listViewFiles, reference, QLatin1String(kind), fileName, FFilesCheckDetails, thumbnailSize);
  // The parser belongs to the frame, not to this check, so it is loaded with this document's text
  // before its includes are read.
  TPHPSource *phpSource = FHost.PhpSource();
  phpSource->SetText(child->srcEdit->Text());
  for (int i = 0; i < phpSource->GetIncludeCount(); ++i)
    AddFilesCheckEntry(listViewFiles, PhpIncludeReference(phpSource->GetInclude(i)->FileExpression),
                       QStringLiteral("PHP-Include"), fileName, FFilesCheckDetails, thumbnailSize);
  SortCheckList(listViewFiles);
  listViewFiles->setUpdatesEnabled(true);
}

void TChecksController::popupFilesCheckViewPopup() {
  // Brings both check marks in line with FFilesCheckDetails. setChecked does not emit triggered,
  // so this starts no check.
  for (QAction *item : popupFilesCheckView->actions()) {
    if (item->objectName() == QLatin1String("popupFilesCheckViewReport"))
      item->setChecked(FFilesCheckDetails);
    else if (item->objectName() == QLatin1String("popupFilesCheckViewIcon"))
      item->setChecked(!FFilesCheckDetails);
  }
}

void TChecksController::DoCheckFilesOpen() {
  const QTreeWidgetItem *row = listViewFiles->currentItem();
  if (!row)
    return;
  FHost.OpenListedFile(row->data(0, Qt::UserRole).toString());
}

void TChecksController::DoCheckFilesAssociateChange() {
  auto *child = dynamic_cast<TformChild *>(FHost.CommandDocument());
  const QTreeWidgetItem *row = listViewFiles->currentItem();
  if (!child || !row || child->NotesShown())
    return;
  // Copied before the dialog opens: a check run clears the list and deletes its rows, after which
  // row would point to nothing.
  const QString caption = row->text(0);
  const QString target = row->data(0, Qt::UserRole).toString();
  // Static, so the filter last chosen is offered again for the rest of the program run.
  static int filterIndex = 1;
  ThvOpenDialog dialog;
  dialog.InitialDir = QFileInfo(target).absolutePath();
  dialog.Filter = FHost.AllFilesFilter();
  dialog.FilterIndex = filterIndex;
  if (!dialog.Execute(FHost.FrameWindow()))
    return;
  filterIndex = dialog.FilterIndex;
  const QFileInfo document(child->FileName());
  // With the document in /www, choosing /www/img/b.png gives img/b.png. Without a document folder
  // there is nothing to be relative to, and the chosen path is used in full.
  const QString replacement = child->Untitled() || !document.isAbsolute()
                                  ? dialog.FileName
                                  : QDir(document.absolutePath()).relativeFilePath(dialog.FileName);
  // The reference is replaced as written, whatever the search switches say: a pattern or a case-blind
  // match could rewrite text that only looks like it.
  TCustomSrcEdit *view = child->GetActiveEditor();
  const QString text = view->Text();
  // The text may have been edited since the check ran; if the reference is no longer in it, the
  // document stays untouched.
  if (caption.isEmpty() || !text.contains(caption))
    return;
  // Selecting and replacing the whole text moves the caret, so its line and column are saved and
  // put back afterwards.
  const TBufferCoord caret = view->CaretXY();
  view->SelectAll();
  view->SetSelText(QString(text).replace(caption, replacement));
  view->SetCaretXY(caret);
  RunFilesCheck(nullptr);
}

void TChecksController::ConnectFilesCheck() {
  connect(buttonCheckFiles, &QPushButton::clicked, this, [this] { DoExecuteCheckFiles(); });
  connect(listViewFiles, &QTreeWidget::itemDoubleClicked, this, [this] { DoCheckFilesOpen(); });

  auto *popup = new QMenu(listViewFiles);
  popup->setObjectName(QStringLiteral("popupFilesCheck"));
  // Adds a command with an object name; the names matter, because popupFilesCheckViewPopup finds
  // its two view items by them.
  const auto item = [this](QMenu *menu, const char *name, const QString &caption, std::function<void()> work) {
    QAction *action = menu->addAction(caption);
    action->setObjectName(QLatin1String(name));
    connect(action, &QAction::triggered, this, std::move(work));
    return action;
  };
  item(popup, "popupFilesCheckRefresh", QStringLiteral("Aktualisieren"), [this] { DoExecuteCheckFiles(); });
  item(popup, "popupFilesCheckOpen", QStringLiteral("Datei öffnen"), [this] { DoCheckFilesOpen(); });
  item(popup, "popupFilesCheckAssociateChange", QStringLiteral("Verknüpfung ändern"),
       [this] { DoCheckFilesAssociateChange(); });
  popup->addSeparator();
  popupFilesCheckView->setTitle(QStringLiteral("Ansicht"));
  popup->addMenu(popupFilesCheckView);
  for (const auto &[name, caption, tag] : {std::tuple{"popupFilesCheckViewIcon", "Kacheln", 2},
                                          std::tuple{"popupFilesCheckViewReport", "Details", 1}}) {
    // The tag is captured as a new variable because lambdas could not capture a structured binding
    // directly before C++20.
    QAction *view = item(popupFilesCheckView, name, QString::fromUtf8(caption),
                         [this, tag = tag] { DoExecuteCheckFiles(tag); });
    view->setCheckable(true);
  }
  // A click toggles a checkable item by itself, so choosing the current view again would remove
  // its mark. Setting both marks each time the menu opens puts that right.
  connect(popupFilesCheckView, &QMenu::aboutToShow, this, [this] { popupFilesCheckViewPopup(); });
  listViewFiles->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(listViewFiles, &QWidget::customContextMenuRequested, popup, [popup, this](const QPoint &point) {
    popup->popup(listViewFiles->viewport()->mapToGlobal(point));
  });
}
