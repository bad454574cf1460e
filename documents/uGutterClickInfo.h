// The window that introduces the gutter-click actions on the first right-click in a gutter.
#pragma once

#include <QDialog>

class QPushButton;

// Shown until one of its buttons is used: modal result 1 for "&Weiter...",
// OptionsResult for "&Optionen" (the caller then opens the options dialog).
class TformGutterClickInfo : public QDialog {
  Q_OBJECT
public:
  explicit TformGutterClickInfo(QWidget *parent = nullptr);
  static constexpr int OptionsResult = 3;

  QPushButton *buttonOptions = nullptr;
  QPushButton *buttonOk = nullptr;

  void DoOk();
};
