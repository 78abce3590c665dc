/*
 * Draws a graph of curves with QPainter: one plot area or three panels, axes with ticks and
 * labels, captions and a title, optional markers, a picture legend and a soil-layer column.
 * GraphPainter holds the painter, the graph, the view with its layout and extents, and the drawing
 * surface. Its draw method runs a fixed order: white background, captions, axes, curves, legend,
 * soil column, and frames last, so they lie over everything. The free functions expose the pure
 * computations (colours, marker vertices, legend rows, soil bands, label thinning). The measuring
 * wrappers put GraphPainter between save and restore, so the caller's painter state comes back
 * unchanged.
 */
#include "GraphDraw.h"

#include "AxisCaption.h"
#include "SoilPatterns.h"
#include "util/MorString.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace truvex {

namespace {

struct Rgb {
    int r, g, b;
};

// CurveColor indexes this palette modulo its 17 entries; some colours appear twice.
constexpr std::array<Rgb, 17> kCurveColors = {{
    {0, 0, 0},     {0, 0, 255},     {255, 0, 0},   {0, 128, 0},     {128, 0, 128},   {128, 0, 0},
    {0, 0, 128},   {255, 0, 255},   {128, 128, 0}, {0, 128, 128},   {128, 128, 128}, {0, 255, 0},
    {128, 128, 128}, {192, 192, 192}, {192, 192, 192}, {255, 255, 0}, {0, 255, 255},
}};

// Only compared with kBold in selectFont, so any weight of 700 or more is bold.
constexpr int kNormal = 400;
constexpr int kBold = 700;

QString qText(const std::string& text) { return QString::fromStdString(text); }

QPoint qPoint(TPixelPoint point) { return {point.X, point.Y}; }

// A rectangle as the platform's drawing call takes it: from left/top to one
// short of right/bottom, corners in either order.
QRect boxRect(const TPixelRect& box)
{
    // Example: Left 10 and Right 4 give x 4 and width 6, so the right edge is exclusive.
    return QRect(std::min(box.Left, box.Right), std::min(box.Top, box.Bottom), std::abs(box.Right - box.Left),
                 std::abs(box.Bottom - box.Top));
}

// Outlined with the pen and filled with the brush.
void drawBox(QPainter& painter, const TPixelRect& box)
{
    const QRect rect = boxRect(box);
    if (!rect.isEmpty())
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
}

void fillBox(QPainter& painter, const TPixelRect& box, const QColor& colour)
{
    painter.fillRect(boxRect(box), colour);
}

// Clip rectangle of a plot area, its frame included.
QRect clipOf(const TPixelRect& area)
{
    // A QRect made from two points includes both corners, so it is one pixel wider and taller than
    // boxRect's, and the frame on Right and Bottom is inside the clip.
    return QRect(QPoint(area.Left, area.Top), QPoint(area.Right, area.Bottom)).normalized();
}

class GraphPainter {
public:
    // The curve pen widens one step per 300 surface pixels. Example: Px 600 and WidthLine 2 give
    // (2 + 1) * 2 = 6. A negative WidthLine gives 0, which Qt draws as a one-pixel cosmetic pen.
    GraphPainter(QPainter& painter, const TGraphPlot& graph, const TGraphView& view, const TDrawSurface& surface)
        : p_(painter), graph_(graph), view_(view), s_(surface), f_(BaseTextHeight(graph, surface)),
          curvePen_((static_cast<int>(std::lround(surface.Px / 300.0)) + 1) * std::max(graph.WidthLine, 0))
    {
    }

    void draw(const TLegendPlacement& legend)
    {
        p_.save();
        p_.setRenderHint(QPainter::Antialiasing, false);
        // R and B are exclusive here, hence the minus one.
        p_.fillRect(QRect(QPoint(s_.L, s_.T), QPoint(s_.R - 1, s_.B - 1)), Qt::white);
        // Below Px by Py, only the white background is drawn.
        if (s_.R - s_.L >= s_.Px && s_.B - s_.T >= s_.Py) {
            if (graph_.ShowThree) {
                threePanelCaptions();
                for (int panel = 0; panel < 3; ++panel)
                    axes(panel);
            } else {
                singleCaptions();
                axes(0);
            }
            curves();
            // The picture legend is drawn only for output.
            if (s_.ForOutput)
                pictureLegend(legend);
            if (graph_.ShowLayers)
                soilColumn();
            // Frames come last, so clipped curves and soil bands cannot cover the outlines.
            frames();
        }
        p_.restore();
    }

    QRect legendRect(const TLegendPlacement& placement) { return pictureLegendRect(placement); }
    std::vector<TAxisLabel> labels(int panel, bool horizontal) { return axisLabels(panel, horizontal); }

    // Width is the widest row plus 3/16 of Px, which leaves room for the marker and text offsets
    // of Px/16 each. Height is rows times (Py/32 + text height) plus one more Py/32. Example: 2
    // rows, Py 320 and text height 20 give 2 * 30 + 10 = 70.
    TPixelPoint legendSize()
    {
        const std::vector<TLegendRow> rows = shownLegendRows();
        if (rows.empty())
            return {};
        selectFont(0, kNormal, graph_.SizeFont);
        int widest = 0;
        for (const TLegendRow& row : rows)
            widest = std::max(widest, textWidth(row.Text));
        const int rowCount = static_cast<int>(rows.size());
        return {widest + 3 * s_.Px / 16, rowCount * (s_.Py / 32 + textHeight()) + s_.Py / 32};
    }

private:
    // Graph texts: the surface font's height scaled by `scale` tenths, in
    // the graph face, normal or bold.
    void selectFont(int angle, int weight, int scale)
    {
        QFont font(QStringLiteral("Times New Roman"));
        font.setStyleHint(QFont::Serif);
        // Example: FontHeight 20 and scale 12 give 24 pixels; abs and the minimum of 1 keep the
        // size positive for a negative height or a scale of 0.
        font.setPixelSize(std::max(1, std::abs(s_.FontHeight * scale / 10)));
        font.setBold(weight >= kBold);
        p_.setFont(font);
        // Only angle 900 turns text upward; every other angle draws it level.
        upward_ = angle == 900;
    }

    int textWidth(const std::string& text) const { return p_.fontMetrics().horizontalAdvance(qText(text)); }
    int textHeight() const { return p_.fontMetrics().height(); }

    // Text from its start point: the top-left corner of the text, or for
    // text reading upward the bottom-left corner of the upright text.
    void text(int x, int y, const std::string& text)
    {
        // drawText takes a baseline, so adding the ascent turns the top-left start into one.
        const int ascent = p_.fontMetrics().ascent();
        if (!upward_) {
            p_.drawText(x, y + ascent, qText(text));
            return;
        }
        p_.save();
        p_.translate(x, y);
        // After the -90 rotation, local y points right on screen. The text therefore fills x to x
        // plus its height and runs upward from y over its width.
        p_.rotate(-90);
        p_.drawText(0, ascent, qText(text));
        p_.restore();
    }

    bool titleAtTop() const { return !graph_.GraphTitle.empty() && graph_.TitleAtTop; }
    bool titleAtBottom() const { return !graph_.GraphTitle.empty() && !graph_.TitleAtTop; }

    void title()
    {
        if (graph_.GraphTitle.empty())
            return;
        const int width = textWidth(graph_.GraphTitle);
        const int top = graph_.TitleAtTop ? s_.T : s_.B - textHeight();
        text((s_.R + s_.L - width) / 2, top, graph_.GraphTitle);
    }

    void singleCaptions()
    {
        p_.setPen(Qt::black);
        selectFont(0, kBold, graph_.SizeFont);
        const std::string xCaption = AxisCaptionText(graph_.XCaption, graph_.XUnits, graph_.Units());
        const int x = (s_.R + s_.L - textWidth(xCaption)) / 2;
        // Space for a title on the same edge: f_ plus an eighth of it.
        const int titleSpace = f_ / 8 + f_;
        if (graph_.XOnTop)
            text(x, s_.T + (titleAtTop() ? titleSpace : 0), xCaption);
        else
            text(x, s_.B - textHeight() - (titleAtBottom() ? titleSpace : 0), xCaption);
        title();

        selectFont(900, kBold, graph_.SizeFont);
        const std::string yCaption = AxisCaptionText(graph_.YCaption, graph_.YUnits, graph_.Units());
        // The start point of upward text is its bottom end, so adding the width centres it.
        // Example: T 0, B 400 and width 100 give y 250, and the text spans 150 to 250.
        text(s_.L, (s_.T + s_.B + textWidth(yCaption)) / 2, yCaption);
    }

    void threePanelCaptions()
    {
        p_.setPen(Qt::black);
        selectFont(0, kBold, graph_.SizeFont);
        title();
        const std::array<std::string, 3> xCaptions = {
            AxisCaptionText(graph_.XCaption, graph_.XUnits, graph_.Units()),
            AxisCaptionText(graph_.XCaption2, graph_.XUnits2, graph_.Units()),
            AxisCaptionText(graph_.XCaption3, graph_.XUnits3, graph_.Units()),
        };
        const std::array<std::string, 3> yCaptions = {
            AxisCaptionText(graph_.YCaption, graph_.YUnits, graph_.Units()),
            AxisCaptionText(graph_.YCaption2, graph_.YUnits2, graph_.Units()),
            AxisCaptionText(graph_.YCaption3, graph_.YUnits3, graph_.Units()),
        };
        const TGraphLayout& layout = view_.Layout;
        for (int panel = 0; panel < 3; ++panel) {
            const TPixelRect& rect = layout.Panels[static_cast<std::size_t>(panel)];
            const std::string& xCaption = xCaptions[static_cast<std::size_t>(panel)];
            const int x = (rect.Left + rect.Right - textWidth(xCaption)) / 2;
            if (graph_.XOnTop)
                text(x, s_.T + s_.Py / 16 + (titleAtTop() ? s_.Py / 4 : 0), xCaption);
            else
                text(x, s_.B - s_.Py / 16 - (titleAtBottom() ? s_.Py / 4 : 0) - textHeight(), xCaption);
        }
        selectFont(900, kBold, graph_.SizeFont);
        for (int panel = 0; panel < 3; ++panel) {
            const TPixelRect& rect = layout.Panels[static_cast<std::size_t>(panel)];
            const std::string& yCaption = yCaptions[static_cast<std::size_t>(panel)];
            // On a bitmap, y is the plot area's middle plus the text height; otherwise the caption
            // is centred on the surface by its width.
            const int y = s_.IntoBitmap ? (layout.Plot.Top + layout.Plot.Bottom + textHeight()) / 2
                                        : (s_.T + s_.B + textWidth(yCaption)) / 2;
            text(rect.Left - s_.Px / 8 - 2 * f_, y, yCaption);
        }
    }

    // Pixels of ticks per major interval: a panel of three packs them
    // closer than the single plot area.
    int pixelsPerMajor() const { return (graph_.ShowThree ? 4 : 6) * f_; }

    // The major ticks' labels of one axis, measured in the label font (which
    // stays selected), thinned so that they keep apart.
    std::vector<TAxisLabel> axisLabels(int panel, bool horizontal)
    {
        const TPanelMap map = view_.PanelMap(graph_, panel);
        const TTicks ticks = axisTicks(map, horizontal);
        if (!ticks.Present)
            return {};
        selectFont(horizontal ? 0 : 900, kNormal, graph_.SizeFont);
        std::vector<TAxisLabel> labels;
        for (int i = ticks.First; i <= ticks.Last; ++i) {
            // Every fifth minor tick is a major tick and gets a label. The zero test also holds
            // for negative i, whose remainder is negative but is still 0 at multiples of 5.
            if (i % 5 != 0)
                continue;
            const long double value = i * ticks.Minor;
            const int tick = horizontal ? map.ToPixel(value, map.Extents.YMin).X : map.ToPixel(map.Extents.XMin, value).Y;
            // Ticks outside the panel give no label.
            if (!(horizontal ? map.Rect.ContainsX(tick) : map.Rect.ContainsY(tick)))
                continue;
            TAxisLabel label{FormatGeneral(value, 4), i / 5, tick, {}};
            const int width = textWidth(label.Text);
            // Across the x axis the text is centred on its tick; up the y
            // axis it starts half its width below the tick.
            label.Along = horizontal ? std::pair{tick - width / 2, tick - width / 2 + width - 1}
                                     : std::pair{tick + width / 2 - width + 1, tick + width / 2};
            labels.push_back(std::move(label));
        }
        // Labels must keep half a text height apart. The label font stays selected, because axes
        // measures text heights in it after this call.
        return ThinLabels(std::move(labels), textHeight() / 2);
    }

    TTicks axisTicks(const TPanelMap& map, bool horizontal) const
    {
        const TExtents& e = map.Extents;
        return horizontal ? ComputeTicks(e.XMin, e.XMax, map.Rect.Width(), pixelsPerMajor())
                          : ComputeTicks(e.YMin, e.YMax, map.Rect.Height(), pixelsPerMajor());
    }

    void axes(int panel)
    {
        const TPanelMap map = view_.PanelMap(graph_, panel);
        const TPixelRect& rect = map.Rect;
        const TExtents& e = map.Extents;
        const TTicks xTicks = axisTicks(map, true);
        const TTicks yTicks = axisTicks(map, false);
        // When either axis has no intervals, the panel gets no ticks, grid or labels at all.
        if (xTicks.Intervals == 0 || yTicks.Intervals == 0)
            return;
        const QPen solid(Qt::black, 1);
        const QPen dotted(Qt::black, 1, Qt::DotLine);

        if (xTicks.Present) {
            for (int i = xTicks.First; i <= xTicks.Last; ++i) {
                const int x = map.ToPixel(i * xTicks.Minor, e.YMin).X;
                if (!rect.ContainsX(x))
                    continue;
                p_.setPen(solid);
                // The short ticks stand on the edge where the x labels sit, reaching Py/16 into
                // the panel.
                if (graph_.XOnTop)
                    p_.drawLine(x, rect.Top, x, rect.Top + s_.Py / 16);
                else
                    p_.drawLine(x, rect.Bottom, x, rect.Bottom - s_.Py / 16);
                if (i % 5 != 0)
                    continue;
                // Major ticks also get a dotted grid line across the whole panel.
                p_.setPen(dotted);
                p_.drawLine(x, rect.Top, x, rect.Bottom);
            }
            p_.setPen(solid);
            for (const TAxisLabel& label : axisLabels(panel, true)) {
                // textHeight is read after axisLabels has selected the label font, so the offset
                // matches the label text.
                const int top = graph_.XOnTop ? rect.Top - textHeight() - s_.Py / 32 : rect.Bottom + s_.Py / 16;
                text(label.Along.first, top, label.Text);
            }
        }
        if (yTicks.Present) {
            for (int i = yTicks.First; i <= yTicks.Last; ++i) {
                const int y = map.ToPixel(e.XMin, i * yTicks.Minor).Y;
                if (!rect.ContainsY(y))
                    continue;
                p_.setPen(solid);
                p_.drawLine(rect.Left, y, rect.Left + s_.Px / 16, y);
                if (i % 5 != 0)
                    continue;
                p_.setPen(dotted);
                p_.drawLine(rect.Left, y, rect.Right, y);
            }
            p_.setPen(solid);
            for (const TAxisLabel& label : axisLabels(panel, false))
                text(rect.Left - textHeight() - s_.Px / 32, label.Along.second, label.Text);
        }
    }

    void marker(TPixelPoint at, int curveIndex)
    {
        // The vertices repeat their first point, so the polyline closes the outline.
        const std::vector<TPixelPoint> vertices = MarkerVertices(at, curveIndex, s_.Px, s_.Py);
        QPolygon outline;
        for (const TPixelPoint& vertex : vertices)
            outline << qPoint(vertex);
        p_.drawPolyline(outline);
    }

    // One curve of a panel: a polyline through its first `count` points,
    // with markers.
    void curve(const TLine& line, int count, const TPanelMap& map, int curveIndex)
    {
        QPolygon polyline;
        for (int j = 0; j < count; ++j) {
            const TFloatPoint& point = line.Point(j);
            polyline << qPoint(map.ToPixel(point.X, point.Y));
        }
        p_.drawPolyline(polyline);
        if (graph_.Markers <= 0)
            return;
        // Markers sit on every Markers-th point from the first: Markers 3 marks points 0, 3 and 6.
        for (int j = 0; j < count; j += graph_.Markers)
            marker({polyline[j].x(), polyline[j].y()}, curveIndex);
    }

    void curvesOfPanel(const TLineList& lines, const TPanelMap& map, bool threePanel)
    {
        p_.setClipRect(clipOf(map.Rect));
        const TLineList& flags = graph_.Curves;
        // k counts only active curves and also advances for hidden ones, so a curve keeps its
        // colour when others are hidden. Markers use i, the index among all curves.
        int k = 0;
        for (int i = 0; i < flags.Count(); ++i) {
            const TLine& owner = flags.Line(i);
            if (!owner.Active)
                continue;
            // The bound check covers Curves2 and Curves3 having fewer lines than the flag list.
            if (owner.Shown && i < lines.Count()) {
                const TLine& line = lines.Line(i);
                p_.setPen(QPen(CurveColor(k), curvePen_, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                p_.setBrush(CurveColor(k));
                // With more than one curve, a three-panel curve leaves out its last point.
                const int count =
                    threePanel ? ThreePanelDrawnPoints(flags.Count(), line.PointCount()) : line.PointCount();
                curve(line, count, map, i);
            }
            ++k;
        }
        p_.setPen(Qt::black);
        p_.setBrush(Qt::white);
        p_.setClipping(false);
    }

    void curves()
    {
        if (graph_.Curves.Count() == 0 || graph_.Curves.PointCount() <= 1)
            return;
        if (!graph_.ShowThree) {
            curvesOfPanel(graph_.Curves, view_.PanelMap(graph_, 0), false);
            return;
        }
        // Each panel takes its points from its own list, but the Active and Shown flags always
        // come from Curves.
        const std::array<const TLineList*, 3> lists = {&graph_.Curves, &graph_.Curves2, &graph_.Curves3};
        for (int panel = 0; panel < 3; ++panel)
            curvesOfPanel(*lists[static_cast<std::size_t>(panel)], view_.PanelMap(graph_, panel), true);
    }

    // Legend rows of shown curves, each keeping its position in the full
    // legend as its `Curve`.
    std::vector<TLegendRow> shownLegendRows() const
    {
        std::vector<TLegendRow> shown;
        const std::vector<TLegendRow> rows = LegendRows(graph_);
        for (std::size_t k = 0; k < rows.size(); ++k)
            if (graph_.Curves.Line(rows[k].Curve).Shown)
                shown.push_back({static_cast<int>(k), rows[k].Text});
        return shown;
    }

    // The box keeps the on-screen legend's place relative to the plot area,
    // as far as it fits there: a small picture must not cut it off.
    QRect pictureLegendRect(const TLegendPlacement& placement)
    {
        const TPixelPoint size = legendSize();
        if (size.X == 0)
            return {};
        const TPixelRect& plot = view_.Layout.Plot;
        // Placement is a fraction of the plot area's size: Left 0.5 on a plot from 100 to 500
        // gives 300.
        const int left = plot.Left + static_cast<int>((plot.Right - plot.Left) * placement.Left);
        const int top = plot.Top + static_cast<int>((plot.Bottom - plot.Top) * placement.Top);
        // Within the plot area where it fits, and within the surface in any
        // case (left and top win).
        const auto within = [](int start, int length, int low, int high) {
            // Clamps the start so that start plus length stays within high, with low winning when
            // the box is larger than the range. Example: start 450 and length 100 in 100 to 500
            // give 400.
            return std::max(low, std::min(start, high - length));
        };
        const int fittedLeft = within(within(left, size.X, plot.Left, plot.Right), size.X, s_.L, s_.R);
        const int fittedTop = within(within(top, size.Y, plot.Top, plot.Bottom), size.Y, s_.T, s_.B);
        return QRect(fittedLeft, fittedTop, size.X, size.Y);
    }

    void pictureLegend(const TLegendPlacement& placement)
    {
        const QRect box = pictureLegendRect(placement);
        if (box.isEmpty())
            return;
        const int left = box.left();
        const int top = box.top();
        p_.setPen(QPen(Qt::black, 1));
        p_.setBrush(Qt::white);
        selectFont(0, kNormal, graph_.SizeFont);
        drawBox(p_, {left, top, left + box.width(), top + box.height()});
        const int h = textHeight();
        const int x = left + s_.Px / 16;
        int y = top + s_.Py / 32;
        for (const TLegendRow& row : shownLegendRows()) {
            p_.setPen(QPen(Qt::black, 1));
            // The marker is black and centred on the row's middle; only the text takes the curve's
            // colour.
            marker({x, y + h / 2}, row.Curve);
            p_.setPen(CurveColor(row.Curve));
            text(x + s_.Px / 16, y, row.Text);
            y += s_.Py / 32 + h;
        }
        p_.setPen(Qt::black);
    }

    void soilColumn()
    {
        const TGraphLayout& layout = view_.Layout;
        if (!layout.HasSoilStrip)
            return;
        const TSoilColumn column = LayOutSoilColumn(graph_, view_.PanelMap(graph_, 0), layout.SoilStrip);
        p_.setClipRect(clipOf(layout.SoilStrip));
        // Opaque mode paints the background of patterned brushes white under the soil patterns.
        p_.setBackgroundMode(Qt::OpaqueMode);
        p_.setBackground(Qt::white);
        const bool printer = s_.ForOutput && !s_.IntoBitmap;
        for (const TSoilBand& band : column.Bands) {
            p_.setPen(QPen(Qt::black, curvePen_));
            p_.setBrush(SoilPatternBrush(band.Code, printer));
            drawBox(p_, band.Rect);
            if (band.Name.empty())
                continue;
            // Scale 10 keeps band names at the surface font height, whatever SizeFont is.
            selectFont(0, kNormal, 10);
            const int width = textWidth(band.Name);
            const int x = (layout.SoilStrip.Left + layout.SoilStrip.Right - width) / 2;
            const int y = (band.NameTop + band.NameBottom - textHeight()) / 2;
            // The white box behind the name stops the pattern from running through the text.
            p_.fillRect(x, y, width, textHeight(), Qt::white);
            text(x, y, band.Name);
        }
        // The grey wall bar is drawn over the bands at its position in the strip.
        if (column.HasWall)
            fillBox(p_, column.WallBar, QColor(128, 128, 128));
        p_.setBackgroundMode(Qt::TransparentMode);
        p_.setPen(Qt::black);
        p_.setBrush(Qt::white);
        p_.setClipping(false);
    }

    void frames()
    {
        p_.setPen(QPen(Qt::black, 1));
        p_.setBrush(Qt::NoBrush);
        const TGraphLayout& layout = view_.Layout;
        if (!graph_.ShowThree) {
            // Drawn on the clip rectangle less one pixel, so the frame lies on Left to Right and
            // Top to Bottom.
            p_.drawRect(clipOf(layout.Plot).adjusted(0, 0, -1, -1));
            return;
        }
        for (const TPixelRect& panel : layout.Panels)
            p_.drawRect(clipOf(panel).adjusted(0, 0, -1, -1));
    }

    QPainter& p_;
    const TGraphPlot& graph_;
    const TGraphView& view_;
    const TDrawSurface& s_;
    const int f_;
    const int curvePen_;
    bool upward_ = false;
};

}  // namespace

QColor CurveColor(int k)
{
    const int count = static_cast<int>(kCurveColors.size());
    // The double modulo maps negative indexes into range: -1 gives 16.
    const Rgb& rgb = kCurveColors[static_cast<std::size_t>((k % count + count) % count)];
    return QColor(rgb.r, rgb.g, rgb.b);
}

int MarkerShape(int curveIndex)
{
    // Shapes run from 1 to 10; -1 gives 10.
    return (curveIndex % 10 + 10) % 10 + 1;
}

// Angles run clockwise from straight up, with radii Px/32 by Py/32. Shape 1 is a triangle with one
// corner down, shape 2 a square with level edges, and the others regular polygons with one corner
// up. Example: shape 4 at (100,100) with radii 10 gives (100,90), (110,100), (100,110), (90,100)
// and (100,90) again.
std::vector<TPixelPoint> MarkerVertices(TPixelPoint center, int curveIndex, int px, int py)
{
    constexpr long double pi = std::numbers::pi_v<long double>;
    const int shape = MarkerShape(curveIndex);
    std::vector<long double> angles;
    if (shape == 1) {
        angles = {pi, pi + 2 * pi / 3, pi + 4 * pi / 3, pi};
    } else if (shape == 2) {
        for (int k = 0; k <= 4; ++k)
            angles.push_back(pi / 4 + k * pi / 2);
    } else {
        for (int k = 0; k <= shape; ++k)
            angles.push_back(k * 2 * pi / shape);
    }
    const int rx = px / 32;
    const int ry = py / 32;
    std::vector<TPixelPoint> vertices;
    for (const long double a : angles)
        vertices.push_back({center.X + static_cast<int>(std::lround(std::sin(a) * rx)),
                            center.Y - static_cast<int>(std::lround(std::cos(a) * ry))});
    return vertices;
}

int ThreePanelDrawnPoints(int curveCount, int pointCount)
{
    // Example: 3 curves of 10 points draw 9 points; a single curve draws all 10.
    return curveCount > 1 ? std::max(pointCount - 1, 0) : pointCount;
}

// Only active curves get rows; onGetCaption may replace a name; `Curve` is the index among all
// curves.
std::vector<TLegendRow> LegendRows(const TGraphPlot& graph)
{
    std::vector<TLegendRow> rows;
    for (int i = 0; i < graph.Curves.Count(); ++i) {
        const TLine& line = graph.Curves.Line(i);
        if (!line.Active)
            continue;
        std::string text = line.GetLineName();
        if (graph.onGetCaption)
            graph.onGetCaption(i, text);
        rows.push_back({i, std::move(text)});
    }
    return rows;
}

// Each layer line's first point gives the pattern code (X rounded) and the layer's bottom depth
// (Y); layers stack downward from depth 0. With a wall, the strip is cut into fifths: the first
// two hold the retained side, the fifth between them holds the wall bar, and the last two hold the
// excavation side. Band names are set only without a wall.
TSoilColumn LayOutSoilColumn(const TGraphPlot& graph, const TPanelMap& depthMap, const TPixelRect& strip)
{
    TSoilColumn column;
    const TLineList& lines = graph.LayerLines;
    if (lines.Count() == 0 || lines.Line(0).PointCount() < 1)
        return column;
    const auto lineValue = [&](int i) -> TFloatPoint {
        const TLine& line = lines.Line(i);
        return line.PointCount() > 0 ? line.Point(0) : TFloatPoint{};
    };
    const auto depthPixel = [&](long double depth) { return depthMap.ToPixel(0, depth).Y; };
    const auto codeOf = [&](int i) { return static_cast<int>(std::lround(lineValue(i).X)); };

    // The wall lines follow the soil layers, when there are any.
    const bool hasWallLines = graph.WallLineCount > 0 && lines.Count() >= graph.WallLineCount + 2;
    const int layers = hasWallLines ? graph.WallLineCount : lines.Count();

    if (!(graph.ShowWall && hasWallLines)) {
        int top = depthPixel(0);
        for (int i = 0; i < layers; ++i) {
            const int bottom = depthPixel(lineValue(i).Y);
            // Every band but the last reaches one pixel into the next, so no gap shows between
            // bands; every band is cut at the strip's bottom.
            const int bandBottom = std::min(i == layers - 1 ? bottom : bottom + 1, strip.Bottom);
            column.Bands.push_back(
                {{strip.Left, top, strip.Right - 1, bandBottom}, codeOf(i), lines.Line(i).GetLineName(), top, bottom});
            top = bottom;
        }
        return column;
    }

    const int w = strip.Width();
    const int retainedRight = strip.Left + 2 * w / 5;
    const int excavationLeft = strip.Left + 3 * w / 5;
    const long double excavation = lineValue(lines.Count() - 1).Y;
    const int excavationPixel = depthPixel(excavation);
    for (int i = 0; i < layers; ++i) {
        const long double depth = lineValue(i).Y;
        const int top = i == 0 ? strip.Top : depthPixel(lineValue(i - 1).Y);
        const int bottom = depthPixel(depth) + (i == layers - 1 ? 0 : 1);
        const int code = codeOf(i);
        // A layer ending above the excavation lies only on the retained side.
        if (depth < excavation) {
            column.Bands.push_back({{strip.Left, top, retainedRight, bottom}, code, {}, 0, 0});
        } else if (i > 0 && lineValue(i - 1).Y >= excavation) {
            column.Bands.push_back({{strip.Left, top, strip.Right, bottom}, code, {}, 0, 0});
        } else {
            column.Bands.push_back({{strip.Left, top, retainedRight, bottom}, code, {}, 0, 0});
            column.Bands.push_back({{excavationLeft, excavationPixel, strip.Right, bottom}, code, {}, 0, 0});
        }
    }
    column.HasWall = true;
    column.WallBar = {retainedRight, strip.Top, excavationLeft, depthPixel(lineValue(graph.WallLineCount).Y)};
    return column;
}

// Fails as soon as any one of the three lists fails ComputeExtents; on success FullExtents gets a
// copy of all three extents.
bool TGraphView::Open(const TGraphPlot& graph)
{
    const std::array<const TLineList*, 3> lists = {&graph.Curves, &graph.Curves2, &graph.Curves3};
    for (std::size_t panel = 0; panel < 3; ++panel)
        if (!ComputeExtents(*lists[panel], Extents[panel]))
            return false;
    FullExtents = Extents;
    return true;
}

TPanelMap TGraphView::PanelMap(const TGraphPlot& graph, int panel) const
{
    // With three panels the index is clamped to 0..2; with one panel every index maps to panel 0
    // and the plot area.
    const std::size_t index = graph.ShowThree ? static_cast<std::size_t>(std::clamp(panel, 0, 2)) : 0;
    return {Extents[index], graph.ShowThree ? Layout.Panels[index] : Layout.Plot, graph.XOnTop};
}

TPixelPoint TGraphView::ToPixel(const TGraphPlot& graph, int panel, long double x, long double y) const
{
    return PanelMap(graph, panel).ToPixel(x, y);
}

// Only x decides the panel; a pixel outside every panel horizontally gives a default point.
TFloatPoint TGraphView::ToData(const TGraphPlot& graph, int xPixel, int yPixel) const
{
    if (!graph.ShowThree)
        return Layout.Plot.ContainsX(xPixel) ? PanelMap(graph, 0).ToData(xPixel, yPixel) : TFloatPoint{};
    for (int panel = 0; panel < 3; ++panel)
        if (Layout.Panels[static_cast<std::size_t>(panel)].ContainsX(xPixel))
            return PanelMap(graph, panel).ToData(xPixel, yPixel);
    return {};
}

TPixelPoint PictureLegendSize(QPainter& painter, const TGraphPlot& graph, const TDrawSurface& surface)
{
    // A default view is enough, because legendSize uses only the graph and the surface.
    const TGraphView unused;
    // Saved and restored because legendSize selects a font on the painter.
    painter.save();
    const TPixelPoint size = GraphPainter(painter, graph, unused, surface).legendSize();
    painter.restore();
    return size;
}

QRect PictureLegendRect(QPainter& painter, const TGraphPlot& graph, const TGraphView& view,
                        const TDrawSurface& surface, const TLegendPlacement& placement)
{
    painter.save();
    const QRect box = GraphPainter(painter, graph, view, surface).legendRect(placement);
    painter.restore();
    return box;
}

// Labels are sorted by their start. Strides 1, 2, 5, 10, 20, 50 and so on are tried on the Major
// index, and the first set whose neighbours keep `gap` apart is returned. Example: spans of 40
// with starts 30 apart and gap 5 fail at stride 1; at stride 2, 19 + 5 is less than 40, so every
// other label is kept.
std::vector<TAxisLabel> ThinLabels(std::vector<TAxisLabel> labels, int gap)
{
    std::sort(labels.begin(), labels.end(),
              [](const TAxisLabel& a, const TAxisLabel& b) { return a.Along.first < b.Along.first; });
    const auto keptEvery = [&labels](int stride) {
        std::vector<TAxisLabel> kept;
        for (const TAxisLabel& label : labels)
            if (label.Major % stride == 0)
                kept.push_back(label);
        return kept;
    };
    const auto apart = [gap](const std::vector<TAxisLabel>& kept) {
        for (std::size_t i = 1; i < kept.size(); ++i)
            if (kept[i - 1].Along.second + gap >= kept[i].Along.first)
                return false;
        return true;
    };
    // Strides of 1, 2 and 5 per decade keep the labelled values round.
    for (int decade = 1;; decade *= 10)
        for (const int step : {1, 2, 5}) {
            std::vector<TAxisLabel> kept = keptEvery(step * decade);
            // When no Major is a multiple of the stride, as for majors 3 and 7 at stride 2, only
            // the leftmost label is returned; an empty input returns empty at stride 1.
            if (kept.empty() && !labels.empty())
                return {labels.front()};
            if (kept.size() <= 1 || apart(kept))
                return kept;
        }
}

std::vector<TAxisLabel> AxisLabels(QPainter& painter, const TGraphPlot& graph, const TGraphView& view,
                                   const TDrawSurface& surface, int panel, bool horizontal)
{
    painter.save();
    // Saved and restored because axisLabels leaves the label font selected.
    std::vector<TAxisLabel> labels = GraphPainter(painter, graph, view, surface).labels(panel, horizontal);
    painter.restore();
    return labels;
}

void DrawGraph(QPainter& painter, const TGraphPlot& graph, const TGraphView& view, const TDrawSurface& surface,
               const TLegendPlacement& legend)
{
    // draw saves and restores the painter itself.
    GraphPainter(painter, graph, view, surface).draw(legend);
}

}  // namespace truvex
