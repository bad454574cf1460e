// The print options dialog: header and footer texts, print flags, printer setup and margins.
#pragma once

#include <QDialog>
#include <QPointer>

#include <array>
#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class TformPrintOptionsHelp;

// Made once by the main window and kept; the main window fills it from its
// print settings before showing it and takes the values back only after OK.
class TformPrintOptions : public QDialog {
  Q_OBJECT
public:
  explicit TformPrintOptions(QWidget *parent = nullptr);

  // HeaderAA ... HeaderBC, FooterAA ... FooterBC: the order of the settings.
  std::array<QLineEdit *, 12> Edits() const;
  void SetTexts(const std::array<QString, 12> &texts);
  std::array<QString, 12> Texts() const;

  QLineEdit *editHeaderAA = nullptr, *editHeaderAB = nullptr, *editHeaderAC = nullptr, *editHeaderBA = nullptr,
            *editHeaderBB = nullptr, *editHeaderBC = nullptr, *editFooterAA = nullptr, *editFooterAB = nullptr,
            *editFooterAC = nullptr, *editFooterBA = nullptr, *editFooterBB = nullptr, *editFooterBC = nullptr;
  QCheckBox *checkBoxHighlight = nullptr, *checkBoxLineNumbers = nullptr, *checkBoxBackground = nullptr;
  QPushButton *buttonHelp = nullptr, *buttonSetup = nullptr, *buttonMargins = nullptr, *buttonOk = nullptr,
              *buttonCancel = nullptr;

  // The system's printer setup and the margins dialog, run by the main window.
  std::function<void()> OnPrintSetup, OnSetMargins;
  // Where the palette goes: the main window under the virtual-machine flag, else none.
  QWidget *HelpParent = nullptr;

  void DoHelp();
  TformPrintOptionsHelp *HelpWindow() const;

protected:
  void done(int result) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void DoEditDragOver(QLineEdit *edit, QPoint position);
  void DoEditDragDrop(QLineEdit *edit, const QString &text);
  void FormClose();

  QPointer<TformPrintOptionsHelp> FHelp;
};
