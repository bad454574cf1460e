// Window helpers: the shared questions, text measures, screens, pictures and lists.
#pragma once

#include "platform/ui/MessageBox.h"

#include <QFont>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>

class QAbstractItemView;
class QWidget;

// The three-way question for a file that is already open: 1 bring to front,
// 6 open again as untitled, 10 reload, 2 cancel; 7 when the question is
// already showing.
int AskFileAlreadyOpen(const QString &fileName);

// Shows a message with a help button that opens the help topic of the keyword.
void ShowErrorWithHelp(const QString &message, const QString &helpKeyword);

// Replace the two questions above (their own windows) by other handlers.
void SetAskFileAlreadyOpenHandler(std::function<int(const QString &)> handler);
void SetShowErrorWithHelpHandler(std::function<void(const QString &, const QString &)> handler);

// A password prompt; false (value unchanged) when cancelled.
bool PasswordQuery(const QString &caption, const QString &prompt, QString &value);

// Width of the 52 letters A-Z and a-z divided by 52, and their height.
QSize GetAverageCharSize(const QFont &font);
int GetTextWidth(const QFont &font, const QString &text);

bool RectOnAnyMonitor(const QRect &rect);

// Scales the picture to fit the target size, centred, the rest filled with the
// window background colour.
void ScaleBitmapToFit(QImage &image, int targetWidth, int targetHeight);

// Brings the main window to the front.
void ForceForeground(QWidget *window);

// Clears the selection of the first selected visible row of a list.
void DeselectFirstVisibleSelected(QAbstractItemView *view);

// Shortens a path with "..." inside it so it fits the pixel width.
QString ShortenPath(const QString &path, const QFont &font, int maxWidth);
