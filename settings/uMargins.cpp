// The margins dialog: nine margins in centimetres and a picture of what each one means.
#include "settings/uMargins.h"

#include "platform/ui/MessageBox.h"
#include "services/widgets/hvDialogButtons.h"
#include "services/widgets/hvRightMaskEdit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Rows are matched by index: this order must agree with the two lists in the constructor and with
// Fields() and Values(), or a caption would name another margin. Each entry ends in a colon, which
// StoreMargins cuts off for its message.
const char *const kCaptions[] = {"Left:",   "Right:",           "Top:",
                                 "Bottom:", "Header:",          "Footer:",
                                 "HFInternalMargin:", "LeftHFTextIndent:", "RightHFTextIndent:"};

// A page with its text area, header and footer boxes, so the nine names have a picture.
class TMarginsPicture : public QWidget {
public:
  explicit TMarginsPicture(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("imageOverview"));
    setMinimumSize(150, 200);
  }

protected:
  void paintEvent(QPaintEvent *) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The page keeps the height and takes the width of a 1:√2 sheet, unless the widget is too
    // narrow. At 150 x 200 that is h = 190 and w = min(140, 134.35) = 134.35, so the page starts
    // at x = 7.8.
    const double h = height() - 10.0, w = std::min(width() - 10.0, h / std::sqrt(2.0));
    const QRectF page((width() - w) / 2, 5, w, h);
    p.fillRect(page, Qt::white);
    p.setPen(Qt::black);
    p.drawRect(page);
    // One scale serves both directions, taking the page as 210 mm wide: at w = 134.35 it is 0.64
    // pixels, so a 25 mm margin is drawn 16 pixels wide.
    const double mm = w / 210.0;
    const QRectF text = page.adjusted(25 * mm, 25 * mm, -15 * mm, -35 * mm);
    p.setPen(QPen(Qt::gray, 1, Qt::DashLine));
    p.drawRect(text);
    p.setPen(Qt::darkBlue);
    p.drawRect(QRectF(text.left(), page.top() + 8 * mm, text.width(), 7 * mm));
    p.drawRect(QRectF(text.left(), page.bottom() - 28 * mm, text.width(), 7 * mm));
    p.setPen(QColor(180, 180, 180));
    for (double y = text.top() + 4 * mm; y < text.bottom(); y += 6 * mm)
      p.drawLine(QPointF(text.left() + 2 * mm, y), QPointF(text.right() - 2 * mm, y));
  }
};

}  // namespace

// 25 mm gives "2,50", -3 mm gives "0,00" and 120 mm gives "9,99". The text can lose precision
// (12.34 mm reads "1,23"), so StoreMargins doesn't parse a text that was left alone.
QString MarginText(double millimetres) {
  const double cm = std::clamp(millimetres / 10.0, 0.0, 9.99);
  return QString::number(cm, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
}

std::optional<double> MarginFromText(const QString &text) {
  QString t = text.trimmed();
  t.replace(QLatin1Char(','), QLatin1Char('.'));
  bool ok = false;
  const double cm = t.toDouble(&ok);
  if (!ok || !std::isfinite(cm) || cm < 0)
    return std::nullopt;
  return cm * 10.0;
}

TformMargins::TformMargins(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("formMargins"));
  setWindowTitle(QStringLiteral("Ränder-Einstellungen"));
  setProperty("HelpKeyword", QStringLiteral("print"));
  resize(489, 353);
  auto *options = new QGroupBox(QStringLiteral("Optionen"), this);
  auto *grid = new QGridLayout(options);
  QLineEdit **fields[] = {&editLeft,   &editRight,  &editTop,
                          &editBottom, &editHeader, &editFooter,
                          &editHFInternalMargin, &editLeftHFTextIndent, &editRightHFTextIndent};
  const char *names[] = {"editLeft",   "editRight",  "editTop",
                         "editBottom", "editHeader", "editFooter",
                         "editHFInternalMargin", "editLeftHFTextIndent", "editRightHFTextIndent"};
  for (int i = 0; i < 9; ++i) {
    auto *edit = new ThvRightMaskEdit(options);
    edit->setObjectName(QString::fromLatin1(names[i]));
    // In a Qt mask "9" is a required digit, so hasAcceptableInput() stays false until the three
    // digits are there; "_" marks the empty places.
    edit->setInputMask(QStringLiteral("9,99;_"));
    *fields[i] = edit;
    grid->addWidget(new QLabel(QString::fromLatin1(kCaptions[i]), options), i, 0);
    grid->addWidget(edit, i, 1);
    grid->addWidget(new QLabel(QStringLiteral("cm"), options), i, 2);
  }
  auto *overview = new QGroupBox(QStringLiteral("Übersicht"), this);
  auto *overviewLayout = new QVBoxLayout(overview);
  overviewLayout->addWidget(new TMarginsPicture(overview));
  auto *row = new QHBoxLayout;
  row->addWidget(options);
  row->addWidget(overview, 1);
  auto *layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addLayout(OkCancelRow(this, buttonOk, buttonCancel));
}

std::array<QLineEdit *, 9> TformMargins::Fields() const {
  return {editLeft, editRight, editTop, editBottom, editHeader, editFooter, editHFInternalMargin,
          editLeftHFTextIndent, editRightHFTextIndent};
}

// The pointers lead into m itself: they are valid as long as m lives, and writing through them
// changes it.
std::array<double *, 9> TformMargins::Values(TSrcEditPrintMargins &m) {
  return {&m.Left, &m.Right, &m.Top, &m.Bottom, &m.Header, &m.Footer, &m.HFInternalMargin, &m.LeftHFTextIndent,
          &m.RightHFTextIndent};
}

void TformMargins::ShowMargins(const TSrcEditPrintMargins &margins) {
  FShown = margins;
  const auto fields = Fields();
  const auto values = Values(FShown);
  for (size_t i = 0; i < fields.size(); ++i) {
    FShownTexts[i] = MarginText(*values[i]);
    fields[i]->setText(FShownTexts[i]);
  }
}

bool TformMargins::StoreMargins(TSrcEditPrintMargins &margins, QString *badField) const {
  // Values() needs a struct it may write to, and FShown is const in this method, hence the copy.
  TSrcEditPrintMargins shown = FShown;
  const auto shownValues = Values(shown);
  // Starting from the caller's margins keeps whatever else the struct holds. The caller's copy is
  // written after the loop, so a bad field halfway leaves it untouched.
  TSrcEditPrintMargins result = margins;
  const auto values = Values(result);
  const auto fields = Fields();
  for (size_t i = 0; i < fields.size(); ++i) {
    // An untouched field gets its exact old value back: 12.34 mm shown as "1,23" stays 12.34
    // instead of becoming 12.3, and 120 mm shown as "9,99" stays 120.
    if (fields[i]->text() == FShownTexts[i]) {
      *values[i] = *shownValues[i];
      continue;
    }
    // A half-typed field ("2,_5") is no number, whatever its digits would read as.
    const std::optional<double> value =
        fields[i]->hasAcceptableInput() ? MarginFromText(fields[i]->text()) : std::nullopt;
    if (!value) {
      if (badField)
        *badField = QString::fromLatin1(kCaptions[i]).chopped(1);
      return false;
    }
    *values[i] = *value;
  }
  result.UnitSystem = TSrcEditPrintMargins::Centimeters;
  margins = result;
  return true;
}

void TformMargins::done(int result) {
  // 1 is QDialog::Accepted. The values go into a throwaway copy, just to learn whether they can be
  // stored; returning without QDialog::done keeps the dialog open. Cancelling skips the check, so
  // a half-typed field can't hold the user back.
  if (result == 1) {
    TSrcEditPrintMargins check = FShown;
    QString bad;
    if (!StoreMargins(check, &bad)) {
      ShowMessageBox(this, QStringLiteral("Kein gültiger Rand: %1").arg(bad), windowTitle(), MB_OK | MB_ICONWARNING);
      return;
    }
  }
  QDialog::done(result);
}
