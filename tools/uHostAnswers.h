// What plug-ins and scripts alike ask the program: the programs list and the reference addresses.
#pragma once

#include <QString>
#include <QStringList>

// The external programs as one text: "path=name", each quoted and followed by a comma.
QString ProgramListText();
// The local HTML (or PHP) reference folder when one is set, else the online reference's address.
QString ReferenceAddress(bool php);
