// The HTML optimiser's settings: the tidy configuration file as the options dialog edits it, and the dialog.
#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class ThvMultiLanguage;

// The tidy configuration split into what the dialog shows; lines it does not edit are kept as they stand.
struct THtmlOptimizeSettings {
  // A yes/no option of the check list; Value is the file's own value, written back while the tick is unchanged.
  struct TSwitch {
    QString Name;
    QString Value;
    bool Ticked = false;
  };
  QList<TSwitch> Switches;
  QStringList KeptLines;
  QString AltText, CssPrefix, Doctype, CharEncoding, InputEncoding, OutputEncoding;
  int Wrap = 0;
  int Type = 0;  // 0 automatic, 1 HTML, 2 XHTML, 3 XML
};

THtmlOptimizeSettings ReadHtmlOptimizeSettings(const QStringList &lines);
// The file's lines, sorted without regard to case.
QStringList WriteHtmlOptimizeSettings(const THtmlOptimizeSettings &settings);
// The output type a configuration asks for: the last "output-…: yes" line wins; none is automatic.
int TidyOutputTypeOfLines(const QStringList &lines);
// Whether a configuration has the line "indent: yes".
bool TidyIndentOfLines(const QStringList &lines);
// The German caption of a yes/no option; empty for one without.
QString HtmlOptionDefaultCaption(const QString &name);

// The options dialog of the HTML optimiser; created for each use.
class TformHTMLOptimizeOptions : public QDialog {
  Q_OBJECT
public:
  explicit TformHTMLOptimizeOptions(QWidget *parent);

  void SetSettings(const THtmlOptimizeSettings &settings);
  // The settings with the controls' choices.
  THtmlOptimizeSettings Settings() const;
  int Execute();

  ThvMultiLanguage *multiLanguage = nullptr;
  QListWidget *listBox = nullptr;
  QPushButton *buttonSelectAll = nullptr;
  QPushButton *buttonSelectNone = nullptr;
  QLineEdit *editAltText = nullptr;
  QLineEdit *editCssPrefix = nullptr;
  QSpinBox *editWrapLen = nullptr;
  QComboBox *comboBoxDoctype = nullptr;
  QComboBox *comboBoxChar = nullptr;
  QComboBox *comboBoxInput = nullptr;
  QComboBox *comboBoxOutput = nullptr;
  QComboBox *comboBoxType = nullptr;
  QPushButton *buttonOk = nullptr;
  QPushButton *buttonCancel = nullptr;

private:
  THtmlOptimizeSettings FSettings;
};
