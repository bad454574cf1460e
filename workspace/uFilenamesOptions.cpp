// TformFilenamesOptions: the batch rename's pattern and case choice, kept for the run of the program.
#include "workspace/uFilenamesOptions.h"

#include "services/hvNamed.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QVBoxLayout>

// Builds a form with four case choices and one name pattern, and hands out a single shared
// instance of it. The choices live only in the widgets: CaseOption works out its answer from the
// radio buttons when it is called, and the pattern is simply the text of editFilename. As
// FilenamesOptions returns the same window while it exists, the last settings are still there at
// the next call.
TformFilenamesOptions::TformFilenamesOptions(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("formFilenamesOptions"));
  setWindowTitle(QStringLiteral("Optionen zum Dateinamen umbennen"));
  setProperty("HelpKeyword", QStringLiteral("file_explorer"));
  auto *layout = new QVBoxLayout(this);

  auto *caseGroup = Named<QGroupBox>(this, "groupBoxCase");
  caseGroup->setTitle(QStringLiteral("Veränderungen an Groß-/Kleinschreibung des Dateinamen"));
  auto *caseLayout = new QVBoxLayout(caseGroup);
  // All four buttons sit in caseGroup, so Qt makes them one exclusive set: checking one unchecks
  // the others.
  const auto radio = [caseGroup, caseLayout](const char *name, const QString &caption) {
    auto *button = Named<QRadioButton>(caseGroup, name);
    button->setText(caption);
    caseLayout->addWidget(button);
    return button;
  };
  radioButtonLowercase = radio("radioButtonLowercase", QStringLiteral("Dateinamen komplett kleinschreiben"));
  radiobuttonUppercase = radio("radiobuttonUppercase", QStringLiteral("Dateinamen komplett großschreiben"));
  radioButtonFirstChar = radio("radioButtonFirstChar", QStringLiteral("Ersten Buchstaben des Dateinamens großschreiben"));
  radioButtonNoChange = radio("radioButtonNoChange", QStringLiteral("Keine Änderung"));
  radioButtonNoChange->setChecked(true);
  layout->addWidget(caseGroup);

  auto *nameGroup = Named<QGroupBox>(this, "groupBoxFilename");
  nameGroup->setTitle(QStringLiteral("Dateinamen ändern"));
  auto *nameLayout = new QVBoxLayout(nameGroup);
  auto *label = Named<QLabel>(nameGroup, "labelFilename");
  label->setText(QStringLiteral("'$filename$' für den originalen Dateinamen, '$ext$' für die Datei-Endung und "
                                "'$count$' für fortlaufenden Zähler"));
  label->setWordWrap(true);
  nameLayout->addWidget(label);
  editFilename = Named<QLineEdit>(nameGroup, "editFilename");
  editFilename->setText(QStringLiteral("$filename$.$ext$"));
  nameLayout->addWidget(editFilename);
  layout->addWidget(nameGroup);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

TFilenameCase TformFilenamesOptions::CaseOption() const {
  if (radioButtonLowercase->isChecked())
    return TFilenameCase::Lowercase;
  if (radiobuttonUppercase->isChecked())
    return TFilenameCase::Uppercase;
  if (radioButtonFirstChar->isChecked())
    return TFilenameCase::FirstChar;
  // Also the answer if no button is checked, so a caller gets a usable value in every state.
  return TFilenameCase::NoChange;
}

TformFilenamesOptions *FilenamesOptions(QWidget *owner) {
  // QPointer turns null when the owner deletes the window, so the next call builds a new one
  // instead of returning a dangling pointer. While the window lives, a different `owner` has no
  // effect.
  static QPointer<TformFilenamesOptions> options;
  if (!options)
    options = new TformFilenamesOptions(owner);
  return options;
}
