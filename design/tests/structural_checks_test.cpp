#include "truvex/design/structural_checks.h"

#include <gtest/gtest.h>

#include <cmath>

namespace truvex::design {
namespace {

// A Z-pile wall per metre: W_pl = 2000 cm³/m, W_el = 1700 cm³/m, S 355
// steel; units kN, m (f_y = 355000 kPa).
BendingSection zPile(SectionClass sectionClass)
{
    return {2000e-6, 1700e-6, sectionClass, 1.0, 355000, 1.0};
}

TEST(BendingCheck, UsesTheModulusOfTheSectionClass)
{
    const CheckResult plastic = bendingCheck(600, zPile(SectionClass::Two));
    EXPECT_NEAR(plastic.resistance, 710, 1e-9);
    EXPECT_NEAR(plastic.utilisation, 600.0 / 710.0, 1e-12);
    EXPECT_TRUE(plastic.passes);
    EXPECT_EQ(plastic.verdict, "passes");

    const CheckResult elastic = bendingCheck(-610, zPile(SectionClass::Three));
    EXPECT_NEAR(elastic.resistance, 603.5, 1e-9);
    EXPECT_FALSE(elastic.passes);
    EXPECT_EQ(elastic.verdict, "fails");

    BendingSection u = zPile(SectionClass::One);
    u.betaB = 0.7;
    u.gammaM0 = 1.1;
    EXPECT_NEAR(bendingCheck(100, u).resistance, 0.7 * 710 / 1.1, 1e-9);
}

TEST(BendingCheck, UtilisationOfExactlyOnePasses)
{
    EXPECT_TRUE(bendingCheck(710, zPile(SectionClass::Two)).passes);
    EXPECT_TRUE(allowableStressBendingCheck(0.65 * 355000 * 1700e-6, 1700e-6, 355000).passes);
}

TEST(AllowableStressBending, DefaultFactorAndUsersFactor)
{
    const CheckResult check = allowableStressBendingCheck(300, 1700e-6, 355000);
    EXPECT_NEAR(check.utilisation, (300 / 1700e-6) / (0.65 * 355000), 1e-12);
    EXPECT_NEAR(allowableStressBendingCheck(300, 1700e-6, 355000, 0.5).utilisation,
                (300 / 1700e-6) / (0.5 * 355000), 1e-12);
}

TEST(ShearCheck, PlasticShearResistance)
{
    // A_v = 60 cm²/m: V_pl,Rd = 0.006 · 355000 / √3 = 1229.75 kN/m.
    const CheckResult check = shearCheck(300, 0.006, 355000);
    EXPECT_NEAR(check.resistance, 0.006 * 355000 / std::sqrt(3.0), 1e-9);
    EXPECT_NEAR(check.resistance, 1229.75, 0.01);
    EXPECT_TRUE(check.passes);
}

TEST(DeflectionAndTiebacks, AgainstTheirLimits)
{
    EXPECT_NEAR(deflectionLimitFromHeight(6, 150), 0.04, 1e-15);
    EXPECT_TRUE(deflectionCheck(0.035, deflectionLimitFromHeight(6, 150)).passes);
    EXPECT_FALSE(deflectionCheck(-0.045, 0.04).passes);
    // Four 15.2 mm strands, 140 mm² each, f_pu = 1860 MPa, 0.6: 624.96 kN.
    const double capacity = tendonCapacity(4, 140e-6, 1860e3);
    EXPECT_NEAR(capacity, 624.96, 1e-9);
    EXPECT_NEAR(tiebackCheck(500, capacity).utilisation, 500 / 624.96, 1e-12);
    EXPECT_NEAR(tendonCapacity(4, 140e-6, 1860e3, 0.8), 833.28, 1e-9);
}

TEST(Checks, ImpossibleValuesAreNotVerdicts)
{
    const CheckResult classFour = bendingCheck(100, zPile(SectionClass::Four));
    EXPECT_FALSE(classFour.passes);
    EXPECT_EQ(classFour.verdict, "cannot be checked: a class 4 section needs its effective modulus");
    EXPECT_EQ(tiebackCheck(100, 0).verdict, "cannot be checked: the resistance is not greater than zero");
    EXPECT_EQ(deflectionCheck(std::nan(""), 0.04).verdict, "cannot be checked: the action is not a number");
    EXPECT_EQ(shearCheck(1, 0.006, 355000, 0).verdict, "cannot be checked: gamma_M0 must be greater than zero");
    BendingSection badBeta = zPile(SectionClass::Two);
    badBeta.betaB = 1.2;
    EXPECT_FALSE(bendingCheck(1, badBeta).passes);
    EXPECT_FALSE(std::isnan(tiebackCheck(100, 0).utilisation));
}

}  // namespace
}  // namespace truvex::design
