// The network library (halvetra_net) holds everything that talks over the network, on Qt Network:
// the FTP connection and the HTTP requests. Nothing links it: it is loaded when the first FTP
// session or HTTP request starts, so a start that uses no network never loads Qt Network.
#pragma once

#include <QString>

// The network library's function `entry`, loading the library on first use; null on failure, with
// a message for the user in `error` that says the component could not be loaded and why.
void *NetLibraryEntry(const char *entry, QString *error);

// Where the network library is looked for; empty (the default) for the folder of our libraries.
void SetNetLibraryFolder(const QString &folder);
