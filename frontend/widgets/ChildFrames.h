// The frames of the main window's child windows in its MDI area: opened at
// the size the placement rules give for the work area, grown when their
// content grows, and moved back into reach when the work area changes.
#pragma once

#include "ChildPlacement.h"

class QMdiArea;
class QMdiSubWindow;
class QWidget;

namespace truvex {

// Adds `child` to the area in a frame that frees it on closing, sized and
// placed for its kind, not yet shown.
QMdiSubWindow* AddChildFrame(QMdiArea& area, QWidget* child, ChildKind kind);

// After the content's size hint grew: the frame grows to it (never
// shrinks), within the work area, and stays in reach.
void GrowChildFrame(QMdiSubWindow& frame);

// Every child in its normal state moved, as little as needed, back inside
// the work area.
void KeepChildrenReachable(QMdiArea& area);

}  // namespace truvex
