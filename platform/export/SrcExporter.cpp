// The HTML and RTF exporters: a document's text, coloured by its highlighter, as a page or an RTF document.
#include "platform/export/SrcExporter.h"

#include "editor/SrcEditTextBuffer.h"
#include "platform/ui/ColorCodec.h"

#include <QColor>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryFile>
#include <QSet>

namespace {

// Tabs become blanks up to the next tab stop, so columns stay where the editor shows them.
QString TabsToBlanks(const QString &line, int tabWidth) {
  // Most calls can end here, handing back the line without building a new string.
  if (!line.contains(u'\t'))
    return line;
  QString out;
  out.reserve(line.size() + 16);
  for (QChar c : line) {
    // The length of out is the current column. With a tab width of 4, "ab" and a tab give 2
    // blanks, while a tab at column 4 gives 4. A width of 1 or less gives one blank and keeps the
    // remainder from dividing by zero.
    if (c != u'\t')
      out += c;
    else
      out.append(QString(tabWidth <= 1 ? 1 : tabWidth - int(out.size()) % tabWidth, u' '));
  }
  return out;
}

QString HtmlColor(TColor color) { return ColorToQColor(color).name(QColor::HexRgb).toUpper(); }

// Decides for both exporters whether a run needs markup. A null attribute has no look, and a
// background alone counts only when backgrounds are exported.
bool HasLook(const TSrcHighlighterAttributes *attribute, bool useBackground) {
  return attribute && (attribute->Foreground() != clNone || attribute->Style() != 0 ||
                       (useBackground && attribute->Background() != clNone));
}

}  // namespace

namespace {

void AppendHtmlEscaped(QString &out, QStringView text) {
  // Start of the stretch not yet copied. For a<b, the "a" is copied when the sign is met, then the
  // entity, and plain moves to 2; the append after the loop brings the "b".
  qsizetype plain = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    QLatin1StringView entity;
    switch (text[i].unicode()) {
    case u'&': entity = QLatin1StringView("&amp;"); break;
    case u'<': entity = QLatin1StringView("&lt;"); break;
    case u'>': entity = QLatin1StringView("&gt;"); break;
    case u'"': entity = QLatin1StringView("&quot;"); break;
    default: continue;
    }
    out.append(text.mid(plain, i - plain));
    out.append(entity);
    plain = i + 1;
  }
  out.append(text.mid(plain));
}

}  // namespace

QString EscapeHtmlText(QStringView text) {
  QString out;
  out.reserve(text.size() + 8);
  AppendHtmlEscaped(out, text);
  return out;
}

namespace {

void AppendRtfEscaped(QString &out, QStringView text) {
  for (QChar c : text) {
    const char16_t u = c.unicode();
    if (u == u'\\' || u == u'{' || u == u'}') {
      out += u'\\';
      out += c;
    } else if (u == u'\t') {
      // The blank ends the control word and is swallowed by the reader, so it does not show up in
      // the text.
      out += QLatin1StringView("\\tab ");
    } else if (u < 0x20) {
      // Control characters have no place in RTF text.
    } else if (u < 0x80) {
      out += c;
    } else {
      // RTF's \u takes a signed 16-bit number; a surrogate pair is written as its two halves.
      // The "?" for readers without Unicode is written \'3f: some readers take a
      // bare "?" as the end of the word and drop the letters that follow it.
      out += QLatin1StringView("\\u");
      // U+20AC is written as 8364, but U+FFFD as -3, because values from 0x8000 up wrap to
      // negative numbers.
      out += QString::number(int(int16_t(u)));
      out += QLatin1StringView("\\'3f");
    }
  }
}

}  // namespace

QString EscapeRtfText(QStringView text) {
  QString out;
  out.reserve(text.size() + 8);
  AppendRtfEscaped(out, text);
  return out;
}

// Replaces each character outside the ASCII letters, digits, underscore and hyphen: "C++ Key"
// becomes "C___Key" and "2nd" becomes "_2nd". Different names can give the same result, so callers
// that need unique classes must check, as ClassOf does.
QString CssClassName(const QString &uniqueName) {
  QString out;
  out.reserve(uniqueName.size());
  for (QChar c : uniqueName) {
    const char16_t u = c.unicode();
    const bool ok = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_' ||
                    u == u'-';
    out += ok ? c : QChar(u'_');
  }
  // A class name cannot start with a digit or a hyphen.
  if (out.isEmpty() || out.at(0).isDigit() || out.at(0) == u'-')
    out.prepend(u'_');
  return out;
}

// Without a device, Run leaves the complete document in FData and no write can fail, so its result
// is not needed.
void TSrcCustomExporter::ExportAll(const TSrcEditStringList &lines) {
  Run(lines.Count(), [&lines](qsizetype i) { return lines.Get(int(i)); }, lines.TabWidth(), nullptr);
}

void TSrcCustomExporter::ExportLines(const QStringList &lines, int tabWidth) {
  Run(lines.size(), [&lines](qsizetype i) { return lines.at(i); }, tabWidth, nullptr);
}

// Drives the format hooks: Begin, then AddToken for the runs and EndLine for each line. Head and
// Tail come after the body, because the style rules and the colour table are only known once all
// tokens have been written. With a device only the body goes there, and the caller must add head
// and tail; without one the whole document ends up in FData.
bool TSrcCustomExporter::Run(qsizetype count, const std::function<QString(qsizetype)> &lineAt, int tabWidth,
                             QIODevice *body) {
  // The body leaves in pieces of about this many characters, always after a line, so no
  // surrogate pair is cut.
  constexpr qsizetype kPieceChars = 64 * 1024;
  FOut.clear();
  FData.clear();
  // Once a write fails it stays false and later pieces are no longer written, although the loop
  // still runs to its end.
  bool written = true;
  const auto flush = [&] {
    const QByteArray bytes = FOut.toUtf8();
    if (body)
      written = written && body->write(bytes) == bytes.size();
    else
      FData += bytes;
    FOut.resize(0); // keeps its memory for the next piece
  };
  Begin();
  // The state at the end of one line is the start of the next, as in a comment over several lines,
  // so lines must be scanned in order from the first.
  TSrcRange range = Highlighter ? Highlighter->InitialRange() : 0;
  TSrcTokenList tokens;
  for (qsizetype i = 0; i < count; ++i) {
    const QString line = TabsToBlanks(lineAt(i), tabWidth);
    if (Highlighter) {
      tokens.clear();
      range = Highlighter->ScanLine(line, range, tokens);
      // Neighbours with the same attribute are written as one run.
      size_t t = 0;
      while (t < tokens.size()) {
        const int start = tokens[t].Start;
        const TSrcHighlighterAttributes *attribute = tokens[t].Attribute;
        int end = tokens[t].End();
        // Moves t past the run: attributes A, A, B lead to two AddToken calls. The text is cut
        // from the first start to the last end, so anything between two joined tokens is kept.
        while (++t < tokens.size() && tokens[t].Attribute == attribute)
          end = tokens[t].End();
        AddToken(QStringView(line).mid(start, end - start), attribute);
      }
    } else if (!line.isEmpty()) {
      AddToken(line, nullptr);
    }
    // Runs for empty lines too, which produce no token but must still appear as lines.
    EndLine(i == count - 1);
    if (FOut.size() >= kPieceChars)
      flush();
  }
  flush();
  FOut.clear();
  if (!body) {
    FData.prepend(Head().toUtf8());
    FData += Tail().toUtf8();
  }
  return written;
}

bool TSrcCustomExporter::ExportToFile(const TSrcEditStringList &lines, const QString &fileName,
                                      const QString &tempFolder, QString *error) {
  // The body goes to a temporary file first, since Head depends on what it used and a large
  // document need not stay in memory. FData is left empty by this route, so SaveToFile has nothing
  // from it to write.
  QTemporaryFile body(tempFolder + QStringLiteral("/export_XXXXXX.tmp"));
  // QSaveFile replaces the target only in commit. Every earlier return discards the new content
  // and leaves an existing file as it was.
  QSaveFile file(fileName);
  // Takes the message from the device that failed, and returns false so that callers can return
  // its result directly.
  const auto fail = [error](const QIODevice &device) {
    if (error)
      *error = device.errorString();
    return false;
  };
  if (!body.open())
    return fail(body);
  if (!Run(lines.Count(), [&lines](qsizetype i) { return lines.Get(int(i)); }, lines.TabWidth(), &body))
    return fail(body);
  // Buffered bytes must reach the file before it is read back from the start.
  if (!body.flush() || !body.seek(0))
    return fail(body);
  if (!file.open(QIODevice::WriteOnly))
    return fail(file);
  const QByteArray head = Head().toUtf8();
  if (file.write(head) != head.size())
    return fail(file);
  QByteArray piece(1024 * 1024, Qt::Uninitialized);
  for (;;) {
    const qint64 got = body.read(piece.data(), piece.size());
    // A negative count is a read error and 0 is the end of the body; mixing them up would commit a
    // cut-off document as complete.
    if (got < 0)
      return fail(body);
    if (got == 0)
      break;
    if (file.write(piece.constData(), got) != got)
      return fail(file);
  }
  const QByteArray tail = Tail().toUtf8();
  if (file.write(tail) != tail.size() || !file.commit())
    return fail(file);
  return true;
}

// Writes what the last run left in FData, so ExportAll or ExportLines must come first. An existing
// file is kept when any step fails.
bool TSrcCustomExporter::SaveToFile(const QString &fileName, QString *error) const {
  QSaveFile file(fileName);
  if (file.open(QIODevice::WriteOnly) && file.write(FData) == FData.size() && file.commit())
    return true;
  if (error)
    *error = file.errorString();
  return false;
}

// --- HTML ------------------------------------------------------------------

QString TSrcExporterHTML::ClassOf(const TSrcHighlighterAttributes *attribute) {
  // Filled for the whole highlighter at the first run that needs a class after Begin. Without a
  // highlighter the map stays empty, and the empty name returned makes AddToken write plain text.
  if (FClasses.isEmpty() && Highlighter) {
    QSet<QString> taken;
    EnumAttributesWithNames(Highlighter, true,
                            [this, &taken](const TSrcCustomHighlighter &, TSrcHighlighterAttributes *a,
                                           const QString &uniqueName) {
                              // Names that differ only in characters CSS cannot take stay apart.
                              QString name = CssClassName(uniqueName);
                              // "a+b" and "a b" both become "a_b", so the second is named "a_b_2".
                              // The numbered name is tested as well, in case another attribute
                              // already has it.
                              for (int n = 2; taken.contains(name); ++n)
                                name = CssClassName(uniqueName) + u'_' + QString::number(n);
                              taken.insert(name);
                              FClasses.insert(a, name);
                              return true;
                            });
  }
  return FClasses.value(attribute);
}

void TSrcExporterHTML::Begin() {
  // The maps are keyed by attribute pointers, so entries from an earlier run must not survive a
  // change of highlighter.
  FClasses.clear();
  FUsed.clear();
  FUsedSet.clear();
}

void TSrcExporterHTML::AddToken(QStringView text, const TSrcHighlighterAttributes *attribute) {
  const QString name = HasLook(attribute, UseBackground) ? ClassOf(attribute) : QString();
  if (name.isEmpty()) {
    AppendHtmlEscaped(FOut, text);
    return;
  }
  // The set answers quickly whether an attribute is known, while the list keeps the order of first
  // use, in which Head writes the rules.
  if (!FUsedSet.contains(attribute)) {
    FUsedSet.insert(attribute);
    FUsed.append(attribute);
  }
  FOut.append(QLatin1StringView("<span class=\""));
  FOut.append(name);
  FOut.append(QLatin1StringView("\">"));
  AppendHtmlEscaped(FOut, text);
  FOut.append(QLatin1StringView("</span>"));
}

void TSrcExporterHTML::EndLine(bool last) {
  // Line breaks count inside the pre element, so one after the last line would add to the text.
  if (!last)
    FOut += u'\n';
}

QString TSrcExporterHTML::Head() {
  QString head = QStringLiteral(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
      "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">\n"
      "<html xmlns=\"http://www.w3.org/1999/xhtml\">\n<head>\n"
      "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\" />\n");
  head += QStringLiteral("<title>") + EscapeHtmlText(Title) + QStringLiteral("</title>\n");
  head += QStringLiteral("<style type=\"text/css\">\n");
  head += QStringLiteral("body { background-color: ") + HtmlColor(Color) + QStringLiteral("; }\n");
  head += QStringLiteral("pre { font-family: '") + FontName + QStringLiteral("', monospace; color: ") +
          HtmlColor(FontColor) + u';';
  // A size of 0 or less writes no rule and leaves the size to the browser.
  if (FontSize > 0)
    head += QStringLiteral(" font-size: ") + QString::number(FontSize) + QStringLiteral("pt;");
  head += QStringLiteral(" }\n");
  // Only attributes that occurred in the body get a rule, so Head must run after it.
  for (const TSrcHighlighterAttributes *a : std::as_const(FUsed)) {
    head += u'.' + FClasses.value(a) + QStringLiteral(" {");
    if (a->Foreground() != clNone)
      head += QStringLiteral(" color: ") + HtmlColor(a->Foreground()) + u';';
    if (UseBackground && a->Background() != clNone)
      head += QStringLiteral(" background-color: ") + HtmlColor(a->Background()) + u';';
    if (a->Style() & fsBold)
      head += QStringLiteral(" font-weight: bold;");
    if (a->Style() & fsItalic)
      head += QStringLiteral(" font-style: italic;");
    // Both values share one declaration, because a second text-decoration in the same rule would
    // override the first.
    if (a->Style() & (fsUnderline | fsStrikeOut)) {
      head += QStringLiteral(" text-decoration:");
      if (a->Style() & fsUnderline)
        head += QStringLiteral(" underline");
      if (a->Style() & fsStrikeOut)
        head += QStringLiteral(" line-through");
      head += u';';
    }
    head += QStringLiteral(" }\n");
  }
  head += QStringLiteral("</style>\n</head>\n<body>\n<pre>");
  return head;
}

QString TSrcExporterHTML::Tail() { return QStringLiteral("</pre>\n</body>\n</html>\n"); }

// --- RTF -------------------------------------------------------------------

int TSrcExporterRTF::ColorIndex(TColor color) {
  const QColor c = ColorToQColor(color);
  // Drops the alpha byte, so colours that differ only in it share one table entry.
  const int rgb = int(c.rgb() & 0xFFFFFF);
  qsizetype index = FColors.indexOf(rgb);
  if (index < 0) {
    FColors.append(rgb);
    index = FColors.size() - 1;
  }
  // Entry 0 of an RTF colour table is the automatic colour, which Head writes as the empty entry
  // before the first semicolon; the list therefore counts from 1.
  return int(index) + 1;
}

void TSrcExporterRTF::Begin() {
  FColors.clear();
  // Registered first so that the text colour is number 1, which Head selects with a fixed \cf1.
  ColorIndex(FontColor);
}

void TSrcExporterRTF::AddToken(QStringView text, const TSrcHighlighterAttributes *attribute) {
  if (!HasLook(attribute, UseBackground)) {
    AppendRtfEscaped(FOut, text);
    return;
  }
  // The braces limit the formatting to this run, so nothing has to be switched off afterwards. A
  // bold run in the second colour becomes {\cf2\b text}.
  FOut += u'{';
  if (attribute->Foreground() != clNone) {
    FOut += QLatin1StringView("\\cf");
    FOut += QString::number(ColorIndex(attribute->Foreground()));
  }
  if (UseBackground && attribute->Background() != clNone) {
    FOut += QLatin1StringView("\\highlight");
    FOut += QString::number(ColorIndex(attribute->Background()));
  }
  const TFontStyles style = attribute->Style();
  if (style & fsBold)
    FOut += QLatin1StringView("\\b");
  if (style & fsItalic)
    FOut += QLatin1StringView("\\i");
  if (style & fsUnderline)
    FOut += QLatin1StringView("\\ul");
  if (style & fsStrikeOut)
    FOut += QLatin1StringView("\\strike");
  // Ends the last control word; without it, letters at the start of the text would be read as part
  // of that word.
  FOut += u' ';
  AppendRtfEscaped(FOut, text);
  FOut += u'}';
}

// Ends the last line as well, unlike the HTML form, because each line is a paragraph of its own.
void TSrcExporterRTF::EndLine(bool) { FOut += QStringLiteral("\\par\n"); }

QString TSrcExporterRTF::Head() {
  QString head = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\uc1\\deff0{\\fonttbl{\\f0\\fmodern\\fcharset0 ") +
                 EscapeRtfText(FontName) + QStringLiteral(";}}\n{\\colortbl;");
  // Splits the packed value: 0xFF8000 becomes \red255\green128\blue0. The order must stay that of
  // FColors, as the body already refers to these numbers.
  for (int rgb : std::as_const(FColors))
    head += QStringLiteral("\\red%1\\green%2\\blue%3;").arg((rgb >> 16) & 0xFF).arg((rgb >> 8) & 0xFF).arg(rgb & 0xFF);
  head += QStringLiteral("}\n");
  if (!Title.isEmpty())
    head += QStringLiteral("{\\info{\\title ") + EscapeRtfText(Title) + QStringLiteral("}}\n");
  // \fs counts in half points, so 10 points are written as \fs20.
  head += QStringLiteral("\\pard\\plain\\f0\\fs") + QString::number(FontSize * 2) + QStringLiteral("\\cf1 ");
  return head;
}

// Closes the outermost group, which Head opened with {\rtf1.
QString TSrcExporterRTF::Tail() { return QStringLiteral("}\n"); }
