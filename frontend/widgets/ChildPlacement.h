// Where the main window's child windows go in its work area (the MDI
// area's viewport): the size a child opens at, the size it grows to when
// its content grows, and where it moves so that its title bar stays within
// reach. Plain sizes and rectangles: no widgets.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace truvex {

enum class ChildKind {
    // A drawing that uses what room it gets: a graph, the side view, the
    // 3D view.
    View,
    // A window with a content size of its own: a dialog, a table window.
    Dialog,
};

// A view takes most of the work area, never less than its size hint; a
// dialog takes its size hint. Both stay within the work area as long as
// their minimum size fits; the minimum always wins, and the work area
// scrolls to the rest.
QSize OpeningSize(ChildKind kind, QSize hint, QSize minimum, QSize workArea);

// The frame's top-left corner moved as little as possible so that the frame
// lies inside the work area; a frame larger than the area keeps its
// top-left corner (and so its title bar) in view.
QPoint ReachablePosition(const QRect& frame, QSize workArea);

}  // namespace truvex
