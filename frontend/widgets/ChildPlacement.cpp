#include "ChildPlacement.h"

#include <algorithm>

namespace truvex {

namespace {

// Views open at this share of the work area: room to draw, and the main
// window's other children still in sight.
constexpr int ViewShareNumerator = 3;
constexpr int ViewShareDenominator = 4;

int Fit(int wanted, int minimum, int available) { return std::max(minimum, std::min(wanted, available)); }

}  // namespace

QSize OpeningSize(ChildKind kind, QSize hint, QSize minimum, QSize workArea)
{
    QSize wanted = hint.expandedTo(minimum);
    if (kind == ChildKind::View)
        wanted = wanted.expandedTo(workArea * ViewShareNumerator / ViewShareDenominator);
    return {Fit(wanted.width(), minimum.width(), workArea.width()),
            Fit(wanted.height(), minimum.height(), workArea.height())};
}

QPoint ReachablePosition(const QRect& frame, QSize workArea)
{
    const int x = std::max(0, std::min(frame.left(), workArea.width() - frame.width()));
    const int y = std::max(0, std::min(frame.top(), workArea.height() - frame.height()));
    return {x, y};
}

}  // namespace truvex
