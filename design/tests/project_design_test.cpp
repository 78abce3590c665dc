#include "truvex/design/project_design.h"

#include "tests/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>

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

// The anchored sheet pile by free earth support, worked independently of
// the library: the example's net pressure written out by hand (sand φ 33°,
// γ 18 to 6 m, then silt c′ 10 kPa, φ′ 26°, γ 19; water 3 m behind and at
// the excavation level 4 m in front; 10 kPa on the surface; Kp/1.5), its
// moment about the tieback at 1.2 m integrated by Gauss-Legendre quadrature
// and its root found by bisection. Agreement asked: 10⁻⁵ relative, for the
// engine's 57.2958 degrees per radian in the design's Ka.
TEST(ProjectDesign, AnchoredSheetPileAgreesWithAnIndependentFreeEarthSupport)
{
    const double gw = 9.81, H = 4, anchor = 1.2, F = 1.5;
    auto tan2 = [](double degrees) { return std::pow(std::tan(degrees * std::numbers::pi / 180.0), 2); };
    struct Soil {
        double gamma, c, phi;
    };
    const Soil sand{18, 0, 33}, silt{19, 10, 26};
    auto soilAt = [&](double z) { return z <= 6 ? sand : silt; };
    // Effective weight between depths a and b, water at w: exact, piece by
    // piece between the layer boundary and the water table.
    auto weight = [&](double a, double b, double w) {
        double breaks[] = {a, std::clamp(6.0, a, b), std::clamp(w, a, b), b};
        std::sort(std::begin(breaks), std::end(breaks));
        double total = 0;
        for (int i = 0; i < 3; ++i) {
            const double middle = 0.5 * (breaks[i] + breaks[i + 1]);
            total += (soilAt(middle).gamma - (middle > w ? gw : 0)) * (breaks[i + 1] - breaks[i]);
        }
        return total;
    };
    auto net = [&](double z) {
        const Soil s = soilAt(z);
        const double ka = tan2(45 - s.phi / 2), kp = tan2(45 + s.phi / 2);
        const double active = std::max(0.0, ka * (10 + weight(0, z, 3)) - 2 * s.c * std::sqrt(ka));
        const double water = gw * std::max(0.0, z - 3) - gw * std::max(0.0, z - H);
        const double passive = z > H ? (kp * weight(H, z, H) + 2 * s.c * std::sqrt(kp)) / F : 0.0;
        return active + water - passive;
    };
    // Three-point Gauss-Legendre on each of 50 parts of a piece: exact for
    // the linear pressure times the lever arm, and it never evaluates a
    // piece's ends, where the pressure jumps between layers.
    auto gauss = [&](const std::function<double(double)>& f, double a, double b) {
        const int parts = 50;
        const double h = (b - a) / parts, offset = std::sqrt(0.6) * h / 2;
        double sum = 0;
        for (int i = 0; i < parts; ++i) {
            const double middle = a + (i + 0.5) * h;
            sum += (5 * f(middle - offset) + 8 * f(middle) + 5 * f(middle + offset)) * h / 18;
        }
        return sum;
    };
    // Integrated piece by piece between the diagram's breaks.
    auto integral = [&](const std::function<double(double)>& f, double toe) {
        double total = 0, from = 0;
        for (double to : {3.0, H, 6.0, toe})
            if (to > from && to <= toe) {
                total += gauss(f, from, to);
                from = to;
            }
        return total;
    };
    auto momentAboutAnchor = [&](double D) { return integral([&](double z) { return net(z) * (z - anchor); }, H + D); };
    double low = 0.5, high = 8;
    ASSERT_GT(momentAboutAnchor(low), 0);
    ASSERT_LT(momentAboutAnchor(high), 0);
    for (int i = 0; i < 40; ++i) {
        const double middle = 0.5 * (low + high);
        (momentAboutAnchor(middle) > 0 ? low : high) = middle;
    }
    const double D = 0.5 * (low + high);
    const double T = integral(net, H + D);

    const ProjectDesign design = designProjectCase(finalProjectCase(example("anchored-sheet-pile-sand-over-silt-si")));
    ASSERT_EQ(design.required.status, DesignStatus::Found);
    EXPECT_NEAR(design.required.theoreticalEmbedment, D, 1e-5 * D);
    ASSERT_EQ(design.required.anchorForces.size(), 1u);
    EXPECT_NEAR(design.required.anchorForces[0], T, 1e-5 * T);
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

}  // namespace
}  // namespace truvex::design
