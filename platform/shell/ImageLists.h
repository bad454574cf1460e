// The program's numbered image lists: every number answers an icon of the desktop's theme, Breeze as fallback.
#pragma once

#include <QIcon>
#include <QList>
#include <QSize>
#include <QString>

enum class TImageListKind {
  Main,       // imageList / imageListBig: pictures of commands, windows and list rows
  FileIcons,  // imageListFileIcons: document icons, by highlighter
  SrcEdit,    // imageListSrcEdit: gutter marks of the document views beside the bookmarks 0 to 9
};

// The gutter marks the check and search sources put on lines.
namespace SrcEditImage {
enum : int {
  CheckMessage = 10,
  SearchHit = 11,
};
}

// The numbers of the main list that the program asks for by meaning.
namespace MainImage {
enum : int {
  ParametersOn = 7,
  WebsitesEdit = 18,
  PrintPreview = 22,
  Generic = 23,  // projects, scripts, plug-ins, programs and files without an icon of their own
  CompletionOn = 44,
  ErrorReport = 78,
  SqlWindow = 81,
  HelpWindow = 84,
  Website = 87,
  FileDiff = 104,
  Folder = 119,
  CompletionOff = 120,
  ParametersOff = 122,
  ImageViewer = 134,
};
}

// The pixel sizes of the small lists and of the big lists of the ribbon style.
constexpr int kImageSizeSmall = 16;
constexpr int kImageSizeBig = 32;

// One image list at one size; the numbers are the interface, the pictures come from the icon theme.
class TImageList {
 public:
  TImageList(TImageListKind kind, int size) : FKind(kind), FSize(size) {}

  TImageListKind Kind() const { return FKind; }
  int Size() const { return FSize; }
  QSize IconSize() const { return QSize(FSize, FSize); }
  // Empty for a number the list does not hold.
  QString IconName(int index) const;
  // Null for a number the list does not hold.
  QIcon Icon(int index) const;
  QPixmap Pixmap(int index) const;
  QList<int> Indexes() const;

 private:
  TImageListKind FKind;
  int FSize;
};

// Sets Breeze as Qt's fallback theme (and as the theme when the desktop names none); safe to call often.
void UseIconTheme();
// An icon of the theme by its freedesktop name. Its picture files are looked up when it is first
// drawn or asked about.
QIcon ThemeIcon(const QString &name);
// The theme icon name for a file by its mime type ("folder" for a folder); never empty.
QString FileIconName(const QString &fileName);
QIcon FileIcon(const QString &fileName);
