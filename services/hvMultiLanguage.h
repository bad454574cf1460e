// The translator every window owns: translates its controls by name and answers text requests.
#pragma once

#include "services/hvMultiLanguageSync.h"

#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

// Made with its window as QObject parent (object name "multiLanguage"). The
// window's class name names the language-file sections it reads: the class
// name for captions and hints of the controls (keyed by their objectName),
// the class name + "_Special" and then "General" for the texts the window's
// code asks for through GetString.
//
// A window builds its named controls, then calls Loaded() before the rest of
// its set-up, so later code sees the translated texts.
class ThvMultiLanguage : public QObject {
  Q_OBJECT
public:
  explicit ThvMultiLanguage(QObject *owner,
                            ThvMultiLanguageSync *syncCompo = nullptr /* the program's */);

  ThvMultiLanguageSync *SyncCompo() const { return FSyncCompo.data(); }
  void SetSyncCompo(ThvMultiLanguageSync *value) { FSyncCompo = value; }

  // The section name of the owner: its class name when the class is one of
  // ours (it begins with "T"), else its objectName.
  QString OwnerClassName() const;

  // The text for a key: "<class>_Special", then "General", then Default. A
  // value of blanks only counts as missing; "$line_break$" becomes CR LF.
  QString GetString(const QString &key, const QString &defaultText) const;
  void GetString(const QString &key, const QString &defaultText, QString &text) const {
    text = GetString(key, defaultText);
  }

  // Translates the owner once its controls exist (nothing without a sync).
  void Loaded();
  // Caption and controls of the owner from the language file; nothing while
  // the language is empty or the default language.
  void TranslateOwner();
  // The controls inside a part of the owner made after it was translated.
  void TranslatePart(QObject *part);

private:
  bool Translating() const;
  void TranslateChildren(QObject *root);
  void TranslateObject(QObject *object, const QString &section, QWidget *ownerWidget);

  QPointer<ThvMultiLanguageSync> FSyncCompo;
};

// Turns every "$line_break$" of a stored text into CR LF.
QString ExpandLineBreaks(const QString &text);
