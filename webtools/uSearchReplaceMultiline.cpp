// The multi-line entry of the search text.
#include "webtools/uSearchReplaceMultiline.h"

#include "editor/SrcEdit.h"
#include "services/widgets/hvDialogButtons.h"
#include "webtools/uSearchTexts.h"

#include <QGroupBox>
#include <QVBoxLayout>

// Offers a larger editor for a search text of several lines. The search box's one-line form is
// turned into plain text on the way in and back by SearchBoxText on the way out, so the caller
// deals in the box's form alone.
TformSearchReplaceMultiline::TformSearchReplaceMultiline(QWidget *parent, const QString &searchBoxText)
    : QDialog(parent) {
  setObjectName(QStringLiteral("formSearchReplaceMultiline"));
  setWindowTitle(QStringLiteral("Mehrzeiligen Text eingeben"));
  auto *group = new QGroupBox(QStringLiteral("Mehrzeiliger Text nach dem gesucht werden soll"), this);
  group->setObjectName(QStringLiteral("groupBox"));
  srcEditText = new TSrcEdit(group);
  srcEditText->setObjectName(QStringLiteral("srcEditText"));
  srcEditText->SetText(TextFromSearchBox(searchBoxText));
  auto *groupLayout = new QVBoxLayout(group);
  groupLayout->addWidget(srcEditText);
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(group, 1);
  layout->addLayout(OkCancelRow(this, buttonOk, buttonCancel));
  resize(480, 320);
}

// Must stay the counterpart of TextFromSearchBox in the constructor, or a text would change by
// merely being opened and confirmed.
QString TformSearchReplaceMultiline::SearchBoxText() const { return SearchBoxFromText(srcEditText->Text()); }
