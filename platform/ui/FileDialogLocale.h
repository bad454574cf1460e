// The size and date columns of the file dialogs in the program's language.
#pragma once

class QFileDialog;

// Qt's file list writes sizes and dates in the system's locale whatever
// QLocale::setDefault says; after this the dialog's list writes them in the
// default locale, the program's language. Called before the dialog is shown;
// a dialog drawn by the desktop itself keeps its own list.
void UseProgramLocaleInFileList(QFileDialog &dialog);
