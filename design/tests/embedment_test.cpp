#include "truvex/design/embedment.h"

#include "closed_forms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace truvex::design {
namespace {

using closed_forms::Sand;

// Agreement asked of the layered solver against the closed forms.
constexpr double kTolerance = 0.005;

#define EXPECT_WITHIN_TOLERANCE(actual, expected) \
    EXPECT_NEAR((actual), (expected), kTolerance * std::abs(expected))

// A homogeneous sand with the water table at L1 on both sides (none when
// L2 = 0), as one layer that goes on below the toe.
struct SandCase {
    const char* name;
    Sand sand;
    double waterUnitWeight;
    double anchorDepth;
};

DesignProfile sandProfile(const Sand& s, double waterUnitWeight)
{
    DesignProfile profile;
    const double H = s.L1 + s.L2;
    profile.layers.push_back({0, 2 * H, s.gamma, s.gammaSub, 0, s.phi, false});
    profile.excavationDepth = H;
    if (s.L2 > 0) {
        profile.waterDepthBehind = s.L1;
        profile.waterDepthFront = s.L1;
    }
    profile.waterUnitWeight = waterUnitWeight;
    profile.surcharge = s.q;
    return profile;
}

WallDesignRequest sandRequest(const SandCase& c, SafetyFormat format, bool anchored = false)
{
    WallDesignRequest request;
    Sand unfactored = c.sand;
    unfactored.passiveFactor = 1;
    request.profile = sandProfile(unfactored, c.waterUnitWeight);
    request.safety = format;
    if (anchored)
        request.anchorDepths = {c.anchorDepth};
    return request;
}

// SI (kN, m) and English (lb, ft) units, with water below the top and dry;
// the dry cases take the soil's own weight below the excavation (γ′ = γ).
const SandCase kSandCases[] = {
    {"SI, water 2 m below the top", {15.9, 9.52, 32, 2, 3, 0, 1}, 9.81, 1.0},
    {"SI, dry", {17.0, 17.0, 30, 5, 0, 0, 1}, 9.81, 1.5},
    {"English, water 5 ft below the top", {110, 62.6, 30, 5, 10, 0, 1}, 62.4, 3.0},
    {"English, dry", {115, 115, 34, 12, 0, 0, 1}, 62.4, 4.0},
    {"SI, surcharge 10 kPa, water", {16.5, 9.8, 30, 1.5, 3, 10, 1}, 9.81, 1.0},
};

TEST(CantileverInSand, AgreesWithTheQuartic)
{
    for (const SandCase& c : kSandCases)
        for (double factor : {1.0, 1.5}) {
            SCOPED_TRACE(std::string(c.name) + ", factor " + std::to_string(factor));
            Sand sand = c.sand;
            sand.passiveFactor = factor;
            const closed_forms::CantileverSolution expected = closed_forms::cantilever(sand);
            const EmbedmentResult result = requiredEmbedment(sandRequest(c, passiveFactorFormat(factor)));
            ASSERT_EQ(result.status, DesignStatus::Found) << result.message;
            EXPECT_WITHIN_TOLERANCE(result.theoreticalEmbedment, expected.embedment);
            EXPECT_WITHIN_TOLERANCE(result.maximumMoment, expected.maximumMoment);
            EXPECT_WITHIN_TOLERANCE(result.zeroShearDepth, c.sand.L1 + c.sand.L2 + expected.zeroShearBelowExcavation);
            EXPECT_EQ(result.designEmbedment, result.theoreticalEmbedment);
            const double H = c.sand.L1 + c.sand.L2;
            EXPECT_GT(result.reversalDepth, result.zeroShearDepth);
            EXPECT_LT(result.reversalDepth, H + result.theoreticalEmbedment);
        }
}

TEST(AnchoredInSand, AgreesWithTheFreeEarthSupportCubic)
{
    for (const SandCase& c : kSandCases)
        for (double factor : {1.0, 1.5}) {
            SCOPED_TRACE(std::string(c.name) + ", factor " + std::to_string(factor));
            Sand sand = c.sand;
            sand.passiveFactor = factor;
            const closed_forms::AnchoredSolution expected = closed_forms::anchored(sand, c.anchorDepth);
            const EmbedmentResult result = requiredEmbedment(sandRequest(c, passiveFactorFormat(factor), true));
            ASSERT_EQ(result.status, DesignStatus::Found) << result.message;
            EXPECT_FALSE(result.cantilever);
            EXPECT_WITHIN_TOLERANCE(result.theoreticalEmbedment, expected.embedment);
            ASSERT_EQ(result.anchorForces.size(), 1u);
            EXPECT_WITHIN_TOLERANCE(result.anchorForces[0], expected.anchorForce);
            EXPECT_WITHIN_TOLERANCE(result.maximumMoment, expected.maximumMoment);
            EXPECT_GT(result.zeroShearDepth, c.anchorDepth);
            EXPECT_LT(result.zeroShearDepth, c.sand.L1 + c.sand.L2);
            EXPECT_TRUE(result.notes.empty());
        }
}

// The factor of safety of the embedment a format asks for is the factor it
// was asked with, for every format; a shorter wall has less.
TEST(SafetyOfEmbedment, GivesBackTheFactorAsked)
{
    const SandCase& c = kSandCases[0];
    struct FormatCase {
        SafetyFormat format;
        double asked;
    };
    const FormatCase formats[] = {
        {passiveFactorFormat(1.5), 1.5},
        {passiveFactorFormat(2.0), 2.0},
        {factoredStrengthFormat(), 1.25},
        {embedmentIncreaseFormat(0.3), 1.3},
        {userDefinedFormat({1.3, 1.1, 1.1, 1.2, 1.2, 0}), 1.3},
    };
    for (bool anchored : {false, true})
        for (const FormatCase& f : formats) {
            SCOPED_TRACE(f.format.name() + (anchored ? ", anchored" : ", cantilever"));
            const WallDesignRequest request = sandRequest(c, f.format, anchored);
            const EmbedmentResult needed = requiredEmbedment(request);
            ASSERT_EQ(needed.status, DesignStatus::Found) << needed.message;
            const SafetyResult safety = safetyOfEmbedment(request, needed.designEmbedment);
            ASSERT_EQ(safety.status, DesignStatus::Found) << safety.message;
            EXPECT_EQ(safety.factorName, f.format.governingFactorName());
            EXPECT_NEAR(safety.factor, f.asked, 1e-6 * f.asked);
            const SafetyResult shorter = safetyOfEmbedment(request, 0.9 * needed.designEmbedment);
            EXPECT_LT(shorter.factor, f.asked);
        }
}

TEST(SafetyFormats, FactoredStrengthIsTheQuarticWithDesignValues)
{
    // tan φ′/1.25, surcharge × 1.3, no factor on passive.
    SandCase c = kSandCases[4];
    Sand design = c.sand;
    design.phi = std::atan(std::tan(c.sand.phi * std::numbers::pi / 180) / 1.25) * 180 / std::numbers::pi;
    design.q = 1.3 * c.sand.q;
    const EmbedmentResult result = requiredEmbedment(sandRequest(c, factoredStrengthFormat()));
    ASSERT_EQ(result.status, DesignStatus::Found);
    EXPECT_EQ(result.safetyFormat, "factored strength (EN 1997-1 DA1 combination 2)");
    EXPECT_WITHIN_TOLERANCE(result.theoreticalEmbedment, closed_forms::cantilever(design).embedment);
}

TEST(SafetyFormats, IncreasedEmbedmentAddsToTheTheoreticalOne)
{
    const SandCase& c = kSandCases[0];
    const EmbedmentResult result = requiredEmbedment(sandRequest(c, embedmentIncreaseFormat(0.4)));
    ASSERT_EQ(result.status, DesignStatus::Found);
    EXPECT_WITHIN_TOLERANCE(result.theoreticalEmbedment, closed_forms::cantilever(c.sand).embedment);
    EXPECT_NEAR(result.designEmbedment, 1.4 * result.theoreticalEmbedment, 1e-12 * result.designEmbedment);
    EXPECT_EQ(result.safetyFormat, "increased embedment");
}

// Sand over a short-term clay below the excavation level, water at L1 on
// both sides. The strength keeps the clay's active pressure in compression
// at the excavation level and at the toe, as the closed forms assume.
closed_forms::ClayBelow clayCase(double c)
{
    return {{16.0, 9.5, 32, 2, 3, 0, 1}, c};
}

WallDesignRequest clayRequest(const closed_forms::ClayBelow& clay, bool anchored)
{
    WallDesignRequest request;
    request.profile = sandProfile(clay.sand, 9.81);
    const double H = clay.sand.L1 + clay.sand.L2;
    request.profile.layers[0].bottom = H;
    request.profile.layers.push_back({H, 3 * H, 18.8, 9.0, clay.c, 0, true});
    request.safety = passiveFactorFormat(1.0);
    if (anchored)
        request.anchorDepths = {1.0};
    return request;
}

TEST(ClayShortTerm, CantileverAgreesWithTheClosedForm)
{
    const closed_forms::ClayBelow clay = clayCase(20);
    const EmbedmentResult result = requiredEmbedment(clayRequest(clay, false));
    ASSERT_EQ(result.status, DesignStatus::Found) << result.message;
    EXPECT_WITHIN_TOLERANCE(result.theoreticalEmbedment, clay.cantileverEmbedment());
    // The reversal height L4 = (Dσ6 − P1)/(4c) above the toe.
    const double D = clay.cantileverEmbedment();
    const double toe = clay.sand.L1 + clay.sand.L2 + D;
    EXPECT_WITHIN_TOLERANCE(toe - result.reversalDepth, (D * clay.sigma6() - clay.P1()) / (4 * clay.c));
}

TEST(ClayShortTerm, AnchoredAgreesWithTheClosedForm)
{
    const closed_forms::ClayBelow clay = clayCase(20);
    const EmbedmentResult result = requiredEmbedment(clayRequest(clay, true));
    ASSERT_EQ(result.status, DesignStatus::Found) << result.message;
    EXPECT_WITHIN_TOLERANCE(result.theoreticalEmbedment, clay.anchoredEmbedment(1.0));
    ASSERT_EQ(result.anchorForces.size(), 1u);
    EXPECT_WITHIN_TOLERANCE(result.anchorForces[0], clay.anchorForce(1.0));
}

// 4c not above the vertical stress at the excavation level: no equilibrium,
// said plainly, with no number made up.
TEST(ClayShortTerm, WeakClayHasNoEquilibrium)
{
    const closed_forms::ClayBelow clay = clayCase(15);
    ASSERT_LE(clay.sigma6(), 0);
    for (bool anchored : {false, true}) {
        const EmbedmentResult result = requiredEmbedment(clayRequest(clay, anchored));
        EXPECT_EQ(result.status, DesignStatus::NoEquilibrium);
        EXPECT_NE(result.message.find("4c does not exceed the vertical stress"), std::string::npos) << result.message;
        EXPECT_EQ(result.theoreticalEmbedment, 0);
        EXPECT_EQ(result.maximumMoment, 0);
        const SafetyResult safety = safetyOfEmbedment(clayRequest(clay, anchored), 5.0);
        EXPECT_FALSE(std::isnan(safety.factor));
    }
}

TEST(NoEquilibrium, WithinTheSearchDepthIsAPlainResult)
{
    WallDesignRequest request = sandRequest(kSandCases[0], passiveFactorFormat(1.5));
    request.searchDepth = 1.0;   // the wall needs several metres
    const EmbedmentResult result = requiredEmbedment(request);
    EXPECT_EQ(result.status, DesignStatus::NoEquilibrium);
    EXPECT_NE(result.message.find("within an embedment of 1 below the excavation level"), std::string::npos)
        << result.message;
}

// Layered profiles without a closed form: equilibrium residuals and the
// order of the results. Sand over a drained clayey layer and a dense sand,
// the water lower in front than behind; and sand over a soft clay taken
// short-term.
WallDesignRequest layeredRequest()
{
    WallDesignRequest request;
    DesignProfile& p = request.profile;
    p.layers = {
        {0, 3, 17, 9.5, 0, 30, false},
        {3, 7, 19, 9.2, 5, 26, false},
        {7, 30, 20, 10.2, 0, 36, false},
    };
    p.excavationDepth = 6;
    p.waterDepthBehind = 2;
    p.waterDepthFront = 6.5;
    p.waterUnitWeight = 9.81;
    p.surcharge = 10;
    request.coefficients.passive = PassiveMethod::LowerBound;
    request.coefficients.wallFrictionRatio = 0.5;
    return request;
}

WallDesignRequest sandOverClayRequest()
{
    WallDesignRequest request = layeredRequest();
    request.profile.layers = {
        {0, 4, 18, 10, 0, 32, false},
        {4, 30, 17, 7.2, 45, 0, true},
    };
    request.profile.excavationDepth = 5;
    request.profile.waterDepthFront = 5;
    return request;
}

TEST(LayeredProfile, ResidualsVanishAndResultsAreOrdered)
{
    for (const WallDesignRequest& base : {layeredRequest(), sandOverClayRequest()}) {
        SCOPED_TRACE(base.profile.layers.size() == 3 ? "sand, clayey sand, sand" : "sand over clay");
        WallDesignRequest request = base;
        const double H = request.profile.excavationDepth;
        // Scales for the residuals: roughly the active thrust and its moment.
        const double forceScale = 100, momentScale = 600;

        request.safety = passiveFactorFormat(1.0);
        const EmbedmentResult theoretical = requiredEmbedment(request);
        request.safety = factoredStrengthFormat();
        const EmbedmentResult strength = requiredEmbedment(request);
        const SafetyResult strengthSafety = safetyOfEmbedment(request, strength.designEmbedment);
        request.safety = passiveFactorFormat(1.5);
        const EmbedmentResult factored = requiredEmbedment(request);
        const SafetyResult factoredSafety = safetyOfEmbedment(request, factored.designEmbedment);
        request.anchorDepths = {1.5};
        const EmbedmentResult anchored = requiredEmbedment(request);
        request.anchorDepths = {1.0, 3.5};
        const EmbedmentResult twoLevels = requiredEmbedment(request);

        for (const EmbedmentResult* r : {&theoretical, &factored, &strength, &anchored, &twoLevels}) {
            ASSERT_EQ(r->status, DesignStatus::Found) << r->message;
            EXPECT_NEAR(r->forceResidual, 0, 1e-8 * forceScale);
            EXPECT_NEAR(r->momentResidual, 0, 1e-8 * momentScale);
        }
        EXPECT_NEAR(factoredSafety.factor, 1.5, 1e-6);
        EXPECT_NEAR(strengthSafety.factor, 1.25, 1e-6);
        EXPECT_LT(theoretical.theoreticalEmbedment, factored.theoreticalEmbedment);
        EXPECT_LT(theoretical.theoreticalEmbedment, strength.theoreticalEmbedment);
        EXPECT_LT(anchored.theoreticalEmbedment, factored.theoreticalEmbedment);
        EXPECT_LT(anchored.maximumMoment, factored.maximumMoment);
        for (const EmbedmentResult* r : {&theoretical, &factored, &strength}) {
            EXPECT_GT(r->zeroShearDepth, H);
            EXPECT_GT(r->reversalDepth, r->zeroShearDepth);
            EXPECT_LT(r->reversalDepth, H + r->theoreticalEmbedment);
        }
        ASSERT_EQ(twoLevels.anchorForces.size(), 2u);
        EXPECT_GT(twoLevels.anchorForces[0], 0);
        EXPECT_GT(twoLevels.anchorForces[1], 0);
        ASSERT_EQ(twoLevels.notes.size(), 1u);
        EXPECT_NE(twoLevels.notes[0].find("tributary"), std::string::npos);
    }
}

TEST(SeveralAnchors, UpperLevelsTakeTheirTributaryPressure)
{
    // Dry sand, H = 5, levels at 1 and 3: the upper level takes Ka·γ·z over
    // 0 .. 2 (half-way to the lower level); the moment about the lower
    // level, worked by hand, vanishes at the toe.
    const SandCase& c = kSandCases[1];
    WallDesignRequest request = sandRequest(c, passiveFactorFormat(1.5));
    request.anchorDepths = {1.0, 3.0};
    const EmbedmentResult result = requiredEmbedment(request);
    ASSERT_EQ(result.status, DesignStatus::Found);
    ASSERT_EQ(result.anchorForces.size(), 2u);
    const double ka = c.sand.ka(), kp = closed_forms::tanSquared(45 + c.sand.phi / 2) / 1.5, g = c.sand.gamma;
    const double upper = 0.5 * ka * g * 2.0 * 2.0;
    EXPECT_NEAR(result.anchorForces[0], upper, 1e-9 * upper);
    const double toe = 5 + result.theoreticalEmbedment;
    // ∫ z(z − 3) dz = z³/3 − 3z²/2; ∫ (z − 5)(z − 3) dz over 5 .. toe with u = z − 5: u³/3 + u²
    const double u = toe - 5;
    const double moment = ka * g * (toe * toe * toe / 3 - 1.5 * toe * toe) - kp * g * (u * u * u / 3 + u * u)
                          - upper * (1.0 - 3.0);
    EXPECT_NEAR(moment, 0, 1e-6 * upper * 3);
    const double total = 0.5 * ka * g * toe * toe - 0.5 * kp * g * u * u;
    EXPECT_NEAR(result.anchorForces[0] + result.anchorForces[1], total, 1e-6 * total);
}

struct InvalidCase {
    const char* name;
    void (*spoil)(WallDesignRequest&);
    const char* message;
};

TEST(InvalidRequests, AreRefusedWithTheirReason)
{
    const InvalidCase cases[] = {
        {"no layers", [](WallDesignRequest& r) { r.profile.layers.clear(); }, "The soil profile has no layers."},
        {"gap", [](WallDesignRequest& r) { r.profile.layers[1].top = 3.5; },
         "Layer 2 does not start where the layer above it ends (the first at depth 0)."},
        {"NaN weight", [](WallDesignRequest& r) { r.profile.layers[0].unitWeight = std::nan(""); },
         "Layer 1 has a unit weight that is negative or not a number."},
        {"phi 90", [](WallDesignRequest& r) { r.profile.layers[2].frictionAngle = 90; },
         "Layer 3 has a friction angle outside 0 to 90 degrees."},
        {"no excavation", [](WallDesignRequest& r) { r.profile.excavationDepth = 0; },
         "The excavation depth must be greater than zero."},
        {"anchor below excavation", [](WallDesignRequest& r) { r.anchorDepths = {7}; },
         "An anchor level must lie between the top of the wall and the excavation level."},
        {"anchors upside down", [](WallDesignRequest& r) { r.anchorDepths = {3, 1}; },
         "The anchor levels must be given from the top down, each below the one before."},
        {"zero factor", [](WallDesignRequest& r) { r.safety = passiveFactorFormat(0); },
         "Every safety factor must be a number greater than zero."},
        {"friction ratio", [](WallDesignRequest& r) { r.coefficients.wallFrictionRatio = 1.5; },
         "The wall friction ratio must lie between 0 and 1."},
    };
    for (const InvalidCase& c : cases) {
        SCOPED_TRACE(c.name);
        WallDesignRequest request = layeredRequest();
        c.spoil(request);
        const EmbedmentResult result = requiredEmbedment(request);
        EXPECT_EQ(result.status, DesignStatus::InvalidInput);
        EXPECT_EQ(result.message, c.message);
        const SafetyResult safety = safetyOfEmbedment(request, 5);
        EXPECT_EQ(safety.status, DesignStatus::InvalidInput);
        EXPECT_EQ(safety.message, c.message);
    }
    EXPECT_EQ(safetyOfEmbedment(layeredRequest(), -1).message, "The embedment must be a length greater than zero.");
}

}  // namespace
}  // namespace truvex::design
