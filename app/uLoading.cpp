// The loading window shown while the main window is built.
#include "app/uLoading.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QResource>
#include <QScreen>
#include <QWindow>

TformLoading *formLoading = nullptr;

namespace {

const QColor kBarColor(51, 168, 51);
const QSize kLogoSize(450, 92);

// The logo's pixels, stored as they are drawn (rows of red, green and blue bytes, from
// images/loading-logo.png) and not compressed in the resources: a PNG made every start load the
// image plugins and decode it. Null if the stored pixels do not fill the logo.
QPixmap LogoPixmap() {
  const QResource stored(QStringLiteral(":/loading/logo.rgb"));
  const QByteArray pixels = stored.uncompressedData();
  const int rowBytes = kLogoSize.width() * 3;
  if (pixels.size() != qsizetype(rowBytes) * kLogoSize.height())
    return QPixmap();
  const QImage rows(reinterpret_cast<const uchar *>(pixels.constData()), kLogoSize.width(), kLogoSize.height(),
                    rowBytes, QImage::Format_RGB888);
  return QPixmap::fromImage(rows.convertToFormat(QImage::Format_RGB32));
}

// A widget filled with `fill`, its frame (if it has one) drawn in `line`.
void Colour(QWidget *widget, const QColor &fill, const QColor &line) {
  QPalette colours = widget->palette();
  colours.setColor(QPalette::Window, fill);
  colours.setColor(QPalette::WindowText, line);
  widget->setPalette(colours);
  widget->setAutoFillBackground(true);
}

}  // namespace

TformLoading::TformLoading(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("formLoading"));
  setFixedSize(450, 97);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);

  imgLogo = new QLabel(this);
  imgLogo->setObjectName(QStringLiteral("imgLogo"));
  imgLogo->setGeometry(QRect(QPoint(0, 0), kLogoSize));
  // A picture rather than text drawn at every start, which loaded two large bold fonts for it.
  imgLogo->setPixmap(LogoPixmap());

  labelHomepage = new QLabel(QStringLiteral("Halvetra - Morvanti for Linux"), this);
  labelHomepage->setObjectName(QStringLiteral("labelHomepage"));
  labelHomepage->setGeometry(5, 70, 200, 16);

  labelLoading = new QLabel(this);
  labelLoading->setObjectName(QStringLiteral("labelLoading"));
  QFont bold = labelLoading->font();
  bold.setBold(true);
  labelLoading->setFont(bold);
  labelLoading->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  labelLoading->setGeometry(205, 70, 240, 16);  // right edge at x 445

  // Plain frames coloured by their palettes: a style sheet here would make the only style
  // sheet style of the start.
  shapeLoadingBackground = new QFrame(this);
  shapeLoadingBackground->setObjectName(QStringLiteral("shapeLoadingBackground"));
  shapeLoadingBackground->setGeometry(0, 88, 450, 9);
  shapeLoadingBackground->setFrameStyle(QFrame::Box | QFrame::Plain);
  Colour(shapeLoadingBackground, Qt::white, kBarColor);

  shapeLoading = new QFrame(this);
  shapeLoading->setObjectName(QStringLiteral("shapeLoading"));
  shapeLoading->setGeometry(1, 89, 1, 8);
  Colour(shapeLoading, kBarColor, kBarColor);

  if (const QScreen *screen = QGuiApplication::primaryScreen())
    move(screen->geometry().center() - rect().center());
}

void ShowLoadingWindow(TformLoading *loading) {
  loading->show();
  // The expose the window system answers the show with draws the whole window; a repaint of its
  // own drew it all a second time (or, before the expose, for nothing).
  QCoreApplication::processEvents();
}

void LoadingStep(const QString &text, int barWidth) {
  if (!formLoading)
    return;
  const QRect oldBar = formLoading->shapeLoading->geometry();
  formLoading->labelLoading->setText(text);
  formLoading->shapeLoading->resize(barWidth, 8);
  // Only the loading window's own events: a full event round would also lay out and polish the
  // main window being built, which is all done again when it shows. Until the window system has
  // shown the loading window, its events come in through the loop.
  const QWindow *handle = formLoading->windowHandle();
  if (!handle || !handle->isExposed())
    QCoreApplication::processEvents();
  // Only what a step changes is drawn again, the status text and the bar: twenty steps drew the
  // logo and the frames twenty times. Drawn before the window's queued events are sent: the update
  // the text and the bar queued is then done already, where it drew and handed both over a second time.
  formLoading->repaint(QRegion(formLoading->labelLoading->geometry()) + oldBar + formLoading->shapeLoading->geometry());
  QCoreApplication::sendPostedEvents(formLoading);
}
