// The palette of header and footer placeholders, dragged into the print options' edits.
#pragma once

#include <QDialog>

#include <functional>

class QLineEdit;

// Seven read-only fields, one per placeholder; pressing the mouse in one and
// leaving the field with the button held drags its text.
class TformPrintOptionsHelp : public QDialog {
  Q_OBJECT
public:
  explicit TformPrintOptionsHelp(QWidget *parent = nullptr);

  // The MIME type a dragged placeholder travels as, beside plain text.
  static QString MimeType();

  QLineEdit *editPageCount = nullptr, *editPageNum = nullptr, *editDate = nullptr, *editTime = nullptr,
            *editFileName = nullptr, *editFilePath = nullptr, *editProject = nullptr;

  // Starts the drag of a field; a real drag unless a test puts its own here.
  std::function<void(QLineEdit *field)> StartDrag;

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void Drag(QLineEdit *field);
  QLineEdit *FPressed = nullptr;
};
