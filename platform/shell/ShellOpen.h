// The one way the program hands an address or a file to the desktop's default program.
#pragma once

#include <QUrl>
#include <functional>

// Opens the address with the desktop's default program (browser, mail program,
// viewer); false when the desktop refuses. Tests replace the opener.
bool ShellOpen(const QUrl &url);
// An empty function restores the desktop's opener.
void SetShellOpener(std::function<bool(const QUrl &)> opener);

// Whether a link from a page may leave the program: http, https and mailto only.
bool IsExternalLink(const QUrl &url);
// Opens a link from a page through ShellOpen when IsExternalLink allows it;
// false (nothing opened) otherwise.
bool OpenExternalLink(const QUrl &url);
