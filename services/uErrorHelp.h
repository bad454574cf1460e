// A message with a help button that opens the matching help topic.
#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;
class ThvMultiLanguage;

// "Information": OK gives 1, "&Hilfe" gives 7.
class TformErrorHelp : public QDialog {
  Q_OBJECT
public:
  explicit TformErrorHelp(QWidget *parent = nullptr);
  ~TformErrorHelp() override;

  void SetMessage(const QString &message);
  // The help topic "&Hilfe" stands for; "faq_error" until the caller sets another.
  QString HelpKeyword = QStringLiteral("faq_error");

  ThvMultiLanguage *multiLanguage;
  QLabel *labelMessage;
  QPushButton *buttonHelp;
  QPushButton *buttonOk;

public Q_SLOTS:
  void reject() override;
};

// The window while it exists.
extern TformErrorHelp *formErrorHelp;

// Opens a help topic through the main window's help command, or through the
// opener set here instead (tests).
void SetHelpTopicOpener(std::function<void(const QString &topic)> opener);
void OpenHelpTopic(const QString &topic);
