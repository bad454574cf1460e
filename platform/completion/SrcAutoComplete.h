// Template expansion in the editor views: a typed name and the shortcut give the template's text.
#pragma once

#include "platform/ui/VirtualKeys.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class TCustomSrcEdit;

// Holds the template list (auto_complete.dat) and expands the name before the caret of its
// editor when the shortcut is pressed there.
//
// The list, line by line: a line that does not begin with "=" names a template; one "|"
// line right after it describes it and is skipped; the template's lines follow, each
// beginning with "=" (dropped); an empty line or any other line ends the template.
// Expanding: OnBeforeInsert sees the text (lines joined by CR LF) and the typed name and may
// change the text; the name is replaced by it as one undo group, each line after the first
// indented to the column where the name started (tabs and blanks, or blanks only when the
// editor converts tabs), and the caret put at the first "|", which is removed.
class TSrcAutoComplete : public QObject {
  Q_OBJECT

public:
  using TBeforeInsertEvent = std::function<void(TSrcAutoComplete *sender, QString &value, const QString &token)>;

  explicit TSrcAutoComplete(QObject *parent = nullptr);
  ~TSrcAutoComplete() override;

  TShortCut ShortCut = 0;
  // A template name ends at one of these (and at a tab or the line start).
  QString EndOfTokenChr = QStringLiteral("()[]. ");

  const QStringList &AutoCompleteList() const { return FAutoCompleteList; }
  void SetAutoCompleteList(const QStringList &list);
  // The names in list order.
  const QStringList &CompletionNames() const { return FNames; }
  // The template of that name (letter case ignored), -1 when none.
  int TemplateIndex(const QString &name) const;
  // The template's lines joined by CR LF.
  QString TemplateText(int index) const { return FTexts.value(index); }

  TCustomSrcEdit *Editor() const;
  // nullptr detaches from the current editor.
  void SetEditor(TCustomSrcEdit *editor);
  // The name before the caret of `editor`, up to an end-of-token character.
  QString TokenBeforeCaret(TCustomSrcEdit *editor) const;
  // Expands the name before the caret; false when no template has that name.
  bool Execute(TCustomSrcEdit *editor);
  // True while a template is being typed into the editor.
  bool Expanding() const { return FExpanding; }

  TBeforeInsertEvent OnBeforeInsert;

private:
  QStringList FAutoCompleteList;
  QStringList FNames;
  QStringList FTexts;
  QPointer<TCustomSrcEdit> FEditor;
  bool FExpanding = false;
  bool FSwallowChar = false;
};
