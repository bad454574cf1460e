// Standing answers for whole dialog classes, given before any modal answerer is asked.
#pragma once

#include <QString>
#include <optional>

// Every later showing of a dialog whose class (objectName) is `dialogClass` ends at once
// with `result`, without reaching the answerer; nullopt removes the answer. Tests use it
// for windows that are not under test, such as the start assistant of a shown main window.
void SetStandingModalAnswer(const QString &dialogClass, std::optional<int> result);
std::optional<int> StandingModalAnswer(const QString &dialogClass);
