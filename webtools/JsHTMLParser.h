// The HTML scanner: cuts a page into tags and text and collects its links, images, frames, comments and title.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Targets of one kind, split into those on the own site and those behind an HTTP address.
struct TLocalRemote {
  QStringList Local;
  QStringList Remote;
};

// What one scan found; the pairs, Title, Keyword and Description keep earlier content until a scan sets them.
struct TParsed {
  QString Title;
  QString Keyword;
  QString Description;
  TLocalRemote HTML;
  TLocalRemote Image;
  TLocalRemote Media;
  TLocalRemote Java;
  TLocalRemote ActiveX;
  TLocalRemote ASP;
  TLocalRemote PHP;
  TLocalRemote PERL;
  QStringList Hyperlinks;
  QStringList Images;
  QStringList EMails;
  QStringList HTTPlinks;
  QStringList FTPlinks;
  QStringList Locallinks;
  QStringList FramePages;
  QStringList Comments;
};

// Non-validating scanner of HTML lines; the main window's files check, code browser and file references use one.
class THTMLParser {
public:
  using TTextEvent = std::function<void(THTMLParser *sender, const QString &text)>;
  using TParsingEvent = std::function<void(THTMLParser *sender, int lines, int total)>;

  const QStringList &HTML() const { return FHTML; }
  void SetHTML(const QStringList &lines) { FHTML = lines; }
  TParsed &Parsed() { return FParsed; }
  const TParsed &Parsed() const { return FParsed; }

  // Empties the lists (not the pairs, title or meta values) and scans HTML().
  void Execute();

  TTextEvent OnFoundComment;
  TTextEvent OnFoundHyperlink;
  TTextEvent OnFoundTag;
  TTextEvent OnFoundText;
  TParsingEvent OnParsing;

  // The value of attribute `name` in tag text `tag`: double- or single-quoted (quotes removed) or bare.
  static QString ExtractAttribute(const QString &tag, const QString &name);

private:
  void ParseText(const QString &text);
  void ParseTag(const QString &tag);
  void ParseAnchor(const QString &href);

  QStringList FHTML;
  TParsed FParsed;
  bool FInTitle = false;
  QString FTitleEnd;
  QString FTitleBuffer;
  int FLine = 0;
  int FLastLine = 0;
  int FTotal = 0;
};
