// TDlgSideView ("Side View"): the wall side view in a child window, with the
// depth under the mouse in its title and a Print button for a landscape
// page. The drawing and its rules live in views/SideView.
#pragma once

#include "views/SideView.h"

#include <QWidget>

class QPrinter;

namespace truvex {

class TProgramData;

class TDlgSideView : public QWidget {
    Q_OBJECT
public:
    // Reads `project` on every activation and never changes it.
    explicit TDlgSideView(const TProgramData& project, QWidget* parent = nullptr);

    // Rebuilds the outline and extents from the project, fits and repaints.
    void Activate();
    // Draws the sketch on a landscape page of `printer` (a printer or PDF).
    void PrintTo(QPrinter& printer) const;
    const TWorldRect& ShownExtents() const { return shown_; }
    // The drawing area (the client area of the sketch).
    QWidget* Canvas() const { return canvas_; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Fit();
    void PrintClick();

    const TProgramData& project_;
    TSideViewModel model_;
    TWorldRect base_;
    TWorldRect shown_;
    QWidget* canvas_;
};

}  // namespace truvex
