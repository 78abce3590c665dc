#include "truvex/design/coefficients.h"

#include <gtest/gtest.h>

#include <cmath>

namespace truvex::design {
namespace {

TEST(RankineCoefficients, MatchTheClosedForms)
{
    EXPECT_NEAR(rankineActive(30), 1.0 / 3.0, 1e-12);
    EXPECT_NEAR(rankinePassive(30), 3.0, 1e-12);
    EXPECT_NEAR(rankineActive(0), 1.0, 1e-12);
    EXPECT_NEAR(rankinePassive(0), 1.0, 1e-12);
    for (double phi : {20.0, 32.0, 40.0})
        EXPECT_NEAR(rankineActive(phi) * rankinePassive(phi), 1.0, 1e-12) << phi;
}

// Coulomb coefficients for a vertical wall and level backfill as tabulated
// in Das, Principles of Foundation Engineering (Ka to four decimals, Kp to
// three; tolerance half a unit of the last place).
struct CoulombRow {
    double phi, delta, ka, kp;
};

TEST(CoulombCoefficients, MatchTabulatedValues)
{
    const CoulombRow rows[] = {
        {30, 0, 0.3333, 3.000},
        {30, 15, 0.3014, 4.977},
        {30, 20, 0.2973, 6.105},
    };
    for (const CoulombRow& row : rows) {
        EXPECT_NEAR(coulombActive(row.phi, row.delta), row.ka, 5e-5) << row.phi << " " << row.delta;
        EXPECT_NEAR(coulombPassive(row.phi, row.delta), row.kp, 5e-4) << row.phi << " " << row.delta;
    }
}

TEST(LowerBoundPassive, WithoutWallFrictionIsRankine)
{
    for (double phi : {0.0, 15.0, 25.0, 30.0, 37.5, 45.0})
        EXPECT_NEAR(lowerBoundPassive(phi, 0), rankinePassive(phi), 1e-12 * rankinePassive(phi)) << phi;
}

// Values of the closed form worked by hand to four digits, for φ = 30°
// with δ = φ/2 and δ = φ; they lie below the Coulomb (upper-bound) values
// and grow with δ.
TEST(LowerBoundPassive, WithWallFriction)
{
    EXPECT_NEAR(lowerBoundPassive(30, 15), 4.288, 0.0005 * 4.288);
    EXPECT_NEAR(lowerBoundPassive(30, 30), 5.026, 0.0005 * 5.026);
    for (double phi : {20.0, 30.0, 40.0})
        for (double ratio : {0.25, 0.5, 0.75, 1.0}) {
            const double kp = lowerBoundPassive(phi, ratio * phi);
            EXPECT_GT(kp, rankinePassive(phi));
            EXPECT_LT(kp, coulombPassive(phi, ratio * phi));
        }
}

TEST(CoefficientChoice, AppliesTheWallFrictionRatio)
{
    CoefficientChoice choice;
    choice.wallFrictionRatio = 0.5;
    EXPECT_DOUBLE_EQ(passiveCoefficient(choice, 30), rankinePassive(30));
    choice.passive = PassiveMethod::Coulomb;
    EXPECT_DOUBLE_EQ(passiveCoefficient(choice, 30), coulombPassive(30, 15));
    choice.passive = PassiveMethod::LowerBound;
    EXPECT_DOUBLE_EQ(passiveCoefficient(choice, 30), lowerBoundPassive(30, 15));
    EXPECT_DOUBLE_EQ(activeCoefficient(choice, 30), rankineActive(30));
}

}  // namespace
}  // namespace truvex::design
