// ThvImageListView: thumbnails of the pictures of one folder.
#pragma once

#include <QListWidget>
#include <QString>
#include <functional>

enum ThvImageType { hvItBMP = 0x1, hvItGIF = 0x2, hvItJPG = 0x4, hvItPNG = 0x8 };
using ThvImageTypes = int;
constexpr ThvImageTypes hvItAll = hvItBMP | hvItGIF | hvItJPG | hvItPNG;

// A read-only icon view of the pictures of Path, each captioned with its name
// and, on a second line, its size in pixels, its size in KB and its date.
class ThvCustomImageListView : public QListWidget {
  Q_OBJECT
public:
  explicit ThvCustomImageListView(QWidget *parent = nullptr);

  // Always ends with "/".
  const QString &Path() const { return FPath; }
  void SetPath(const QString &value);
  int ImgWidth() const { return FImgWidth; }
  void SetImgWidth(int value);
  int ImgHeight() const { return FImgHeight; }
  void SetImgHeight(int value);
  ThvImageTypes ImgTypes = hvItAll;
  // Refreshes once when switched on.
  bool Autoload() const { return FAutoload; }
  void SetAutoload(bool value);

  std::function<void(QObject *sender, int filesCount)> OnWorkBegin;
  // Clearing goOn stops the refresh at once (OnWorkEnd does not fire then).
  std::function<void(QObject *sender, int filesCount, const QString &actFileName, int actFileNr,
                     int percent, bool &goOn)>
      OnWork;
  std::function<void(QObject *sender, int filesCount)> OnWorkEnd;

  // Rebuilds the thumbnails when Path is an existing folder; otherwise the
  // items stay as they are.
  void Refresh();
  // Path + the selected item's file name; empty when nothing is selected.
  QString GetSelectedFileName() const;

  // The size text of a caption: size / 1024 + 1 KB from 1024 bytes, else 1 KB.
  static QString SizeText(qint64 size);

private:
  QString FPath = QStringLiteral("/");
  int FImgWidth = 64;
  int FImgHeight = 64;
  bool FAutoload = false;
};

class ThvImageListView : public ThvCustomImageListView {
  Q_OBJECT
public:
  using ThvCustomImageListView::ThvCustomImageListView;
};
