// The program block: single instance, global paths, loading window, main window, message loop.
#pragma once

#include <QString>
#include <QStringList>

// Makes the application object and runs the program block.
int ProgramMainBlock(int argc, char **argv);
// The program block on an existing application object: `programDir` holds
// what the program ships, `arguments` starts with the program path. Returns
// when the main window has closed, or at once after a hand-over.
int RunProgramBlock(const QString &programDir, const QStringList &arguments);
