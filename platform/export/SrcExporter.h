// The HTML and RTF exporters: a document's text, coloured by its highlighter, as a page or an RTF document.
#pragma once

#include "editor/SrcEditHighlighter.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

class QIODevice;

class TSrcEditStringList;

// What both exporters share: the settings the export command gives them and
// the walk over the highlighted lines. Lines are scanned from the first one
// with their tabs expanded; Export then SaveToFile.
class TSrcCustomExporter {
public:
  virtual ~TSrcCustomExporter() = default;

  TSrcCustomHighlighter *Highlighter = nullptr;  // none: plain text
  QString Title;
  TColor Color = clWhite;            // page background
  QString FontName = QStringLiteral("Courier New");
  int FontSize = 10;                 // points
  TColor FontColor = clBlack;
  bool UseBackground = false;        // token background colours

  // Exports every line of the copy, its tabs expanded with the copy's tab width.
  void ExportAll(const TSrcEditStringList &lines);
  void ExportLines(const QStringList &lines, int tabWidth);
  // The exported document, as it is written.
  const QByteArray &Data() const { return FData; }
  // Writes Data atomically; false (and `error`) when it could not be written.
  bool SaveToFile(const QString &fileName, QString *error = nullptr) const;
  // Exports every line of the copy into the file as the output is made, in UTF-8, never holding
  // it whole: the body goes to a temporary file in `tempFolder` until the head it needs is
  // known, then head, body and tail are written atomically. The bytes are those of ExportAll
  // and SaveToFile; Data stays empty. False (and `error`) when it could not be written; the
  // old file is then intact.
  bool ExportToFile(const TSrcEditStringList &lines, const QString &fileName, const QString &tempFolder,
                    QString *error = nullptr);

protected:
  virtual void Begin() = 0;
  virtual void AddToken(QStringView text, const TSrcHighlighterAttributes *attribute) = 0;
  virtual void EndLine(bool last) = 0;
  // What stands before and after the body, asked once the body is made.
  virtual QString Head() = 0;
  virtual QString Tail() = 0;

  // The body made and not yet written out.
  QString FOut;

private:
  // The walk over `count` lines; the body goes to `body`, or to FData (head and tail around it)
  // when there is none. False when writing to `body` failed.
  bool Run(qsizetype count, const std::function<QString(qsizetype)> &lineAt, int tabWidth, QIODevice *body);
  QByteArray FData;
};

// An XHTML page in UTF-8: one CSS class per attribute the text uses, named
// from the attribute's unique name; the text in a <pre> block.
class TSrcExporterHTML : public TSrcCustomExporter {
public:
  TSrcExporterHTML() { FontSize = 0; }  // 0: the browser's default size

protected:
  void Begin() override;
  void AddToken(QStringView text, const TSrcHighlighterAttributes *attribute) override;
  void EndLine(bool last) override;
  QString Head() override;
  QString Tail() override;

private:
  QString ClassOf(const TSrcHighlighterAttributes *attribute);

  QHash<const TSrcHighlighterAttributes *, QString> FClasses;
  QList<const TSrcHighlighterAttributes *> FUsed;  // in the order first met
  QSet<const TSrcHighlighterAttributes *> FUsedSet;
};

// An RTF document with a font and a colour table; each token in a group with
// its colour and style, non-ASCII characters as \uN with "?" for older readers.
class TSrcExporterRTF : public TSrcCustomExporter {
protected:
  void Begin() override;
  void AddToken(QStringView text, const TSrcHighlighterAttributes *attribute) override;
  void EndLine(bool last) override;
  QString Head() override;
  QString Tail() override;

private:
  int ColorIndex(TColor color);

  QList<int> FColors;  // RGB of the colour table, from index 1
};

// Text escaped for HTML element content and attribute values: & < > ".
QString EscapeHtmlText(QStringView text);
// Text escaped for RTF: \ { } escaped, tabs as \tab, non-ASCII as \uN\'3f ("?" for older readers).
QString EscapeRtfText(QStringView text);
// A unique attribute name made a valid CSS class name.
QString CssClassName(const QString &uniqueName);
