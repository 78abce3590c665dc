/*
 * Holds the curve storage behind the result graphs and the design values of the main window's
 * graphs. A TLine stores only its own points, while a separate padded count lets it report more
 * points, each extra one repeating the last stored point. TLineList owns the curves of one list of
 * a graph, and new lines are numbered from the graph's first list, Curves. TResultGraphs sets the
 * captions, units and curve-name prefixes of eight graphs when it is built.
 */
#include "PltData.h"

#include "util/MorString.h"

#include <algorithm>
#include <stdexcept>

namespace truvex {

namespace {

constexpr TFloatPoint kZeroPoint{};

}  // namespace

const TFloatPoint& TLine::Point(int index) const
{
    if (index < 0 || index >= PointCount())
        throw std::out_of_range("point " + std::to_string(index) + " of a curve of " + std::to_string(PointCount()));
    if (Points.empty())
        return kZeroPoint;
    // With 3 stored points padded to 5, Point(4) returns Points[2].
    return Points[std::min(static_cast<std::size_t>(index), Points.size() - 1)];
}

TFloatPoint& TLine::Point(int index)
{
    // With 3 stored points padded to 5, writing to Point(3) first grows Points to 5 copies of
    // Points[2], so Point(4) keeps the old value. An index below 0 or past PointCount() is left to
    // at(), which throws std::out_of_range.
    if (index >= static_cast<int>(Points.size()) && index < PointCount())
        Points.resize(static_cast<std::size_t>(PointCount()), Points.empty() ? kZeroPoint : Points.back());
    return Points.at(static_cast<std::size_t>(index));
}

void TLine::SetPointCount(int count)
{
    Points.resize(static_cast<std::size_t>(std::max(count, 0)));
    // The padding is cleared, so the curve reports exactly `count` points.
    paddedCount_ = 0;
}

void TLine::PadTo(int count)
{
    paddedCount_ = std::max(count, 0);
}

std::string TLine::GetLineName() const
{
    if (!Name.empty())
        return Name;
    return owner_->CurveName + FormatGeneral(Number, 15);
}

void TLineList::SetLineCount(int count)
{
    const std::size_t wanted = static_cast<std::size_t>(std::max(count, 0));
    if (lines_.size() > wanted)
        lines_.resize(wanted);
    while (lines_.size() < wanted)
        lines_.push_back(std::make_unique<TLine>(*owner_, owner_->Curves.Count() + 1));
}

void TLineList::SetPointCount(int count)
{
    for (const std::unique_ptr<TLine>& line : lines_)
        line->SetPointCount(count);
}

void TGraphPlot::SetUnits(int system)
{
    // Out-of-range systems are clamped: 0 becomes 1 and 7 becomes 3.
    units_ = std::clamp(system, 1, 3);
}

namespace {

struct DesignValues {
    const char* caption;
    const char* curveName;
    const char* xCaption;
    const char* xUnits;
    bool xOnTop;
    const char* yCaption;
    const char* yUnits;
};

void apply(TGraphPlot& graph, const DesignValues& values)
{
    graph.Caption = values.caption;
    graph.CurveName = values.curveName;
    graph.XCaption = values.xCaption;
    graph.XUnits = values.xUnits;
    graph.XOnTop = values.xOnTop;
    graph.YCaption = values.yCaption;
    graph.YUnits = values.yUnits;
}

}  // namespace

TResultGraphs::TResultGraphs()
{
    // pltPY is the only graph here with its x axis at the bottom. pltInter, pltMomEi, pltMomCurv
    // and pltLM keep the field defaults.
    apply(pltPY, {"p-y Curves", "Depth ", "y", "L", false, "p", "F/L"});
    apply(pltDef, {"Deflection vs Depth", "Load #", "Deflection", "L", true, "Depth", ""});
    apply(pltMom, {"Moment vs Depth", "Load #", "Bending Moment", "", true, "Depth", ""});
    apply(pltShear, {"Shear vs Depth", "Load #", "Shear", "", true, "Depth", ""});
    apply(pltSoil, {"Net Reaction vs Depth", "Load #", "Reaction", "F", true, "Depth", ""});
    apply(pltDMS, {"Deflection, Moment, Shear vs Depth", "Curve #", "Deflection", "L", true, "Depth", ""});
    apply(pltLD, {"Earth Pressure Distribution", "Curve #", "Distributed load", "F/L", true, "Depth", ""});
    apply(PltCombine, {"Earth Pressure Combined", "Curve #", "Distributed Load", "F/L", true, "Depth", "L2"});
}

std::vector<TGraphPlot*> TResultGraphs::All()
{
    // These are the twelve graphs in declaration order. TResultGraphs cannot be copied, so these
    // addresses hold for its lifetime.
    return {&pltPY, &pltDef, &pltMom, &pltShear, &pltSoil, &pltDMS,
            &pltLD, &PltCombine, &pltInter, &pltMomEi, &pltMomCurv, &pltLM};
}

}  // namespace truvex
