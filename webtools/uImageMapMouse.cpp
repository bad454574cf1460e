// TformImageMap: the tools, the mouse and keys on the picture, selecting, the size fields and the area commands.
#include "webtools/uImageMap.h"

#include "platform/ui/ModalRunner.h"
#include "services/widgets/hvScrollBox.h"

#include <QAction>
#include <QCheckBox>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QSpinBox>
#include <QToolButton>

// Turns mouse and key input on the picture into changes of the region list. A press records
// StartPoint and either selects an area or begins a shape, moves update CurrentPoint, and a
// release or, for polygons, a double click stores the result. SelectedRegion and SelectedRgn hold
// the selected index and its highlight and must change together, while Drawing covers both an
// unfinished shape and the dragging of an area. AcceptPress and IgnorePress make the press handler
// skip one press after a finished polygon or a text prompt. Changes go into Regions first and are
// followed by Refresh.
void TformImageMap::SetTool(int tool) {
  Tool = tool;
  paintBox->setCursor(ImageMapToolCursor(tool));
}

void TformImageMap::barToolClick(QAction *button) {
  Deselect();
  SetTool(button->property("Tag").toInt());
  Refresh();
}

// An invalid or undrawable index still clears the old selection, but then returns without a
// redraw, so the caller must see to that; after a press on empty ground the release does it.
void TformImageMap::SelectRegion(int index) {
  if (SelectedRegion >= 0)
    Deselect();
  // Areas this editor cannot draw (unknown shapes, coordinates that are no integers) stay unselectable.
  if (!Regions.ValidIndex(index) || !Regions.At(index).Drawable())
    return;
  SelectedRegion = index;
  // The highlight is a path of its own, so a drag can show it shifted while the stored region
  // stays as it is until the release.
  SelectedRgn = RegionPath(Regions.At(index));
  FPopupEnabled = true;
  Refresh();
  RebuildRegionsMenu();
}

// Does not redraw; callers follow it with Refresh. The menu is rebuilt because its check mark
// shows the selected index.
void TformImageMap::Deselect() {
  SelectedRgn = QPainterPath();
  SelectedRegion = -1;
  FPopupEnabled = false;
  HideSizeFields(false);
  RebuildRegionsMenu();
}

void TformImageMap::DeleteSelected() {
  if (!Regions.ValidIndex(SelectedRegion))
    return;
  Regions.Delete(SelectedRegion);
  // Must come after the deletion: the index now belongs to another area or to none, and the menu
  // has to be built from the shortened list.
  Deselect();
  Drawing = false;
  Refresh();
}

void TformImageMap::FinishDrawnArea(const TImageMapRegion &region) {
  Regions.Add(region);
  // A new area is appended, so it has the last index and lies on top. SelectRegion leaves -1 if
  // the area is not drawable, and ChangeLink then asks nothing.
  SelectRegion(Regions.Count() - 1);
  // Not through the button: that would deselect the new area before its link is asked for.
  SetTool(ToolSelect);
  ChangeLink(SelectedRegion);
  barSelect->setChecked(true);
}

void TformImageMap::paintBoxMouseDown(QMouseEvent *event) {
  // FormKeyDown takes Delete and Backspace only while the scroll box or paint box has the focus.
  scrollBox->setFocus();
  const QPoint point = event->position().toPoint();
  // Either flag makes this one press count for nothing; both are reset at the end, whatever button
  // was pressed, so the next press works again.
  if (event->button() == Qt::LeftButton && AcceptPress && !IgnorePress) {
    if (!Drawing)
      PolygonPoints.clear();
    Drawing = true;
    StartPoint = point;
    // A press without a move before it (a scripted click, a touch) is where the mouse is.
    CurrentPoint = point;
    // Each press while a polygon is being drawn adds a corner; the list was emptied only by the
    // press that began it.
    if (Tool == ToolPoly)
      PolygonPoints << point;
    if (Tool == ToolSelect) {
      const int hit = Regions.HitTest(point);
      SelectRegion(hit);
      if (hit < 0) {
        HideSizeFields(true);
        // No area was hit, so there is nothing to drag, and the release will only redraw.
        Drawing = false;
      } else {
        const QRect box = SelectedRgn.boundingRect().toRect();
        // Each setValue can call editSizeControlChange; without this flag the area would be
        // resized from fields that are only partly filled.
        FSizeUpdating = true;
        editSizeControlWidth->setValue(box.width());
        editSizeControlHeight->setValue(box.height());
        editSizeControlRadius->setValue(box.height() / 2);
        editSizeControlScale->setValue(0);
        FSizeUpdating = false;
        const QChar letter = Regions.At(hit).Letter;
        ShowSizeField(editSizeControlRadius, letter == u'C');
        if (letter == u'R') {
          // The size at selection stays the base for keeping proportions, however often the fields
          // change afterwards.
          RefWidth = box.width();
          RefHeight = box.height();
          for (QWidget *field : {static_cast<QWidget *>(editSizeControlWidth),
                                 static_cast<QWidget *>(editSizeControlHeight), static_cast<QWidget *>(checkBoxProp)})
            ShowSizeField(field, true);
        } else if (letter == u'P') {
          // The points as selected are kept because scaling starts from them, not from the result
          // of the previous scale value.
          RefPoints = RegionPoints(Regions.At(hit));
          ShowSizeField(editSizeControlScale, true);
        }
        FPopupEnabled = true;
      }
    }
  }
  AcceptPress = true;
  IgnorePress = false;
}

void TformImageMap::paintBoxMouseMove(QMouseEvent *event) {
  // Once the mouse has moved, the next press is a deliberate one and counts, even right after a
  // prompt.
  IgnorePress = false;
  CurrentPoint = event->position().toPoint();
  FModifiers = event->modifiers();
  SetPanel(2, QStringLiteral("%1 : %2").arg(CurrentPoint.x()).arg(CurrentPoint.y()));
  if (!Drawing)
    return;
  scrollBox->ensureVisible(CurrentPoint.x(), CurrentPoint.y(), 0, 0);
  paintBox->update();
}

void TformImageMap::paintBoxMouseUp(QMouseEvent *event) {
  CurrentPoint = event->position().toPoint();
  // This is the release after the double click that finished a polygon: Drawing is already off, so
  // the tool goes back to selecting and the link is asked for.
  if (Tool == ToolPoly && !Drawing) {
    SetTool(ToolSelect);
    if (SelectedRegion >= 0)
      ChangeLink(SelectedRegion);
    barSelect->setChecked(true);
  } else if (Tool == ToolPoly) {
    paintBox->update();
    // Returns before Drawing is cleared, since a polygon goes on over many clicks.
    return;
  } else if (Drawing) {
    if (Tool == ToolRect) {
      FinishDrawnArea(DrawnRectangle(StartPoint, CurrentPoint));
    } else if (Tool == ToolCircle) {
      FinishDrawnArea(DrawnCircle(StartPoint, CurrentPoint));
    } else if (Tool == ToolSelect && Regions.ValidIndex(SelectedRegion)) {
      const QPoint delta = CurrentPoint - StartPoint;
      // A click without movement leaves the region's text untouched.
      if (!delta.isNull()) {
        Regions.Put(SelectedRegion, MovedRegion(Regions.At(SelectedRegion), delta.x(), delta.y()));
        SelectedRgn.translate(delta);
      }
    }
  }
  // While Drawing is set with the select tool, RenderBuffer shifts the highlight by the drag
  // distance. SelectedRgn has already been moved, so it would appear shifted twice if this came
  // after Refresh.
  Drawing = false;
  Refresh();
}

void TformImageMap::paintBoxDblClick(QMouseEvent *) {
  if (Tool == ToolPoly && Drawing) {
    PolygonPoints << CurrentPoint;
    // Cleared here so that the release that follows takes the branch for a finished polygon.
    Drawing = false;
    Regions.Add(DrawnPolygon(PolygonPoints));
    PolygonPoints.clear();
    SelectRegion(Regions.Count() - 1);
    Refresh();
    // The press that stands for the double click's second one adds no point.
    AcceptPress = false;
  } else if (Tool == ToolSelect && SelectedRegion >= 0) {
    ChangeLink(SelectedRegion);
  }
}

// Returns true when the key has been used up. Escape counts only while drawing; otherwise it goes
// on to the dialog, which closes.
bool TformImageMap::FormKeyDown(QKeyEvent *event) {
  if (event->key() == Qt::Key_Escape && Drawing) {
    Drawing = false;
    PolygonPoints.clear();
    Deselect();
    Refresh();
    return true;
  }
  if (event->key() != Qt::Key_Backspace && event->key() != Qt::Key_Delete)
    return false;
  // In the size fields these keys must go on editing the number.
  if (focusWidget() != scrollBox && focusWidget() != paintBox)
    return false;
  if (Drawing && Tool == ToolPoly) {
    // Takes back the last corner; with only one left, the whole drawing is given up.
    if (PolygonPoints.size() <= 1) {
      PolygonPoints.clear();
      Drawing = false;
    } else {
      PolygonPoints.removeLast();
    }
    paintBox->update();
    return true;
  }
  if (Tool == ToolSelect && SelectedRegion >= 0) {
    DeleteSelected();
    return true;
  }
  return false;
}

// Sees the key before the watched widget does, and true keeps it from getting there.
bool TformImageMap::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::KeyPress && FormKeyDown(static_cast<QKeyEvent *>(event)))
    return true;
  return QDialog::eventFilter(watched, event);
}

void TformImageMap::keyPressEvent(QKeyEvent *event) {
  // A QDialog would close on Escape; while drawing, Escape only abandons the drawing.
  if (FormKeyDown(event))
    return;
  QDialog::keyPressEvent(event);
}

void TformImageMap::ChangeLink(int index) { ChangeRegionText(index, true); }

void TformImageMap::ChangeAlt(int index) { ChangeRegionText(index, false); }

void TformImageMap::ChangeRegionText(int index, bool link) {
  if (Regions.ValidIndex(index)) {
    TImageMapRegion region = Regions.At(index);
    // Refers into the local copy, so the list changes only through Put, once the new text is
    // accepted.
    QString &text = link ? region.Href : region.Alt;
    QString value = text;
    const QString caption = link ? GetString(QStringLiteral("ChangeLink"), QStringLiteral("Link ändern"))
                                 : GetString(QStringLiteral("ChangeAlt"), QStringLiteral("Alternativen Text ändern"));
    const QString prompt = link ? GetString(QStringLiteral("LinkTitle"), QStringLiteral("Link:"))
                                : GetString(QStringLiteral("AltTitle"), QStringLiteral("Alternativer Text:"));
    // "~" separated the entry's parts once; a new text holding one is still refused.
    if (AskInput(this, caption, prompt, value) && !value.contains(u'~')) {
      text = value;
      Regions.Put(index, region);
      Refresh();
    }
  }
  // Set even when the prompt is cancelled. A double click on an area calls the press handler right
  // after this, and without the flag that press would start a drag.
  IgnorePress = true;
}

void TformImageMap::popupToFrontClick() {
  if (!Regions.ValidIndex(SelectedRegion))
    return;
  const int top = Regions.Count() - 1;
  Regions.Move(SelectedRegion, top);
  // Moving changes the index of the area, so it is selected again under its new one.
  SelectRegion(top);
}

void TformImageMap::popupToBackClick() {
  if (!Regions.ValidIndex(SelectedRegion))
    return;
  Regions.Move(SelectedRegion, 0);
  SelectRegion(0);
}

void TformImageMap::popupDeleteClick() { DeleteSelected(); }

void TformImageMap::popupChangeLinkClick() { ChangeLink(SelectedRegion); }

void TformImageMap::popupChangeAltClick() { ChangeAlt(SelectedRegion); }

void TformImageMap::RebuildRegionsMenu() {
  menuRegionsList->clear();
  // Counting down puts the topmost area first in the menu. Each entry keeps its index by value, so
  // the menu must be rebuilt when the order changes.
  for (int i = Regions.Count() - 1; i >= 0; --i) {
    QAction *item = menuRegionsList->addAction(RegionMenuText(Regions.At(i)));
    item->setCheckable(true);
    item->setChecked(i == SelectedRegion);
    item->setEnabled(Regions.At(i).Drawable());
    connect(item, &QAction::triggered, this, [this, i] { barRegionsListClick(i); });
  }
  barRegionsList->setEnabled(Regions.Count() > 0);
}

void TformImageMap::barRegionsListClick(int index) {
  SelectRegion(index);
  // SelectRegion refuses an area it cannot draw, and then no link is asked for.
  if (SelectedRegion == index)
    ChangeLink(index);
}

void TformImageMap::editSizeControlChange(QSpinBox *field) {
  // Leaves at once when the code itself fills the fields, or when there is no document or no
  // selection.
  if (FSizeUpdating || !FHost.HasDocument || !FHost.HasDocument() || !Regions.ValidIndex(SelectedRegion))
    return;
  const TImageMapRegion &region = Regions.At(SelectedRegion);
  TImageMapRegion changed;
  if (region.Letter == u'C' && editSizeControlRadius->isEnabled()) {
    changed = CircleWithRadius(region, editSizeControlRadius->value());
  } else if (region.Letter == u'R' && editSizeControlWidth->isEnabled()) {
    // The other side always follows the size at selection, so repeated changes do not add up rounding.
    FSizeUpdating = true;
    if (field == editSizeControlWidth && checkBoxProp->isChecked() && RefWidth > 0 &&
        focusWidget() != editSizeControlHeight)
      editSizeControlHeight->setValue(ProportionalSide(RefHeight, editSizeControlWidth->value(), RefWidth));
    else if (field == editSizeControlHeight && checkBoxProp->isChecked() && RefHeight > 0 &&
             focusWidget() != editSizeControlWidth)
      editSizeControlWidth->setValue(ProportionalSide(RefWidth, editSizeControlHeight->value(), RefHeight));
    FSizeUpdating = false;
    changed = RectangleWithSize(region, editSizeControlWidth->value(), editSizeControlHeight->value());
  } else if (region.Letter == u'P' && editSizeControlScale->isEnabled()) {
    changed = ScaledPolygon(region, RefPoints, editSizeControlScale->value());
  } else {
    return;
  }
  Regions.Put(SelectedRegion, changed);
  // The highlight follows the area it marks.
  SelectedRgn = RegionPath(changed);
  Refresh();
}
