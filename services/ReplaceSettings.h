// The typing-replacement switches of the settings' section [Replace], as values.
#pragma once

#include <array>

// Which replacements run while typing. The main window keeps the values in force; the options
// dialog reads and stores them in the order of Fields().
struct TReplaceSettings {
  bool Umls = true;
  bool UmlsHighlighter = true;
  bool UmlsComments = false;
  bool CommentsStar = true;
  bool Specials0 = true;
  bool Specials1 = true;
  bool Specials2 = true;
  bool Specials3 = true;
  bool Specials4 = true;
  bool Specials2Everytime = true;
  bool Specials2Linebreak = false;
  bool AutomaticIndent = true;

  bool operator==(const TReplaceSettings &) const = default;

  // The switches in the order of their keys in [Replace] (Umls ... AutomaticIndent).
  static std::array<bool TReplaceSettings::*, 12> Fields() {
    return {&TReplaceSettings::Umls,       &TReplaceSettings::UmlsHighlighter,    &TReplaceSettings::UmlsComments,
            &TReplaceSettings::CommentsStar, &TReplaceSettings::Specials0,        &TReplaceSettings::Specials1,
            &TReplaceSettings::Specials2,  &TReplaceSettings::Specials3,          &TReplaceSettings::Specials4,
            &TReplaceSettings::Specials2Everytime, &TReplaceSettings::Specials2Linebreak,
            &TReplaceSettings::AutomaticIndent};
  }
};
