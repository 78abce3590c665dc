#include "truvex/design/project_design.h"

#include "tests/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace truvex::design {
namespace {

std::string example(const std::string& name)
{
    return test::readFile(std::filesystem::path(TRUVEX_EXAMPLES_DIR) / (name + ".tx5d"));
}

// The design of bundled examples with the factor 1.5 on passive
// resistance, in the project's design units (English: lb and ft; SI: kN
// and m). The values are the library's own, kept to see that they stay: a
// change beyond 10⁻⁶ of a value is a change of the method. The anchored
// sheet pile is also solved independently below.
struct ExampleDesign {
    const char* name;
    double theoreticalEmbedment;
    double maximumMoment;
    double providedEmbedment;
    double providedFactor;               // kHighestFactor: at least that
    std::vector<double> anchorForces;
};

const ExampleDesign kExampleDesigns[] = {
    // Cantilever PZ 27 in sand, 12 ft cut, water 10 ft behind.
    {"cantilever-sheet-pile-sand-english", 18.893998, 39534.707453, 24, 2.094199, {}},
    // Anchored AZ 26, 4 m cut, one tieback at 1.2 m, sand over silt.
    {"anchored-sheet-pile-sand-over-silt-si", 3.310280, 71.355689, 6, 2.571354, {54.473001}},
    // Soldier piles with two tiebacks, 7.8 m cut in sands (its strip
    // surcharge left out, per unit length of wall).
    {"anchored-soldier-pile-two-tiebacks-si", 2.162887, 72.363791, 4.2, 2.782640, {46.601513, 113.876581}},
    // Cantilever soldier piles, 5 m cut in stiff clay: the clay's strength
    // holds the wall even with the highest factor looked at.
    {"soldier-pile-stiff-clay-si", 1.652402, 60.995953, 6, kHighestFactor, {}},
};

constexpr double kStableTolerance = 1e-6;

#define EXPECT_STABLE(actual, expected) EXPECT_NEAR((actual), (expected), kStableTolerance * std::max(1.0, std::abs(expected)))

TEST(ProjectDesign, BundledExamplesGiveTheirDesign)
{
    for (const ExampleDesign& e : kExampleDesigns) {
        SCOPED_TRACE(e.name);
        const ProjectCase designCase = finalProjectCase(example(e.name));
        ASSERT_TRUE(designCase.designable()) << designCase.problem;
        const ProjectDesign design = designProjectCase(designCase);
        const EmbedmentResult& required = design.required;
        ASSERT_EQ(required.status, DesignStatus::Found) << required.message;
        ASSERT_EQ(design.provided.status, DesignStatus::Found) << design.provided.message;

        EXPECT_STABLE(required.theoreticalEmbedment, e.theoreticalEmbedment);
        EXPECT_STABLE(required.maximumMoment, e.maximumMoment);
        EXPECT_STABLE(design.providedEmbedment, e.providedEmbedment);
        EXPECT_STABLE(design.provided.factor, e.providedFactor);
        ASSERT_EQ(required.anchorForces.size(), e.anchorForces.size());
        for (std::size_t i = 0; i < e.anchorForces.size(); ++i)
            EXPECT_STABLE(required.anchorForces[i], e.anchorForces[i]);
        EXPECT_EQ(required.cantilever, e.anchorForces.empty());

        // Sensible: finite, in equilibrium, the wall long enough where its
        // factor is above the one asked for.
        for (double value : {required.theoreticalEmbedment, required.maximumMoment, design.provided.factor})
            EXPECT_TRUE(std::isfinite(value));
        const DesignProfile& profile = designCase.profile;
        const double H = profile.excavationDepth;
        const double forceScale = profile.layers[0].unitWeight * H * H;
        EXPECT_LT(std::abs(required.forceResidual), 1e-8 * forceScale);
        EXPECT_LT(std::abs(required.momentResidual), 1e-8 * forceScale * H);
        EXPECT_GT(required.theoreticalEmbedment, 0);
        EXPECT_EQ(design.providedEmbedment > required.theoreticalEmbedment, design.provided.factor > 1.5);
        for (double force : required.anchorForces)
            EXPECT_GT(force, 0);
    }
}

// The factor of safety of the embedment the design asks for is the factor
// it was designed with.
TEST(ProjectDesign, RequiredEmbedmentHasTheFactorItWasDesignedWith)
{
    for (const char* name : {"cantilever-sheet-pile-sand-english", "anchored-sheet-pile-sand-over-silt-si",
                             "anchored-soldier-pile-two-tiebacks-si"}) {
        SCOPED_TRACE(name);
        ProjectCase designCase = finalProjectCase(example(name));
        const ProjectDesign design = designProjectCase(designCase);
        ASSERT_EQ(design.required.status, DesignStatus::Found);
        designCase.providedEmbedment = design.required.theoreticalEmbedment;
        EXPECT_NEAR(designProjectCase(designCase).provided.factor, 1.5, 1e-4);
    }
}

// The net pressure of a cohesionless-or-c′φ′ profile written out by hand,
// independently of the library: Rankine coefficients with exact π, the
// effective stress integrated piece by piece, Kp and the cohesion term of
// the passive pressure divided by F; integrals by three-point
// Gauss-Legendre on 50 parts of each piece between the diagram's breaks
// (exact for its linear pressure times a lever arm, and never evaluated at
// a piece's ends, where the pressure jumps between layers).
struct HandLayer {
    double bottom, gamma, c, phi;
};
struct HandProfile {
    std::vector<HandLayer> layers;   // the last goes on below its bottom
    double H, waterBehind, waterFront, gammaW, surcharge, F;

    static double tan2(double degrees) { return std::pow(std::tan(degrees * std::numbers::pi / 180.0), 2); }
    const HandLayer& at(double z) const
    {
        for (const HandLayer& layer : layers)
            if (z <= layer.bottom)
                return layer;
        return layers.back();
    }
    // Effective weight between depths a and b with the water table at w.
    double weight(double a, double b, double w) const
    {
        std::vector<double> breaks{a, b, std::clamp(w, a, b)};
        for (const HandLayer& layer : layers)
            breaks.push_back(std::clamp(layer.bottom, a, b));
        std::sort(breaks.begin(), breaks.end());
        double total = 0;
        for (std::size_t i = 0; i + 1 < breaks.size(); ++i) {
            const double middle = 0.5 * (breaks[i] + breaks[i + 1]);
            total += (at(middle).gamma - (middle > w ? gammaW : 0)) * (breaks[i + 1] - breaks[i]);
        }
        return total;
    }
    double retainedStress(double z) const { return surcharge + weight(0, z, waterBehind); }
    double frontStress(double z) const { return z > H ? weight(H, z, waterFront) : 0.0; }
    double netWater(double z) const
    {
        return gammaW * (std::max(0.0, z - waterBehind) - std::max(0.0, z - waterFront));
    }
    double active(const HandLayer& s, double stress) const
    {
        const double ka = tan2(45 - s.phi / 2);
        return std::max(0.0, ka * stress - 2 * s.c * std::sqrt(ka));
    }
    double passive(const HandLayer& s, double stress) const
    {
        const double kp = tan2(45 + s.phi / 2);
        return (kp * stress + 2 * s.c * std::sqrt(kp)) / F;
    }
    double net(double z) const
    {
        const HandLayer& s = at(z);
        return active(s, retainedStress(z)) + netWater(z) - (z > H ? passive(s, frontStress(z)) : 0.0);
    }
    // At the toe of a cantilever turned into the retained soil.
    double reversedNet(double z) const
    {
        const HandLayer& s = at(z);
        return passive(s, retainedStress(z)) + netWater(z) - active(s, frontStress(z));
    }
    double integral(const std::function<double(double)>& f, double a, double b) const
    {
        std::vector<double> breaks{a, b, std::clamp(waterBehind, a, b), std::clamp(waterFront, a, b), std::clamp(H, a, b)};
        for (const HandLayer& layer : layers)
            breaks.push_back(std::clamp(layer.bottom, a, b));
        std::sort(breaks.begin(), breaks.end());
        double sum = 0;
        for (std::size_t k = 0; k + 1 < breaks.size(); ++k) {
            const int parts = 50;
            const double h = (breaks[k + 1] - breaks[k]) / parts, offset = std::sqrt(0.6) * h / 2;
            for (int i = 0; i < parts; ++i) {
                const double middle = breaks[k] + (i + 0.5) * h;
                sum += (5 * f(middle - offset) + 8 * f(middle) + 5 * f(middle + offset)) * h / 18;
            }
        }
        return sum;
    }
};

// The root of a function falling through zero between low and high.
double fallingRoot(const std::function<double(double)>& f, double low, double high)
{
    for (int i = 0; i < 60; ++i) {
        const double middle = 0.5 * (low + high);
        (f(middle) > 0 ? low : high) = middle;
    }
    return 0.5 * (low + high);
}

// Agreement asked of the library against the hand-worked solutions: 10⁻⁵
// relative, for the engine's 57.2958 degrees per radian in the design's Ka.
constexpr double kIndependentTolerance = 1e-5;

// The anchored sheet pile (sand φ 33°, γ 18 kN/m³ to 6 m, then silt c′ 10
// kPa, φ′ 26°, γ 19; water 3 m behind and at the excavation level 4 m in
// front; 10 kPa; tieback at 1.2 m) by free earth support: the moment about
// the tieback gives the toe, the horizontal force the tieback's force.
TEST(ProjectDesign, AnchoredSheetPileAgreesWithAnIndependentFreeEarthSupport)
{
    const HandProfile hand{{{6, 18, 0, 33}, {15, 19, 10, 26}}, 4, 3, 4, 9.81, 10, 1.5};
    const double anchor = 1.2;
    auto netAt = [&](double z) { return hand.net(z); };
    const double toe = fallingRoot(
        [&](double t) { return hand.integral([&](double z) { return hand.net(z) * (z - anchor); }, 0, t); }, 4.5, 12);
    const double force = hand.integral(netAt, 0, toe);

    const ProjectDesign design = designProjectCase(finalProjectCase(example("anchored-sheet-pile-sand-over-silt-si")));
    ASSERT_EQ(design.required.status, DesignStatus::Found);
    EXPECT_NEAR(design.required.theoreticalEmbedment, toe - hand.H, kIndependentTolerance * (toe - hand.H));
    ASSERT_EQ(design.required.anchorForces.size(), 1u);
    EXPECT_NEAR(design.required.anchorForces[0], force, kIndependentTolerance * force);
}

// The cantilever (sand φ 36°, 120 lb/ft³ to 20 ft, then φ 38°, 125 lb/ft³;
// water 10 ft behind and at the excavation level 12 ft in front, γw 62.208
// lb/ft³; 100 lb/ft²) by the net-pressure method: for a trial toe the
// reversal depth from the horizontal force, then the toe from the moment
// about it.
TEST(ProjectDesign, CantileverSheetPileAgreesWithAnIndependentNetPressureSolution)
{
    const HandProfile hand{{{20, 120, 0, 36}, {50, 125, 0, 38}}, 12, 10, 12, 62.208, 100, 1.5};
    auto netAt = [&](double z) { return hand.net(z); };
    // Horizontal force and moment about the toe with the pressure turning
    // linearly from its value at r to the reversed value at the toe.
    auto force = [&](double r, double t) {
        return hand.integral(netAt, 0, r) + 0.5 * (hand.net(r) + hand.reversedNet(t)) * (t - r);
    };
    auto reversal = [&](double t) { return fallingRoot([&](double r) { return force(r, t); }, hand.H, t); };
    auto overturning = [&](double t) {
        const double r = reversal(t);
        return hand.integral([&](double z) { return hand.net(z) * (t - z); }, 0, r)
               + (t - r) * (t - r) * (2 * hand.net(r) + hand.reversedNet(t)) / 6.0;
    };
    const double toe = fallingRoot(overturning, 20, 60);

    const ProjectDesign design = designProjectCase(finalProjectCase(example("cantilever-sheet-pile-sand-english")));
    ASSERT_EQ(design.required.status, DesignStatus::Found);
    EXPECT_NEAR(design.required.theoreticalEmbedment, toe - hand.H, kIndependentTolerance * (toe - hand.H));
    EXPECT_NEAR(design.required.reversalDepth, reversal(toe), kIndependentTolerance * toe);
}

TEST(ProjectDesign, ACaseThatCannotBeDesignedSaysWhyInBothResults)
{
    const ProjectCase rock = finalProjectCase(example("anchored-soldier-pile-strong-rock-english"));
    const ProjectDesign design = designProjectCase(rock);
    EXPECT_EQ(design.required.status, DesignStatus::InvalidInput);
    EXPECT_EQ(design.provided.status, DesignStatus::InvalidInput);
    EXPECT_EQ(design.required.message, rock.problem);
    EXPECT_EQ(design.provided.message, rock.problem);
}

// The one rule the verdicts share: the report's and the design window's
// "sufficient" and the wall's passing. A provided embedment typed from the
// design's own figure is rounded in its last bit and still counts.
TEST(ProjectDesign, EmbedmentIsSufficientFromTheDesignEmbedmentOn)
{
    struct Case {
        DesignStatus status;
        double provided;
        bool sufficient;
    };
    const double designEmbedment = 3.3131;
    for (const Case& c : {Case{DesignStatus::Found, 6.0, true}, Case{DesignStatus::Found, designEmbedment, true},
                          Case{DesignStatus::Found, designEmbedment * (1 - 1e-12), true},
                          Case{DesignStatus::Found, designEmbedment * (1 - 1e-6), false},
                          Case{DesignStatus::InvalidInput, 6.0, false}}) {
        ProjectDesign design;
        design.required.status = c.status;
        design.required.designEmbedment = designEmbedment;
        design.providedEmbedment = c.provided;
        EXPECT_EQ(design.sufficient(), c.sufficient) << c.provided;
    }
}

}  // namespace
}  // namespace truvex::design
