// Texts and paths of the FTP explorer: web addresses, safe local names, the quick upload's folder, progress texts.
#pragma once

#include <QString>

// The web address of a remote file: the domain (one trailing "/" dropped) and the
// current folder with the start folder taken out, then the name.
QString FtpFileUrl(const QString &domain, const QString &currentDir, const QString &startFolder,
                   const QString &name);

// Whether a remote name may become a local file or folder: one path component, not "." or "..".
bool IsSafeLocalName(const QString &name);

// The remote folder the quick upload puts `documentPath` into, measured from the
// parent of the account's local folder; empty when the document goes into the current folder.
QString QuickUploadFolder(const QString &localDir, const QString &startFolder, const QString &documentPath);

// Progress texts: remaining time "hh:mm:ss" and speed "000.00 KB/s".
QString FtpRemainingText(qint64 maximum, qint64 count, double speedKb);
QString FtpSpeedText(double speedKb);
