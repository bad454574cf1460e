// ThvRichEdit: a rich edit that can be a pure viewer, without caret and without editing.
#pragma once

#include <QTextEdit>
#include <functional>

class QKeyEvent;

// With ViewOnly on, the caret never shows, the navigation keys scroll the view
// instead of moving a caret (and still reach OnKeyDown), and typing, mouse
// selection and the wheel do nothing; a left click only takes the focus and a
// right click still opens the context menu.
class ThvRichEdit : public QTextEdit {
  Q_OBJECT
public:
  explicit ThvRichEdit(QWidget *parent = nullptr);

  bool ViewOnly() const { return FViewOnly; }
  void SetViewOnly(bool value);

  std::function<void(QKeyEvent *event)> OnKeyDown;

protected:
  void keyPressEvent(QKeyEvent *event) override;
  void keyReleaseEvent(QKeyEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void mouseDoubleClickEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void wheelEvent(QWheelEvent *event) override;
  void focusInEvent(QFocusEvent *event) override;

private:
  bool FViewOnly = false;
  int FCursorWidth = 1;
};
