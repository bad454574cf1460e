// Markup that refers to a file of the site from a document: paths, links, img, stylesheet, script and include forms.
#pragma once

#include "services/CompletionSettings.h"

#include <QSize>
#include <QString>
#include <QStringList>

// What a reference needs besides the two paths: the open project and the include keyword.
struct TFileReferenceContext {
  bool ProjectOpen = false;
  QStringList ProjectFiles;
  QString ProjectFilesDir;
  QString IncludeKeyword = QStringLiteral("include");
  // The file lies on a server: its name is used as given and nothing local is read.
  bool Remote = false;
};

// The size of a picture as loading it gives; an invalid size when it does not load.
QSize LoadedPictureSize(const QString &path);

// The copy menus' texts, by kind 0 to 6 (path, contents, link, img tag,
// stylesheet link, script tag, include call). `documentFile` is empty when
// there is no document.
QString BuildFileReference(const QString &documentFile, const QString &filePath, int kind,
                           const TFileReferenceContext &context);
// The text inserted for a dropped file, holding "$cursor$" where the caret
// goes: mode 0 markup by extension, 1 include call, 3 CSS background block,
// any other the path.
QString BuildDroppedFileReference(const QString &documentFile, const QString &filePath, int mode,
                                  const TFileReferenceContext &context);
