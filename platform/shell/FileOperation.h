// Copying, moving, renaming and deleting files for the explorer, with its questions and error reports.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

enum class TFileOperationKind { Copy, Move, Delete, Rename };

// The texts the operation shows; the caller passes them translated.
struct TFileOperationTexts {
  QString Caption = QStringLiteral("Dateioperation");
  QString ConfirmDelete = QStringLiteral("Möchten Sie %1 Element(e) in den Papierkorb verschieben?");
  QString Replace = QStringLiteral("\"%1\" ist bereits vorhanden. Ersetzen?");
  QString Failed = QStringLiteral("\"%1\" konnte nicht bearbeitet werden: %2");
  QString NameExists = QStringLiteral("Es gibt bereits eine Datei oder einen Ordner mit diesem Namen");
  QString InvalidName = QStringLiteral("Der Name ist ungültig");
  QString IntoItself = QStringLiteral("Ein Ordner kann nicht in sich selbst kopiert oder verschoben werden");
  QString SameFile = QStringLiteral("Quelle und Ziel sind dieselbe Datei");
  QString NotFound = QStringLiteral("Die Datei ist nicht vorhanden");
  QString NotToTrash = QStringLiteral("Das Element konnte nicht in den Papierkorb verschoben werden");
};

// One run of a file operation over a list of sources. Copy and Move take a
// destination folder, Rename one source and the new name (a single name, never
// a path), Delete moves to the trash. Questions go through the message routine;
// every failure and refusal is reported there too.
class TFileOperation {
public:
  TFileOperationKind Operation = TFileOperationKind::Copy;
  QStringList Sources;
  QString Destination;
  QWidget *Owner = nullptr;
  // Delete asks before it moves anything to the trash unless this is cleared.
  bool Confirm = true;
  TFileOperationTexts Texts;

  // True only when every source was done; false after a failure, a skipped
  // item or a cancelled question.
  bool Execute();
  // What was reported during the last run.
  QStringList Errors() const { return FErrors; }

  // rename(2) as the operation calls it; tests return -1 with errno EXDEV to
  // act as a move across file systems.
  static std::function<int(const QString &from, const QString &to)> RenameCall;

private:
  enum class TAnswer { Yes, No, Cancel };
  bool Transfer(const QString &source, const QString &targetFolder);
  bool CopyEntry(const QString &source, const QString &target);
  bool MoveEntry(const QString &source, const QString &target);
  bool RenameOne();
  bool DeleteAll();
  TAnswer AskReplace(const QString &target);
  bool Report(const QString &item, const QString &reason);

  QStringList FErrors;
  bool FYesToAll = false;
  bool FCancelled = false;
};

// Creates the folder `name` inside `parent`; `name` must be one name component,
// never a path. On failure `error` holds the system's error text.
bool MakeFolderIn(const QString &parent, const QString &name, QString *error);
