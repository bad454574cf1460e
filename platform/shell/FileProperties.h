// A read-only window with what the file system says about one file or folder.
#pragma once

#include <QString>

class QDialog;
class QWidget;

// Builds the window for `path` (not shown); the caller owns it.
QDialog *CreateFilePropertiesDialog(QWidget *owner, const QString &path);
// Shows it modally through the dialog routine.
void ShowFileProperties(QWidget *owner, const QString &path);
