// The one routine every modal question and dialog goes through, so tests can answer them.
#include "platform/ui/ModalRunner.h"

#include "platform/ui/FileDialogLocale.h"
#include "platform/ui/FileFilters.h"
#include "platform/ui/ModalStandingAnswers.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QHash>
#include <QInputDialog>
#include <QLineEdit>
#include <QPointer>
#include <QWindow>

namespace {

// The filters show their descriptions only, as the program's filters are written to be read.
// Qt's own dialog, not the desktop's: its list and buttons speak the program's language.
constexpr QFileDialog::Options kFileDialogOptions =
    QFileDialog::HideNameFilterDetails | QFileDialog::DontUseNativeDialog;

TModalAnswerer &Answerer() {
  static TModalAnswerer answerer;
  return answerer;
}

QHash<QString, int> &StandingAnswers() {
  static QHash<QString, int> answers;
  return answers;
}

// The file questions: the answerer's files, else those of the real dialog `show`, which
// gets Qt's name filters and the one to select first and leaves the one chosen. The
// filter index goes in and comes back through filterIndex when given.
QStringList AskFiles(TModalRequest request, const QString &filter, int *filterIndex,
                     const std::function<QStringList(const QString &nameFilters, QString &selectedFilter)> &show) {
  request.Filter = filter;
  request.FilterIndex = filterIndex ? *filterIndex : 1;
  if (auto reply = AskModalAnswerer(request)) {
    if (filterIndex)
      *filterIndex = reply->FilterIndex;
    return reply->Result == 1 ? reply->Files : QStringList();
  }
  QString selected = QtNameFilterAt(filter, request.FilterIndex);
  const QStringList files = show(QtNameFilters(filter).join(QStringLiteral(";;")), selected);
  if (filterIndex)
    *filterIndex = FilterIndexOf(filter, selected);
  return files;
}

// Shows a file dialog the caller has set up; the files chosen, none when cancelled. The
// chosen filter comes back through selectedFilter.
QStringList RunFileDialog(QFileDialog &dialog, QString &selectedFilter) {
  UseProgramLocaleInFileList(dialog);
  if (ExecModal(&dialog) != QDialog::Accepted)
    return QStringList();
  selectedFilter = dialog.selectedNameFilter();
  return dialog.selectedFiles();
}

}  // namespace

void SetStandingModalAnswer(const QString &dialogClass, std::optional<int> result) {
  if (result)
    StandingAnswers().insert(dialogClass, *result);
  else
    StandingAnswers().remove(dialogClass);
}

std::optional<int> StandingModalAnswer(const QString &dialogClass) {
  const auto it = StandingAnswers().constFind(dialogClass);
  return it == StandingAnswers().constEnd() ? std::nullopt : std::optional<int>(*it);
}

void SetModalAnswerer(TModalAnswerer answerer) { Answerer() = std::move(answerer); }

bool HasModalAnswerer() { return bool(Answerer()); }

std::optional<TModalReply> AskModalAnswerer(const TModalRequest &request) {
  if (!Answerer())
    return std::nullopt;
  return Answerer()(request);
}

int ExecModal(QDialog *dialog) {
  TModalRequest request;
  request.Kind = TModalRequest::ModalDialog;
  request.Dialog = dialog;
  request.DialogClass = dialog->objectName();
  request.Caption = dialog->windowTitle();
  if (const std::optional<int> standing = StandingModalAnswer(request.DialogClass)) {
    dialog->setResult(*standing);
    return *standing;
  }
  if (auto reply = AskModalAnswerer(request)) {
    dialog->setResult(reply->Result);
    return reply->Result;
  }
  // Asked from a window that stays on top, the dialog would open beneath it, out of reach.
  QWidget *active = QApplication::activeWindow();
  const bool lift = active && active != dialog && active->windowFlags().testFlag(Qt::WindowStaysOnTopHint) &&
                    !dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
  QPointer<QWindow> ownerWindow;
  if (lift) {
    dialog->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // Window managers keep a dialog above the window it belongs to, whatever the focus does.
    dialog->winId();
    ownerWindow = dialog->windowHandle()->transientParent();
    dialog->windowHandle()->setTransientParent(active->windowHandle());
  }
  const QPointer<QDialog> guard(dialog);
  const int result = dialog->exec();
  if (lift && guard) {
    guard->setWindowFlag(Qt::WindowStaysOnTopHint, false);
    guard->winId();
    guard->windowHandle()->setTransientParent(ownerWindow);
  }
  return result;
}

QString AskOpenFileName(QWidget *parent, const QString &caption, const QString &dir,
                        const QString &filter, int *filterIndex) {
  TModalRequest request{TModalRequest::OpenFile, caption};
  request.Directory = dir;
  const QStringList files = AskFiles(request, filter, filterIndex, [&](const QString &nameFilters, QString &selected) {
    QFileDialog dialog(parent, caption, dir, nameFilters);
    dialog.setOptions(kFileDialogOptions);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (!selected.isEmpty())
      dialog.selectNameFilter(selected);
    return RunFileDialog(dialog, selected).mid(0, 1);
  });
  return files.value(0);
}

QStringList AskOpenFileNames(QWidget *parent, const QString &caption, const QString &dir,
                             const QString &filter, int *filterIndex) {
  TModalRequest request{TModalRequest::OpenFiles, caption};
  request.Directory = dir;
  return AskFiles(request, filter, filterIndex, [&](const QString &nameFilters, QString &selected) {
    QFileDialog dialog(parent, caption, dir, nameFilters);
    dialog.setOptions(kFileDialogOptions);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    if (!selected.isEmpty())
      dialog.selectNameFilter(selected);
    return RunFileDialog(dialog, selected);
  });
}

QString AskSaveFileName(QWidget *parent, const QString &caption, const QString &fileName,
                        const QString &filter, int *filterIndex) {
  TModalRequest request{TModalRequest::SaveFile, caption};
  request.FileName = fileName;
  const QStringList files = AskFiles(request, filter, filterIndex, [&](const QString &nameFilters, QString &selected) {
    QFileDialog dialog(parent, caption, QString(), nameFilters);
    dialog.setOptions(kFileDialogOptions);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.selectNameFilter(selected);
    // The name goes in after the filter: choosing a filter gives the name the
    // filter's first extension, which would offer pic.png as pic.bmp.
    const QFileInfo start(fileName);
    if (start.isDir()) {
      dialog.setDirectory(fileName);
    } else if (!fileName.isEmpty()) {
      if (fileName.contains(QLatin1Char('/')))
        dialog.setDirectory(start.absolutePath());
      dialog.selectFile(start.fileName());
    }
    return RunFileDialog(dialog, selected).mid(0, 1);
  });
  return files.value(0);
}

QString AskFolder(QWidget *parent, const QString &caption, const QString &dir) {
  TModalRequest request{TModalRequest::Folder, caption};
  request.Directory = dir;
  if (auto reply = AskModalAnswerer(request))
    return reply->Result == 1 ? reply->Files.value(0) : QString();
  QFileDialog dialog(parent, caption, dir);
  dialog.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
  dialog.setFileMode(QFileDialog::Directory);
  QString unused;
  return RunFileDialog(dialog, unused).value(0);
}

bool AskInput(QWidget *parent, const QString &caption, const QString &prompt, QString &value,
              bool password) {
  TModalRequest request{TModalRequest::Input, caption, prompt};
  request.Value = value;
  if (auto reply = AskModalAnswerer(request)) {
    if (reply->Result != 1)
      return false;
    value = reply->Value;
    return true;
  }
  bool ok = false;
  const QString text = QInputDialog::getText(parent, caption, prompt,
                                             password ? QLineEdit::Password : QLineEdit::Normal,
                                             value, &ok);
  if (ok)
    value = text;
  return ok;
}
