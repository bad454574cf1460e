// What plug-ins and scripts alike ask the main window: lists, reference addresses, new documents.
#pragma once

#include <QString>
#include <QStringList>

class TformMain;

// The external programs as one text: "path=name", each quoted and followed by a comma.
QString ProgramListText();
// The local HTML (or PHP) reference folder when one is set, else the online reference's address.
QString ReferenceAddress(bool php);
// The open files whose documents are modified, in tab order.
QStringList ModifiedOpenFiles(const TformMain &main);
// A new empty document named "Unbenannt [n]" with the next untitled number; false when none opened.
bool CreateUntitledDocument(TformMain &main);
