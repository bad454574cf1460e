// What the small question windows share: layout with the question icon, placement, texts.
#pragma once

#include <QString>

class QBoxLayout;
class QDialog;
class QWidget;

// Puts the system's question icon left of `text` and `buttons` below, and
// gives the dialog a fixed border (it cannot be resized).
void BuildQuestionLayout(QDialog *dialog, QBoxLayout *text, QBoxLayout *buttons);
// Places the window centred over another (integer halves); nothing when
// `over` is null.
void CenterOverWindow(QWidget *window, QWidget *over);
// Texts from the language file break lines with CR LF; widgets with LF.
QString ToWidgetText(const QString &text);
