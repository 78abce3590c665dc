// A graph of the results tests without an engine run: the deflections of
// a 12 m cantilever sheet pile for several load cases.
#pragma once

#include "results/PltData.h"

namespace truvex::test {

// Deflection of a 12 m cantilever sheet pile (0.25 m stations) for `cases`
// load cases, the tip deflection growing from 18 mm by 2 mm a case.
inline void FillDeflections(TGraphPlot& graph, int cases)
{
    graph.Caption = "Deflection vs Depth";
    graph.CurveName = "Load #";
    graph.XCaption = "Deflection";
    graph.XUnits = "L";
    graph.YCaption = "Depth";
    graph.SetUnits(2);
    graph.Curves.SetLineCount(cases);
    graph.Curves.SetPointCount(49);
    for (int c = 0; c < cases; ++c) {
        const long double top = 0.018L + 0.002L * c;
        for (int j = 0; j < 49; ++j) {
            const long double depth = 0.25L * j;
            const long double s = depth / 12;
            graph.Curves.Point(c, j) = {top * (1 - s) * (1 - s) * (1 - s) - 0.0015L * s, depth};
        }
    }
}

}  // namespace truvex::test
