// A shown editor with a pinned font for the widget tests, and key/pixel helpers.
#pragma once

#include "editor/SrcEdit.h"

#include <QtTest>

#include <memory>

struct TSrcEditWidgetFixture {
  std::unique_ptr<TSrcEdit> Edit;

  explicit TSrcEditWidgetFixture(const QString &text, TSrcEditorOptions options = SRCEDIT_DEFAULT_OPTIONS,
                                 QSize size = QSize(400, 300)) {
    Edit = std::make_unique<TSrcEdit>();
    Edit->SetFont(QFont(QStringLiteral("DejaVu Sans Mono"), 10));
    Edit->SetTabWidth(4);
    Edit->SetOptions(options);
    Edit->resize(size);
    Edit->Lines()->SetText(text);
    Edit->show();
    Edit->activateWindow();
    Edit->setFocus();
    QCoreApplication::processEvents();
  }

  TSrcEdit &operator*() { return *Edit; }
  TSrcEdit *operator->() { return Edit.get(); }

  // A point inside the cell of a buffer position on screen (left part of the cell,
  // so the nearest-column rounding lands on it).
  QPoint PixelOf(int ch, int line) const {
    const TDisplayCoord d = Edit->BufferToDisplayPos(BufferCoord(ch, line));
    const QPoint p = Edit->RowColumnToPixels(d);
    return p + QPoint(1, Edit->LineHeight() / 2);
  }

  // Keys written as words separated by blanks: an optional prefix of S (Shift),
  // C (Ctrl), A (Alt) and "-", then Left, Right, Up, Down, Home, End, PgUp, PgDn
  // or a letter or digit.
  void Keys(const QString &script) {
    for (const QString &word : script.split(u' ', Qt::SkipEmptyParts)) {
      Qt::KeyboardModifiers mods;
      QString key = word;
      const int dash = word.indexOf(u'-');
      if (dash > 0) {
        for (QChar m : word.left(dash)) {
          if (m == u'S') mods |= Qt::ShiftModifier;
          if (m == u'C') mods |= Qt::ControlModifier;
          if (m == u'A') mods |= Qt::AltModifier;
        }
        key = word.mid(dash + 1);
      }
      static const QHash<QString, Qt::Key> named = {
          {QStringLiteral("Left"), Qt::Key_Left}, {QStringLiteral("Right"), Qt::Key_Right},
          {QStringLiteral("Up"), Qt::Key_Up},     {QStringLiteral("Down"), Qt::Key_Down},
          {QStringLiteral("Home"), Qt::Key_Home}, {QStringLiteral("End"), Qt::Key_End},
          {QStringLiteral("PgUp"), Qt::Key_PageUp}, {QStringLiteral("PgDn"), Qt::Key_PageDown}};
      const Qt::Key k = named.contains(key) ? named.value(key) : Qt::Key(key.at(0).toUpper().unicode());
      QTest::keyClick(Edit.get(), k, mods);
    }
  }
};
