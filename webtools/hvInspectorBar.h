// ThvInspectorBar: the inspector page's property grid, one panel of captioned rows of five kinds.
#pragma once

#include "webtools/uTagInspector.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <vector>

class QLabel;
class QScrollArea;
class QVBoxLayout;

// A property grid with one panel: a caption, then one row per property with
// its caption and an editor of the row's kind. The events report the row a
// user changed; filling the rows reports nothing.
class ThvInspectorBar : public QWidget {
  Q_OBJECT
public:
  explicit ThvInspectorBar(QWidget *parent = nullptr);

  void BeginUpdate();
  void EndUpdate();
  // Removes every row; the editors go once control returns to the event loop,
  // so an event handler may clear the rows of the editor that called it.
  void Clear();
  // Adds a row; `values` are a value list's items.
  int AddRow(const QString &caption, TInspectorRowKind kind, const QString &text, const QStringList &values = {});

  int RowCount() const { return int(FRows.size()); }
  QString Caption(int row) const;
  TInspectorRowKind Kind(int row) const;
  QString Text(int row) const;
  void SetText(int row, const QString &text);
  // The row's editor: a QLineEdit, QComboBox or QSpinBox; a button row's line edit (its button is the "button" child).
  QWidget *Editor(int row) const;

  QString PanelCaption() const;
  void SetPanelCaption(const QString &caption);
  int ScrollPosition() const;
  void SetScrollPosition(int position);

  // A text row's edit ended with a change.
  std::function<void(int row)> OnEditUpdate;
  // An item of a value list was picked.
  std::function<void(int row, const QString &value)> OnEditComboChange;
  // A spin row's value changed (empty text for the empty value).
  std::function<void(int row, const QString &value)> OnEditSpinChange;
  std::function<void(int row)> OnButtonClick;

private:
  struct TRow {
    QString Caption;
    TInspectorRowKind Kind;
    QWidget *Holder;
    QWidget *Editor;
  };
  QWidget *MakeEditor(int row, TInspectorRowKind kind, const QString &text, const QStringList &values, QWidget *holder);

  QLabel *FCaption = nullptr;
  QScrollArea *FScroll = nullptr;
  QWidget *FContent = nullptr;
  QVBoxLayout *FRowsLayout = nullptr;
  std::vector<TRow> FRows;
  int FUpdateCount = 0;
};
