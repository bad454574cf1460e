// The decisions of the browser preview command that need no window: start file, PHP or not, the temporary page.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

// What the preview asks of the open project.
struct TPreviewProject {
  bool Open = false;
  bool UseStartFile = false;
  QString StartFile;
  QString FilesDir;
  QStringList Files;
};

// True when `path` lies inside `folder` (cleaned paths, whole path components;
// an empty folder holds nothing).
bool PathInsideFolder(const QString &path, const QString &folder);
// The project's start file when the document belongs to the project (in its
// file list, or inside its files folder) and the start file exists and can be
// read; otherwise empty, and the document is shown.
QString PreviewStartFile(const TPreviewProject &project, const QString &documentName);
// Letter case ignored, parts of words found too.
bool PreviewTextIsPhp(const QString &text);
// Creates the temporary page exclusively (owner read and write only) in
// `folder` and lets `write` fill it; when that fails there, once more in
// `fallback`. The page's path, or empty when both failed (nothing is left behind).
QString WritePreviewPage(const QString &folder, const QString &fallback,
                         const std::function<bool(const QString &path)> &write);
// A `write` for WritePreviewPage that puts the bytes into the file unchanged.
bool WriteBytesInto(const QString &path, const QByteArray &bytes);
