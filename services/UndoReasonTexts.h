// The translated texts of the undo reasons.
#pragma once

#include <QString>
#include <QStringList>

// The translated texts of the undo reasons, set by the main window at start-up
// in the order of UndoReasonTextKeys(); the German defaults stand until then.
QString GetUndoReasonText(int reason);

const QStringList &UndoReasonTextKeys();
const QStringList &UndoReasonTextDefaults();
void SetUndoReasonTexts(const QStringList &texts);
