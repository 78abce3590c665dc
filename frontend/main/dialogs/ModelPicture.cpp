/*
 * Paints the dialogs' explanatory diagrams in a fixed 260 by 240 logical space. paintEvent clears
 * the widget to white, scales the painter evenly so that space fits, and picks one drawing routine
 * by the widget's PictureKind. Each routine starts from the shared wall-and-soil section and adds
 * its own marks in the painter's current pen. Where a helper leaves a coloured pen behind, the
 * routine sets black again before black text follows.
 */
#include "ModelPicture.h"

#include <QPainter>
#include <QPainterPath>

namespace truvex {

namespace {

// The picture is drawn on a 260 x 240 grid and scaled to the widget.
constexpr int GroundY = 60;      // top of the backfill
// The excavation surface lies lower than the backfill surface because y grows downward, so the
// wall retains 80 units of soil (140 - 60).
constexpr int ExcavationY = 140; // bottom of the excavation
constexpr int WallX = 130;
constexpr int WallBottomY = 225;

const QColor SoilColor(222, 199, 150);
const QColor WaterColor(40, 110, 220);
const QColor LoadColor(200, 30, 30);

void Arrow(QPainter& p, QPointF from, QPointF to)
{
    p.drawLine(from, to);
    // Dividing by the shaft's length gives a unit direction, so every head is 7 units long and 7
    // wide whatever the arrow's length; n is that direction turned a quarter turn. Example: from
    // (0,0) to (0,10) gives d = (0,1), n = (-1,0), and head corners at (-3.5,3) and (3.5,3).
    const QPointF d = (to - from) / std::hypot(to.x() - from.x(), to.y() - from.y());
    const QPointF n(-d.y(), d.x());
    QPainterPath head;
    head.moveTo(to);
    head.lineTo(to - d * 7 + n * 3.5);
    head.lineTo(to - d * 7 - n * 3.5);
    head.closeSubpath();
    // The head is filled in the pen's colour, so arrows drawn with LoadColor get heads of the same
    // colour without a brush.
    p.fillPath(head, p.pen().color());
}

// A dimension line with arrows at both ends and its symbol beside it.
void Dimension(QPainter& p, QPointF a, QPointF b, const QString& symbol, QPointF labelAt)
{
    // Both arrows start at the midpoint and point outward, so one line gets a head at each end.
    const QPointF middle = (a + b) / 2;
    Arrow(p, middle, a);
    Arrow(p, middle, b);
    p.drawText(labelAt, symbol);
}

void WaterTable(QPainter& p, int x1, int x2, int y, const QString& symbol, int labelX)
{
    p.setPen(QPen(WaterColor, 1.5));
    p.drawLine(x1, y, x2, y);
    // The triangle's tip rests on the middle of the water line; for example, x1 10 and x2 110 put
    // it at 60.
    const int tip = (x1 + x2) / 2;
    QPainterPath triangle;
    triangle.moveTo(tip, y);
    triangle.lineTo(tip - 5, y - 8);
    triangle.lineTo(tip + 5, y - 8);
    triangle.closeSubpath();
    p.drawPath(triangle);
    p.drawText(labelX, y - 3, symbol);
}

void Section(QPainter& p)
{
    // Both soil rectangles run down to the grid's bottom at 240, the backfill from GroundY and the
    // excavation side from ExcavationY. The wall is filled last so it covers their edges; it
    // starts 15 units above the ground line.
    p.fillRect(QRect(0, GroundY, WallX, 240 - GroundY), SoilColor);
    p.fillRect(QRect(WallX, ExcavationY, 260 - WallX, 240 - ExcavationY), SoilColor);
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(0, GroundY, WallX, GroundY);
    p.drawLine(WallX, ExcavationY, 260, ExcavationY);
    p.fillRect(QRect(WallX - 3, GroundY - 15, 6, WallBottomY - GroundY + 15), QColor(90, 90, 100));
}

void DrawWallConfiguration(QPainter& p)
{
    Section(p);
    p.setPen(Qt::black);
    // H runs from the wall's top (GroundY - 15) down to the excavation level.
    Dimension(p, QPointF(WallX + 22, GroundY - 15), QPointF(WallX + 22, ExcavationY), "H", QPointF(WallX + 27, 100));
    WaterTable(p, 10, 110, 110, "DWb", 12);
    WaterTable(p, 150, 250, 170, "DWe", 200);
    p.setPen(Qt::black);
    // These dimensions have no symbol and mark only the water depths: from the backfill surface
    // down to y 110, and from the wall's top down to y 170.
    Dimension(p, QPointF(95, GroundY), QPointF(95, 110), "", QPointF());
    Dimension(p, QPointF(252, GroundY - 15), QPointF(252, 170), "", QPointF());
    // Backfill slope above the ground line.
    p.drawLine(10, GroundY - 30, WallX - 5, GroundY - 3);
    p.drawText(20, GroundY - 34, QString("Beta"));
    // Plan of the wall units: the spacing Wa and the width Wp.
    p.drawText(WallX + 5, 18, "Plan:");
    // The units are 14 wide and 30 apart, at x 175, 205 and 235. Wa spans 182 to 212, the centres
    // of the first two units, and Wp spans 235 to 249, the width of the third.
    for (int i = 0; i < 3; ++i)
        p.fillRect(QRect(175 + i * 30, 6, 14, 14), QColor(90, 90, 100));
    Dimension(p, QPointF(182, 28), QPointF(212, 28), "Wa", QPointF(188, 41));
    Dimension(p, QPointF(235, 28), QPointF(249, 28), "Wp", QPointF(224, 41));
}

void DrawSurcharge(QPainter& p)
{
    Section(p);
    p.setPen(QPen(LoadColor, 1.5));
    Arrow(p, QPointF(30, 15), QPointF(30, GroundY - 1));
    p.drawText(8, 12, "Point/Line");
    // Five arrows at x 60, 70, 80, 90 and 100 form the strip; X below runs from the wall to x 80,
    // the strip's middle.
    for (int x = 60; x <= 100; x += 10)
        Arrow(p, QPointF(x, 30), QPointF(x, GroundY - 1));
    p.drawText(60, 26, "Strip, W");
    p.setPen(Qt::black);
    Dimension(p, QPointF(WallX, 45), QPointF(80, 45), "X", QPointF(102, 42));
}

void DrawConcentratedLoads(QPainter& p)
{
    Section(p);
    p.setPen(QPen(LoadColor, 1.5));
    Arrow(p, QPointF(WallX + 60, GroundY - 5), QPointF(WallX + 4, GroundY - 5));
    p.drawText(WallX + 20, GroundY - 10, "Lateral load");
    Arrow(p, QPointF(WallX, 10), QPointF(WallX, GroundY - 17));
    p.drawText(WallX + 6, 22, "Axial load");
    // Qt arc angles are in sixteenths of a degree, so this arc starts at 30 degrees and sweeps 240
    // degrees around the wall at y 103.
    p.drawArc(QRect(WallX - 18, 85, 36, 36), 30 * 16, 240 * 16);
    p.drawText(WallX + 22, 108, "Moment");
}

void DrawSprings(QPainter& p)
{
    Section(p);
    p.setPen(QPen(LoadColor, 1.5));
    for (int y : {80, 120}) {
        QPainterPath spring;
        spring.moveTo(WallX + 3, y);
        // The zigzag alternates 5 units above and below the line every 8 units, then returns to
        // the line and ends at a short vertical bar at WallX + 65.
        for (int k = 0; k < 6; ++k)
            spring.lineTo(WallX + 12 + k * 8, y + (k % 2 == 0 ? -5 : 5));
        spring.lineTo(WallX + 65, y);
        p.drawPath(spring);
        p.drawLine(WallX + 65, y - 8, WallX + 65, y + 8);
    }
    p.drawText(WallX + 70, 84, "Lateral");
    p.drawText(WallX + 70, 124, "spring");
}

void DrawTieback(QPainter& p)
{
    Section(p);
    p.setPen(QPen(LoadColor, 2));
    // The thick segment lies on the tendon line's slope of one half and reaches past its lower end
    // (for example, x 60 gives y 125 on both).
    p.drawLine(WallX, 90, 30, 140);
    p.setPen(QPen(LoadColor, 6));
    p.drawLine(60, 125, 20, 145);
    p.setPen(Qt::black);
    p.drawText(WallX + 8, 94, "Anchor head");
    p.drawText(14, 165, "Bonded length");
    p.drawText(60, 100, "Unbonded");
}

}  // namespace

TModelPicture::TModelPicture(PictureKind kind, QWidget* parent) : QWidget(parent), kind_(kind)
{
    // The minimum size equals the grid, so the drawing is never scaled below 1.
    setMinimumSize(sizeHint());
}

void TModelPicture::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setRenderHint(QPainter::Antialiasing);
    // Taking the smaller ratio keeps the proportions. For example, a 520 by 300 widget gives
    // min(2, 1.25) = 1.25, and the unused width stays blank on the right.
    const double scale = std::min(width() / 260.0, height() / 240.0);
    p.scale(scale, scale);
    switch (kind_) {
    case PictureKind::WallConfiguration: DrawWallConfiguration(p); break;
    case PictureKind::Surcharge: DrawSurcharge(p); break;
    case PictureKind::ConcentratedLoads: DrawConcentratedLoads(p); break;
    case PictureKind::Springs: DrawSprings(p); break;
    case PictureKind::Tieback: DrawTieback(p); break;
    }
}

}  // namespace truvex
