// The margins dialog: nine margins in centimetres and a picture of what each one means.
#pragma once

#include "platform/print/SrcEditPrintTypes.h"

#include <QDialog>

#include <array>
#include <optional>

class QLineEdit;
class QPushButton;

// A margin in mm as the dialog shows it: centimetres with two decimals and a
// comma in every locale, clamped to the "9,99" the field can hold.
QString MarginText(double millimetres);
// The field's text ("2,50") in mm; nothing for a text that is no such number.
std::optional<double> MarginFromText(const QString &text);

// Shows the document engine's margins; OK checks all nine fields before
// anything is stored, names a bad one and stays open.
class TformMargins : public QDialog {
  Q_OBJECT
public:
  explicit TformMargins(QWidget *parent = nullptr);

  void ShowMargins(const TSrcEditPrintMargins &margins);
  // Stores the nine values (unit centimetres) when all are numbers; a field
  // whose text was not changed keeps the value it showed, even past 9,99 cm.
  // False, with the caption of the first bad field, stores nothing.
  bool StoreMargins(TSrcEditPrintMargins &margins, QString *badField = nullptr) const;

  QLineEdit *editLeft = nullptr, *editRight = nullptr, *editTop = nullptr, *editBottom = nullptr,
            *editHeader = nullptr, *editFooter = nullptr, *editHFInternalMargin = nullptr,
            *editLeftHFTextIndent = nullptr, *editRightHFTextIndent = nullptr;
  QPushButton *buttonOk = nullptr, *buttonCancel = nullptr;

protected:
  void done(int result) override;

private:
  std::array<QLineEdit *, 9> Fields() const;
  static std::array<double *, 9> Values(TSrcEditPrintMargins &margins);

  TSrcEditPrintMargins FShown;
  std::array<QString, 9> FShownTexts;
};
