#include "truvex/design/pressure_diagram.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace truvex::design {
namespace {

constexpr double kExact = 1e-10;

// Dry sand over a soft clay taken undrained, the water table in the clay
// behind and at the excavation level in front (kN, m).
DesignProfile sandOverClay()
{
    DesignProfile p;
    p.layers = {
        {0, 2, 18, 10, 0, 30, false},
        {2, 20, 17, 7, 30, 0, true},
    };
    p.excavationDepth = 4;
    p.waterDepthBehind = 3;
    p.waterDepthFront = 4;
    p.waterUnitWeight = 10;
    p.surcharge = 12;
    return p;
}

PressureDiagram diagramOf(const DesignProfile& p, const SafetyFactors& factors = {})
{
    return PressureDiagram(p, CoefficientChoice{}, factors, 10);
}

TEST(PressureDiagram, PressuresByHand)
{
    const PressureDiagram d = diagramOf(sandOverClay());
    // Sand, Ka = 1/3: (12 + 18z)/3.
    EXPECT_NEAR(d.pressuresAt(0).retainedActive, 4, kExact);
    EXPECT_NEAR(d.pressuresAt(2).retainedActive, 16, kExact);
    // Clay below 2 m: σ′v − 2cu = 48 + 17(z − 2) − 60, no tension, so zero
    // down to z = 2 + 12/17; water behind below 3 m.
    EXPECT_NEAR(d.pressuresAt(2.5).retainedActive, 0, kExact);
    EXPECT_NEAR(d.pressuresAt(3).retainedActive, 5, kExact);
    EXPECT_NEAR(d.pressuresAt(4).retainedActive, 12, kExact);   // 48 + 17 + 7 − 60
    EXPECT_NEAR(d.pressuresAt(4).netWater, 10, kExact);
    // In front, below 4 m: σ′v + 2cu, σ′v = 7(z − 4); net water constant.
    EXPECT_NEAR(d.pressuresAt(6).excavationPassive, 14 + 60, kExact);
    EXPECT_NEAR(d.pressuresAt(6).netWater, 10, kExact);
    EXPECT_NEAR(d.pressuresAt(6).excavationActive, 0, kExact);   // 14 − 60 cut off
    // Net at 6 m: retained 48 + 17 + 21 − 60 = 26, water 10, front 74.
    EXPECT_NEAR(d.netPressure(6), 26 + 10 - 74, kExact);
    // The reversed state at 6 m: retained passive σ′v + 2cu.
    EXPECT_NEAR(d.pressuresAt(6).retainedPassive, 86 + 60, kExact);
}

TEST(PressureDiagram, BreaksWhereTheActivePressureLeavesZero)
{
    const PressureDiagram d = diagramOf(sandOverClay());
    const double crossing = 2 + 12.0 / 17.0;
    bool found = false;
    for (const PressureSegment& s : d.segments()) {
        EXPECT_GE(s.active.atTop, 0);
        EXPECT_GE(s.active.atBottom, 0);
        if (std::abs(s.top - crossing) < 1e-9) {
            found = true;
            EXPECT_NEAR(s.active.atTop, 0, kExact);
        }
    }
    EXPECT_TRUE(found);
    // The sand's pressure jumps to the clay's at 2 m: the value above is the sand's.
    EXPECT_NEAR(d.netPressure(2), 16, kExact);
}

TEST(PressureDiagram, ForceAndMomentAreExactIntegrals)
{
    const PressureDiagram d = diagramOf(sandOverClay());
    // Sand part: (4 + 6z) from 0 to 2: force 20, moment about 0: 4·2 + 6·8/3 = 24.
    EXPECT_NEAR(d.force(0, 2), 20, kExact);
    EXPECT_NEAR(d.moment(0, 2, 0), 24, kExact);
    EXPECT_NEAR(d.moment(0, 2, 1), 24 - 20, kExact);
    // Whole diagram by a fine midpoint rule.
    double force = 0, moment = 0;
    const int n = 200000;
    for (int i = 0; i < n; ++i) {
        const double z = 10.0 * (i + 0.5) / n;
        force += d.netPressure(z) * 10.0 / n;
        moment += d.netPressure(z) * (z - 3) * 10.0 / n;
    }
    EXPECT_NEAR(d.force(0, 10), force, 1e-6 * std::abs(force));
    EXPECT_NEAR(d.moment(0, 10, 3), moment, 1e-6 * std::abs(moment));
}

TEST(PressureDiagram, FactorsEnterWhereTheFormatsSay)
{
    DesignProfile p = sandOverClay();
    SafetyFactors factors;
    factors.passive = 2;
    factors.undrained = 1.5;
    factors.surcharge = 1.5;
    factors.tanPhi = std::tan(30 * std::numbers::pi / 180) / std::tan(20 * std::numbers::pi / 180);   // φd = 20°
    const PressureDiagram d = diagramOf(p, factors);
    const double ka20 = std::pow(std::tan((45 - 10) * std::numbers::pi / 180), 2);
    EXPECT_NEAR(d.pressuresAt(0).retainedActive, 18 * ka20, 1e-9);
    // Clay in front: σ′v + 2(cu/1.5)/2, the overburden not factored.
    EXPECT_NEAR(d.pressuresAt(6).excavationPassive, 14 + 20, kExact);
}

TEST(PressureDiagram, WaterNetOfBothSides)
{
    DesignProfile p = sandOverClay();
    p.waterDepthFront = 1;   // the excavation flooded above the retained water table
    const PressureDiagram d = diagramOf(p);
    EXPECT_NEAR(d.pressuresAt(2).netWater, -10, kExact);
    EXPECT_NEAR(d.pressuresAt(5).netWater, -20, kExact);
    p.waterDepthBehind = kNoWater;
    p.waterDepthFront = kNoWater;
    EXPECT_NEAR(diagramOf(p).pressuresAt(8).netWater, 0, kExact);
}

TEST(PressureDiagram, RefusedProfileGivesAnEmptyDiagram)
{
    DesignProfile p = sandOverClay();
    p.layers.clear();
    const PressureDiagram empty = diagramOf(p);
    EXPECT_TRUE(empty.segments().empty());
    EXPECT_EQ(empty.netPressure(3), 0);
    EXPECT_EQ(empty.pressuresAt(3).retainedPassive, 0);
    EXPECT_EQ(empty.force(0, 5), 0);
    EXPECT_TRUE(PressureDiagram(sandOverClay(), {}, {}, std::nan("")).segments().empty());
}

}  // namespace
}  // namespace truvex::design
