// German texts of libtidy's messages, by libtidy's message key.
#include "webtools/uTidyMessages.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

// Turns a libtidy message key into German text in two separate steps. TidyGermanMessageFormat
// finds the printf-style format by binary search in a constant table sorted by key, and
// FillTidyMessageFormat puts the arguments, already written as text, in place of its conversions.
// No printf function takes part, so arguments are matched by position alone and the conversion
// letter is not checked. A caller asks for the format first and needs another text when it gets
// nullptr.
struct TTidyMessageText {
  // Keys are compared with strcmp, so a new entry has to go in at its place in byte order, where
  // '_' comes after the capital letters: ATTRIBUTE_VALUE_REPLACED stands before
  // ATTR_VALUE_NOT_LCASE, since 'I' is less than '_'. An entry in the wrong place can make the
  // search miss it and other keys too.
  const char *Key;
  // A literal '%' in the text has to be doubled, or it would use up an argument. Several texts
  // hold umlauts, so a caller has to decode them in the encoding of the literals and not treat
  // them as ASCII.
  const char *Format;
};

// Sorted by key; every format takes its arguments in the order of libtidy's English one.
const TTidyMessageText kMessages[] = {
    {"ADDED_MISSING_CHARSET", "Fehlendes <meta charset=...> zu %s hinzugefügt"},
    {"ANCHOR_NOT_UNIQUE", "%s Anker \"%s\" ist bereits definiert"},
    {"APOS_UNDEFINED", "Benanntes Zeichen &apos; ist nur in XML/XHTML definiert"},
    {"ATTRIBUTE_IS_NOT_ALLOWED", "%s Attribut \"is\" ist für eigenständige benutzerdefinierte Tags nicht erlaubt."},
    {"ATTRIBUTE_VALUE_REPLACED", "%s Attribut \"%s\", falscher Wert \"%s\" ersetzt"},
    {"ATTR_VALUE_NOT_LCASE", "%s Attributwert \"%s\" muss für XHTML kleingeschrieben sein"},
    {"BACKSLASH_IN_URI", "%s URI-Referenz enthält einen Backslash. Tippfehler?"},
    {"BAD_ATTRIBUTE_VALUE", "%s Attribut \"%s\" hat den ungültigen Wert \"%s\""},
    {"BAD_ATTRIBUTE_VALUE_REPLACED", "%s Attribut \"%s\" hatte den ungültigen Wert \"%s\" und wurde ersetzt"},
    {"BAD_CDATA_CONTENT", "'<' + '/' + Buchstabe ist hier nicht erlaubt"},
    {"BAD_SUMMARY_HTML5", "Das Attribut summary ist beim Element %s in HTML5 veraltet"},
    {"BAD_SURROGATE_LEAD", "Niedriges Surrogat U+%04X ohne vorangehendes hohes Surrogat, durch U+FFFD ersetzt."},
    {"BAD_SURROGATE_PAIR", "Surrogatpaar U+%04X:U+%04X außerhalb des gültigen Bereichs, durch U+FFFD ersetzt."},
    {"BAD_SURROGATE_TAIL", "Hohes Surrogat U+%04X ohne folgendes niedriges Surrogat, durch U+FFFD ersetzt."},
    {"CANT_BE_NESTED", "%s kann nicht verschachtelt werden"},
    {"COERCE_TO_ENDTAG", "<%s> ist wahrscheinlich als </%s> gemeint"},
    {"CONTENT_AFTER_BODY", "Inhalt nach dem Ende von body"},
    {"CUSTOM_TAG_DETECTED", "Eigenständiges benutzerdefiniertes Tag %s erkannt; wird als %s behandelt"},
    {"DISCARDING_UNEXPECTED", "Unerwartetes %s verworfen"},
    {"DOCTYPE_AFTER_TAGS", "<!DOCTYPE> ist nach Elementen nicht erlaubt"},
    {"DUPLICATE_FRAMESET", "Wiederholtes FRAMESET-Element"},
    {"ELEMENT_NOT_EMPTY", "Element %s ist nicht leer oder nicht geschlossen"},
    {"ELEMENT_VERS_MISMATCH_ERROR", "Element %s ist in %s nicht verfügbar"},
    {"ELEMENT_VERS_MISMATCH_WARN", "Element %s ist in %s nicht verfügbar"},
    {"ENCODING_MISMATCH", "Angegebene Eingabe-Kodierung (%s) passt nicht zur tatsächlichen Eingabe-Kodierung (%s)"},
    {"ESCAPED_ILLEGAL_URI", "%s fehlerhafte URI-Referenz maskiert"},
    {"FIXED_BACKSLASH", "%s Backslash in URI in Schrägstrich umgewandelt"},
    {"FOUND_STYLE_IN_BODY", "<style>-Tag in <body> gefunden! fix-style-tags: yes verschiebt es."},
    {"ID_NAME_MISMATCH", "%s Werte der Attribute id und name stimmen nicht überein"},
    {"ILLEGAL_NESTING", "%s sollte nicht verschachtelt werden"},
    {"ILLEGAL_URI_CODEPOINT", "%s unzulässige Zeichen in URI gefunden"},
    {"ILLEGAL_URI_REFERENCE", "%s falsch maskierte URI-Referenz"},
    {"INSERTING_AUTO_ATTRIBUTE", "%s Attribut \"%s\" mit dem Wert \"%s\" eingefügt"},
    {"INSERTING_TAG", "Implizites <%s> eingefügt"},
    {"INVALID_ATTRIBUTE", "%s Attributname \"%s\" (Wert=\"%s\") ist ungültig"},
    {"INVALID_NCR", "%s ungültige numerische Zeichenreferenz %s"},
    {"INVALID_SGML_CHARS", "%s ungültiger Zeichencode %s"},
    {"INVALID_UTF16", "%s ungültiges UTF-16-Surrogatpaar (Zeichencode %s)"},
    {"INVALID_UTF8", "%s ungültige UTF-8-Bytes (Zeichencode %s)"},
    {"INVALID_XML_ID", "%s Attribut name kann nicht nach id kopiert werden"},
    {"JOINING_ATTRIBUTE", "%s Werte des wiederholten Attributs \"%s\" zusammengeführt"},
    {"MALFORMED_COMMENT", "Aufeinanderfolgende \"-\" durch \"=\" ersetzt"},
    {"MALFORMED_COMMENT_DROPPING", "Möglicher Kommentar wegen eines fehlenden Bindestrichs verworfen"},
    {"MALFORMED_COMMENT_EOS", "Das Ende des Dokuments wurde vor dem Ende des Kommentars erreicht"},
    {"MALFORMED_COMMENT_WARN", "Aufeinanderfolgende Bindestriche im Kommentar; fix-bad-comments erwägen"},
    {"MALFORMED_DOCTYPE", "Fehlerhaftes <!DOCTYPE> verworfen"},
    {"MISMATCHED_ATTRIBUTE_ERROR", "%s Attribut \"%s\" ist für %s nicht erlaubt"},
    {"MISMATCHED_ATTRIBUTE_WARN", "%s Attribut \"%s\" ist für %s nicht erlaubt"},
    {"MISSING_ATTRIBUTE", "%s fehlt das Attribut \"%s\""},
    {"MISSING_ATTR_VALUE", "%s Attribut \"%s\" fehlt der Wert"},
    {"MISSING_DOCTYPE", "Fehlende <!DOCTYPE>-Deklaration"},
    {"MISSING_ENDTAG_BEFORE", "Fehlendes </%s> vor %s"},
    {"MISSING_ENDTAG_FOR", "Fehlendes </%s>"},
    {"MISSING_ENDTAG_OPTIONAL", "Fehlendes optionales End-Tag </%s>"},
    {"MISSING_IMAGEMAP", "%s sollte eine clientseitige Imagemap verwenden"},
    {"MISSING_QUOTEMARK", "%s Attribut ohne schließendes Anführungszeichen"},
    {"MISSING_QUOTEMARK_OPEN", "Dem Wert des Attributs \"%s\" fehlen die Anführungszeichen"},
    {"MISSING_SEMICOLON", "Zeichenreferenz \"%s\" endet nicht auf ';'"},
    {"MISSING_SEMICOLON_NCR", "Numerische Zeichenreferenz \"%s\" endet nicht auf ';'"},
    {"MISSING_STARTTAG", "Fehlendes <%s>"},
    {"MISSING_TITLE_ELEMENT", "Fehlendes 'title'-Element eingefügt"},
    {"MOVED_STYLE_TO_HEAD", "<style>-Tag nach <head> verschoben! fix-style-tags: no verhindert das."},
    {"NESTED_EMPHASIS", "Verschachtelte Hervorhebung %s"},
    {"NESTED_QUOTATION", "Verschachtelte q-Elemente, möglicherweise ein Tippfehler."},
    {"NEWLINE_IN_URI", "%s Zeilenumbruch in URI-Referenz verworfen"},
    {"NOFRAMES_CONTENT", "%s steht nicht in einem 'noframes'-Element"},
    {"NON_MATCHING_ENDTAG", "Unerwartetes %s durch </%s> ersetzt"},
    {"OBSOLETE_ELEMENT", "Veraltetes Element %s durch %s ersetzt"},
    {"PREVIOUS_LOCATION", "<%s> bereits erwähnt"},
    {"PROPRIETARY_ATTRIBUTE", "%s proprietäres Attribut \"%s\""},
    {"PROPRIETARY_ATTR_VALUE", "%s proprietärer Attributwert \"%s\""},
    {"PROPRIETARY_ELEMENT", "%s ist nicht vom W3C anerkannt"},
    {"REMOVED_HTML5", "Element %s wurde aus HTML5 entfernt"},
    {"REPEATED_ATTRIBUTE", "%s Wert \"%s\" des wiederholten Attributs \"%s\" verworfen"},
    {"REPLACING_ELEMENT", "%s durch %s ersetzt"},
    {"REPLACING_UNEX_ELEMENT", "Unerwartetes %s durch %s ersetzt"},
    {"SPACE_PRECEDING_XMLDECL", "Leerraum vor der XML-Deklaration entfernt"},
    {"STRING_ARGUMENT_BAD", "Option \"%s\" hat den ungültigen Wert \"%s\""},
    {"STRING_MISSING_MALFORMED", "Fehlender oder fehlerhafter Wert für die Option: %s"},
    {"STRING_UNKNOWN_OPTION", "Unbekannte Option: %s"},
    {"SUSPECTED_MISSING_QUOTE", "Vermutlich fehlendes Anführungszeichen bei einem Attributwert"},
    {"TAG_NOT_ALLOWED_IN", "%s ist in <%s>-Elementen nicht erlaubt"},
    {"TOO_MANY_ELEMENTS", "Zu viele %s-Elemente"},
    {"TOO_MANY_ELEMENTS_IN", "Zu viele %s-Elemente in <%s>"},
    {"TRIM_EMPTY_ELEMENT", "Leeres %s entfernt"},
    {"UNESCAPED_AMPERSAND", "Unmaskiertes &, das als &amp; geschrieben werden sollte"},
    {"UNEXPECTED_ENDTAG", "Unerwartetes </%s>"},
    {"UNEXPECTED_ENDTAG_ERR", "Unerwartetes </%s>"},
    {"UNEXPECTED_ENDTAG_IN", "Unerwartetes </%s> in <%s>"},
    {"UNEXPECTED_END_OF_FILE", "Unerwartetes Dateiende %s"},
    {"UNEXPECTED_END_OF_FILE_ATTR", "%s Dateiende beim Lesen der Attribute"},
    {"UNEXPECTED_EQUALSIGN", "%s unerwartetes '=', Attributname erwartet"},
    {"UNEXPECTED_GT", "%s fehlendes '>' am Ende des Tags"},
    {"UNEXPECTED_QUOTEMARK", "%s unerwartetes oder doppeltes Anführungszeichen"},
    {"UNKNOWN_ELEMENT", "%s ist unbekannt!"},
    {"UNKNOWN_ELEMENT_LOOKS_CUSTOM", "%s ist unbekannt! Sollte die Option custom-tags eingeschaltet werden?"},
    {"UNKNOWN_ENTITY", "Unmaskiertes & oder unbekannte Zeichenreferenz \"%s\""},
    {"USING_BR_INPLACE_OF", "<br> anstelle von %s verwendet"},
    {"VENDOR_SPECIFIC_CHARS", "%s ungültiger Zeichencode %s"},
    {"WHITE_IN_URI", "%s Leerraum in URI-Referenz verworfen"},
    {"XML_DECLARATION_DETECTED", "Eine XML-Deklaration wurde gefunden. Sollte input-xml verwendet werden?"},
    {"XML_ID_SYNTAX", "%s ID \"%s\" verwendet XML-ID-Syntax"},
};

}  // namespace

// The result points to a literal of the table, so it stays valid for the whole run and must not be
// freed.
const char *TidyGermanMessageFormat(const char *key) {
  // strcmp must not get a null pointer, so a missing key counts as unknown.
  if (!key)
    return nullptr;
  const auto *end = std::end(kMessages);
  // Finds the first entry whose key is not less than `key`; the predicate has to order the keys
  // just as the table does.
  const auto *found = std::lower_bound(std::begin(kMessages), end, key, [](const TTidyMessageText &entry, const char *k) {
    return std::strcmp(entry.Key, k) < 0;
  });
  // The entry found may be only the next larger key: BAD_URI would land on CANT_BE_NESTED, and the
  // second strcmp turns that into nullptr. A key behind the last entry gives `end`, which is
  // tested first because it must not be read.
  return found != end && std::strcmp(found->Key, key) == 0 ? found->Format : nullptr;
}

// Walks the format once and does not look again at text it has put in, so a '%' inside an argument
// stays as it is. With "U+%04X:U+%04X" and the arguments "D800" and "0041" the result is
// "U+D800:U+0041"; width and padding in the format have no effect.
QString FillTidyMessageFormat(const QString &format, const QStringList &arguments) {
  QString text;
  qsizetype next = 0;
  for (qsizetype i = 0; i < format.size(); ++i) {
    // A '%' as the last character begins no conversion and is copied; the size test also keeps the
    // look at i + 1 inside the string.
    if (format[i] != u'%' || i + 1 >= format.size()) {
      text += format[i];
      continue;
    }
    if (format[i + 1] == u'%') {
      text += u'%';
      ++i;
      continue;
    }
    // Flags, width and length up to the conversion letter.
    qsizetype end = i + 1;
    // For "%04X" at i = 0 this passes '0' and '4' and stops at 'X', index 3.
    while (end < format.size() && !format[end].isLetter())
      ++end;
    // Length letters such as the 'l' in "%lu" are letters too and end the loop above early; they
    // are passed here so that `end` reaches the 'u' and no stray letter gets into the text.
    while (end < format.size() && QStringLiteral("hlLqjzt").contains(format[end]))
      ++end;
    // value() gives an empty string past the last argument, so too few arguments leave gaps, and
    // extra ones are ignored.
    text += arguments.value(next++);
    // Puts i on the conversion letter, and the loop's ++i moves past it. If the format ends inside
    // a conversion, `end` is its size and the loop stops.
    i = end;
  }
  return text;
}
