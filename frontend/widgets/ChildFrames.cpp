/*
 * Wraps the Qt MDI frames around the placement rules: sizes come from OpeningSize and positions
 * from ReachablePosition, both measured against the area's viewport. Each entry point finishes
 * with the same move into reach.
 */
#include "ChildFrames.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace truvex {

namespace {

QSize WorkAreaOf(const QMdiSubWindow& frame)
{
    // A frame that is not in an area is measured against its own size.
    return frame.mdiArea() ? frame.mdiArea()->viewport()->size() : frame.size();
}

void MoveIntoReach(QMdiSubWindow& frame)
{
    const QPoint reachable = ReachablePosition(frame.geometry(), WorkAreaOf(frame));
    if (reachable != frame.pos())
        frame.move(reachable);
}

}  // namespace

QMdiSubWindow* AddChildFrame(QMdiArea& area, QWidget* child, ChildKind kind)
{
    QMdiSubWindow* frame = area.addSubWindow(child);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    // A dialog keeps its own size: the area must not maximise it along
    // with a maximised neighbour.
    if (kind == ChildKind::Dialog)
        frame->setWindowFlags(frame->windowFlags() & ~Qt::WindowMaximizeButtonHint);
    frame->setMinimumSize(frame->minimumSizeHint());
    frame->resize(OpeningSize(kind, frame->sizeHint(), frame->minimumSizeHint(), area.viewport()->size()));
    MoveIntoReach(*frame);
    return frame;
}

void GrowChildFrame(QMdiSubWindow& frame)
{
    if (frame.isMaximized() || frame.isMinimized())
        return;
    const QSize grown =
        OpeningSize(ChildKind::Dialog, frame.sizeHint(), frame.minimumSizeHint(), WorkAreaOf(frame));
    // Taking the larger of the new and current sizes means growing never shrinks a frame the user
    // enlarged.
    frame.resize(grown.expandedTo(frame.size()));
    MoveIntoReach(frame);
}

void KeepChildrenReachable(QMdiArea& area)
{
    for (QMdiSubWindow* frame : area.subWindowList())
        if (!frame->isMaximized() && !frame->isMinimized())
            MoveIntoReach(*frame);
}

}  // namespace truvex
