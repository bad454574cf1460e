// ThvOpenDialog: the open dialog with an extra panel holding a drop-down list of folders.
#include "services/widgets/hvOpenDialog.h"

#include "platform/ui/FileDialogLocale.h"
#include "platform/ui/FileFilters.h"
#include "platform/ui/ModalRunner.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPointer>
#include <QToolTip>

// Runs one file choice from the public fields and writes the outcome back to them. Execute first
// offers the request to AskModalAnswerer; a reply is taken as the answer and no dialog is made.
// Otherwise it sets up a QFileDialog, adds the folder panel, runs it and reads the panel back.
// Derived classes choose saving or opening and add controls through the virtual methods. On a
// false result Files is empty, while FileName and FilterIndex keep their values.
ThvOpenDialog::ThvOpenDialog(QObject *parent) : QObject(parent) {}

void ThvOpenDialog::BuildExtraPanel(QFileDialog &dialog) {
  // The panel needs the grid layout of Qt's own dialog; with another layout it is left out.
  auto *grid = qobject_cast<QGridLayout *>(dialog.layout());
  if (!grid)
    return;
  auto *panel = new QWidget(&dialog);
  panel->setObjectName(QStringLiteral("ExtraPanel"));
  auto *layout = new QHBoxLayout(panel);
  layout->setContentsMargins(0, 2, 0, 0);
  auto *folders = new QComboBox(panel);
  folders->setObjectName(QStringLiteral("comboBoxFolders"));
  folders->addItems(Folders);
  // No folder is preselected, so the list does not suggest that the dialog is already in one of
  // them.
  folders->setCurrentIndex(-1);
  layout->addWidget(folders, 1);
  AddPanelControls(panel, layout);
  // Goes into a new row below the existing ones, across the full width.
  grid->addWidget(panel, grid->rowCount(), 0, 1, grid->columnCount());

  // Going to the chosen folder must not take the focus from where it was.
  QObject::connect(folders, &QComboBox::activated, &dialog, [&dialog, folders](int index) {
    // The guarded pointer turns null if the widget is destroyed during the change of folder.
    QPointer<QWidget> focused = QApplication::focusWidget();
    dialog.setDirectory(folders->itemText(index));
    if (focused)
      focused->setFocus();
  });
}

bool ThvOpenDialog::Execute(QWidget *parent) {
  Files.clear();
  const bool save = IsSaveDialog();
  TModalRequest request{save ? TModalRequest::SaveFile
                             : (AllowMultiSelect ? TModalRequest::OpenFiles : TModalRequest::OpenFile),
                        Title};
  request.Directory = InitialDir;
  request.FileName = FileName;
  request.Filter = Filter;
  request.FilterIndex = FilterIndex;
  request.CheckCaption = CheckBoxCaption();
  if (auto reply = AskModalAnswerer(request)) {
    // Both a result other than 1 and an empty file list count as cancelled.
    if (reply->Result != 1 || reply->Files.isEmpty())
      return false;
    ReadCheckBoxAnswer(reply->Checked);
    Files = reply->Files;
    FileName = Files.first();
    FilterIndex = reply->FilterIndex;
    return true;
  }

  QFileDialog dialog(parent, Title, InitialDir);
  dialog.setObjectName(save ? QStringLiteral("ThvSaveDialog") : QStringLiteral("ThvOpenDialog"));
  // The native dialog has no Qt layout, so BuildExtraPanel depends on this option.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  dialog.setNameFilters(QtNameFilters(Filter));
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile
                          : (AllowMultiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile));
  // An empty name for this index leaves the filter the dialog picked itself.
  if (!QtNameFilterAt(Filter, FilterIndex).isEmpty())
    dialog.selectNameFilter(QtNameFilterAt(Filter, FilterIndex));
  if (!FileName.isEmpty())
    dialog.selectFile(FileName);
  const auto takeExtension = [this, &dialog](const QString &nameFilter) {
    // Filters count from 1 and the list from 0: filter 2 takes DefaultExtensions[1]. Past the end,
    // value() gives an empty string and no extension is added.
    dialog.setDefaultSuffix(DefaultExtensions.value(FilterIndexOf(Filter, nameFilter) - 1));
  };
  // filterSelected reports only later changes, so the starting filter is handled by a direct call.
  takeExtension(dialog.selectedNameFilter());
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, takeExtension);
  BuildExtraPanel(dialog);
  UseProgramLocaleInFileList(dialog);
  const int result = ExecModal(&dialog);
  QToolTip::hideText();
  if (result != QDialog::Accepted)
    return false;
  Files = dialog.selectedFiles();
  if (Files.isEmpty())
    return false;
  FileName = Files.first();
  FilterIndex = FilterIndexOf(Filter, dialog.selectedNameFilter());
  // Must happen before the return, as the panel is destroyed with the local dialog. The argument
  // is null when no panel was built.
  ReadPanelControls(dialog.findChild<QWidget *>(QStringLiteral("ExtraPanel")));
  return true;
}
