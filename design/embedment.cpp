#include "truvex/design/embedment.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>

namespace truvex::design {

namespace {

// Steps of the downward search for the first toe depth in equilibrium.
constexpr int kSearchSteps = 2000;
// Bisection stops when the bracket is this small relative to the depths,
// or after so many halvings.
constexpr double kRelativeTolerance = 1e-13;
constexpr int kMaxHalvings = 200;

template <typename Predicate>
double bisect(double below, double above, Predicate isAbove)
{
    // `isAbove(below)` is false and `isAbove(above)` true; the boundary lies between.
    for (int i = 0; i < kMaxHalvings && above - below > kRelativeTolerance * std::max(1.0, std::abs(above)); ++i) {
        const double middle = 0.5 * (below + above);
        (isAbove(middle) ? above : below) = middle;
    }
    return 0.5 * (below + above);
}

// A wall model's equilibrium for a trial toe depth: too short, or long
// enough (its limit equilibrium lies at or above the trial).
class Equilibrium {
public:
    virtual ~Equilibrium() = default;
    virtual bool longEnough(double toe) const = 0;
};

// The net-pressure method with the reversal of pressure below the pivot.
class CantileverEquilibrium : public Equilibrium {
public:
    CantileverEquilibrium(const PressureDiagram& diagram, double excavation) : diagram_(diagram), excavation_(excavation) {}

    // The net pressure at the toe with the wall rotating into the retained soil.
    double reversedPressure(double toe) const
    {
        const PressuresAt p = diagram_.pressuresAt(toe);
        return p.retainedPassive - p.excavationActive + p.netWater;
    }
    double force(double reversal, double toe) const
    {
        return diagram_.force(0, reversal)
               + 0.5 * (diagram_.netPressure(reversal) + reversedPressure(toe)) * (toe - reversal);
    }
    // About the toe, positive where the retained side overturns the wall.
    double moment(double reversal, double toe) const
    {
        const double length = toe - reversal;
        return -diagram_.moment(0, reversal, toe)
               + length * length * (2 * diagram_.netPressure(reversal) + reversedPressure(toe)) / 6.0;
    }
    // The reversal depth in horizontal equilibrium for this toe, if any.
    std::optional<double> reversal(double toe) const
    {
        if (diagram_.force(0, toe) >= 0 || force(excavation_, toe) <= 0)
            return std::nullopt;
        return bisect(excavation_, toe, [&](double r) { return force(r, toe) < 0; });
    }
    bool longEnough(double toe) const override
    {
        if (diagram_.force(0, toe) >= 0)
            return false;
        const std::optional<double> r = reversal(toe);
        return !r || moment(*r, toe) <= 0;
    }

private:
    const PressureDiagram& diagram_;
    double excavation_;
};

// Free earth support about the lowest anchor level, the upper levels taking
// the pressure above it by tributary width.
class AnchoredEquilibrium : public Equilibrium {
public:
    AnchoredEquilibrium(const PressureDiagram& diagram, const std::vector<double>& anchors)
        : diagram_(diagram), anchors_(anchors)
    {
        for (std::size_t i = 0; i + 1 < anchors.size(); ++i) {
            const double from = i == 0 ? 0.0 : 0.5 * (anchors[i - 1] + anchors[i]);
            const double to = 0.5 * (anchors[i] + anchors[i + 1]);
            upperForces_.push_back(diagram.force(from, to));
        }
    }
    double lowest() const { return anchors_.back(); }
    // About the lowest level, positive where the pressure below it wins.
    double moment(double toe) const
    {
        double total = diagram_.moment(0, toe, lowest());
        for (std::size_t i = 0; i < upperForces_.size(); ++i)
            total -= upperForces_[i] * (anchors_[i] - lowest());
        return total;
    }
    std::vector<double> forces(double toe) const
    {
        std::vector<double> result = upperForces_;
        double upper = 0;
        for (double f : upperForces_)
            upper += f;
        result.push_back(diagram_.force(0, toe) - upper);
        return result;
    }
    bool longEnough(double toe) const override { return moment(toe) <= 0; }

private:
    const PressureDiagram& diagram_;
    std::vector<double> anchors_;
    std::vector<double> upperForces_;
};

std::unique_ptr<Equilibrium> equilibriumOf(const PressureDiagram& diagram, const WallDesignRequest& request)
{
    if (request.anchorDepths.empty())
        return std::make_unique<CantileverEquilibrium>(diagram, request.profile.excavationDepth);
    return std::make_unique<AnchoredEquilibrium>(diagram, request.anchorDepths);
}

// The first toe depth below the excavation level in limit equilibrium.
std::optional<double> firstToeInEquilibrium(const Equilibrium& model, double excavation, double searchDepth)
{
    const double step = searchDepth / kSearchSteps;
    double shortToe = excavation;
    for (int i = 1; i <= kSearchSteps; ++i) {
        const double toe = excavation + step * i;
        if (model.longEnough(toe))
            return bisect(shortToe, toe, [&](double t) { return model.longEnough(t); });
        shortToe = toe;
    }
    return std::nullopt;
}

bool positiveFactor(double value) { return std::isfinite(value) && value > 0; }

std::string requestProblem(const WallDesignRequest& request)
{
    if (std::string problem = profileProblem(request.profile); !problem.empty())
        return problem;
    const double excavation = request.profile.excavationDepth;
    for (std::size_t i = 0; i < request.anchorDepths.size(); ++i) {
        const double depth = request.anchorDepths[i];
        if (!std::isfinite(depth) || depth < 0 || depth >= excavation)
            return "An anchor level must lie between the top of the wall and the excavation level.";
        if (i > 0 && depth <= request.anchorDepths[i - 1])
            return "The anchor levels must be given from the top down, each below the one before.";
    }
    if (!std::isfinite(request.searchDepth) || request.searchDepth < 0)
        return "The search depth must be zero (ten times the excavation depth) or greater.";
    const SafetyFactors& f = request.safety.factors;
    if (!positiveFactor(f.passive) || !positiveFactor(f.tanPhi) || !positiveFactor(f.cohesion)
        || !positiveFactor(f.undrained) || !std::isfinite(f.surcharge) || f.surcharge < 0)
        return "Every safety factor must be a number greater than zero.";
    if (!std::isfinite(f.embedmentIncrease) || f.embedmentIncrease < 0)
        return "The increase of embedment must be zero or greater.";
    const double friction = request.coefficients.wallFrictionRatio;
    if (!(friction >= 0 && friction <= 1))
        return "The wall friction ratio must lie between 0 and 1.";
    return {};
}

double searchDepthOf(const WallDesignRequest& request)
{
    return request.searchDepth > 0 ? request.searchDepth : 10 * request.profile.excavationDepth;
}

std::string lengthText(double value)
{
    std::ostringstream text;
    text.precision(4);
    text << value;
    return text.str();
}

std::string noEquilibriumMessage(const PressureDiagram& diagram, double excavation, double searchDepth)
{
    const std::string within = "within an embedment of " + lengthText(searchDepth) + " below the excavation level";
    for (const PressureSegment& segment : diagram.segments())
        if (segment.top >= excavation && (segment.net(0) < 0 || segment.net(1) < 0))
            return "No equilibrium " + within + ": the wall needs a longer search depth, or does not stand.";
    return "No equilibrium: " + within + " the soil in front never resists more than the retained side pushes "
           "(in a clay, 4c does not exceed the vertical stress at the excavation level).";
}

// The real roots of a·s² + b·s + c = 0, a = 0 included, without the
// cancellation of the textbook formula.
std::vector<double> quadraticRoots(double a, double b, double c)
{
    if (a == 0)
        return b == 0 ? std::vector<double>{} : std::vector<double>{-c / b};
    const double discriminant = b * b - 4 * a * c;
    if (discriminant < 0)
        return {};
    const double q = -0.5 * (b + std::copysign(std::sqrt(discriminant), b));
    if (q == 0)
        return {0.0};
    return {q / a, c / q};
}

// The largest bending moment of a wall carrying the net pressure pieces
// (top down, from the top of the wall) and the anchor forces, found where
// the shear is zero or changes sign at an anchor.
struct MomentPeak {
    double depth = 0;
    double moment = 0;
};

MomentPeak largestMoment(const std::vector<PressureDiagram::Piece>& pieces, const std::vector<double>& anchorDepths,
                         const std::vector<double>& anchorForces)
{
    MomentPeak peak;
    double shear = 0;
    double moment = 0;
    std::size_t nextAnchor = 0;
    auto consider = [&](double depth, double value) {
        if (std::abs(value) > std::abs(peak.moment))
            peak = {depth, value};
    };
    for (const PressureDiagram::Piece& piece : pieces) {
        while (nextAnchor < anchorDepths.size() && anchorDepths[nextAnchor] <= piece.top + 1e-9 * std::max(1.0, piece.top))
            shear -= anchorForces[nextAnchor++];
        const double length = piece.bottom - piece.top;
        const double slope = (piece.atBottom - piece.atTop) / length;
        // Shear V(s) = V0 + p0·s + k·s²/2 and moment M(s) = M0 + V0·s + p0·s²/2 + k·s³/6 within the piece.
        auto momentAt = [&](double s) { return moment + shear * s + piece.atTop * s * s / 2 + slope * s * s * s / 6; };
        const std::vector<double> roots = quadraticRoots(slope / 2, piece.atTop, shear);
        for (double s : roots)
            if (s > 0 && s < length)
                consider(piece.top + s, momentAt(s));
        moment = momentAt(length);
        shear += 0.5 * (piece.atTop + piece.atBottom) * length;
        consider(piece.bottom, moment);
    }
    peak.moment = std::abs(peak.moment);
    return peak;
}

}  // namespace

EmbedmentResult requiredEmbedment(const WallDesignRequest& request)
{
    EmbedmentResult result;
    result.safetyFormat = request.safety.name();
    result.cantilever = request.anchorDepths.empty();
    if (std::string problem = requestProblem(request); !problem.empty()) {
        result.message = problem;
        return result;
    }
    const double excavation = request.profile.excavationDepth;
    const double searchDepth = searchDepthOf(request);
    const PressureDiagram diagram(request.profile, request.coefficients, request.safety.factors,
                                  excavation + searchDepth, request.anchorDepths);
    const std::unique_ptr<Equilibrium> model = equilibriumOf(diagram, request);
    const std::optional<double> toe = firstToeInEquilibrium(*model, excavation, searchDepth);
    if (!toe) {
        result.status = DesignStatus::NoEquilibrium;
        result.message = noEquilibriumMessage(diagram, excavation, searchDepth);
        return result;
    }

    result.status = DesignStatus::Found;
    result.theoreticalEmbedment = *toe - excavation;
    result.designEmbedment = result.theoreticalEmbedment * (1 + request.safety.factors.embedmentIncrease);
    MomentPeak peak;
    if (const auto* cantilever = dynamic_cast<const CantileverEquilibrium*>(model.get())) {
        result.reversalDepth = cantilever->reversal(*toe).value_or(excavation);
        result.forceResidual = cantilever->force(result.reversalDepth, *toe);
        result.momentResidual = cantilever->moment(result.reversalDepth, *toe);
        std::vector<PressureDiagram::Piece> pieces = diagram.pieces(0, result.reversalDepth);
        if (*toe > result.reversalDepth)
            pieces.push_back({result.reversalDepth, *toe, diagram.netPressure(result.reversalDepth),
                              cantilever->reversedPressure(*toe)});
        peak = largestMoment(pieces, {}, {});
    } else {
        const auto& anchored = dynamic_cast<const AnchoredEquilibrium&>(*model);
        result.anchorForces = anchored.forces(*toe);
        result.momentResidual = anchored.moment(*toe);
        peak = largestMoment(diagram.pieces(0, *toe), request.anchorDepths, result.anchorForces);
        if (request.anchorDepths.size() > 1)
            result.notes.push_back("The upper anchor levels take the net pressure above the lowest level by tributary "
                                   "width; the lowest level and the embedment follow from free earth support about it.");
        if (result.anchorForces.back() <= 0)
            result.notes.push_back("The lowest anchor level comes out in compression: the wall stands on the soil "
                                   "alone, and the anchor adds nothing.");
    }
    result.zeroShearDepth = peak.depth;
    result.maximumMoment = peak.moment;
    return result;
}

SafetyResult safetyOfEmbedment(const WallDesignRequest& request, double embedment)
{
    SafetyResult result;
    result.safetyFormat = request.safety.name();
    result.factorName = request.safety.governingFactorName();
    if (std::string problem = requestProblem(request); !problem.empty()) {
        result.message = problem;
        return result;
    }
    if (!std::isfinite(embedment) || embedment <= 0) {
        result.message = "The embedment must be a length greater than zero.";
        return result;
    }

    if (request.safety.kind == SafetyFormat::Kind::EmbedmentIncrease) {
        const EmbedmentResult needed = requiredEmbedment(request);
        result.status = needed.status;
        result.message = needed.message;
        if (needed.status == DesignStatus::Found)
            result.factor = embedment / needed.theoreticalEmbedment;
        return result;
    }

    const double toe = request.profile.excavationDepth + embedment;
    auto longEnoughWith = [&](double factor) {
        const PressureDiagram diagram(request.profile, request.coefficients, request.safety.withGoverningFactor(factor),
                                      toe, request.anchorDepths);
        return equilibriumOf(diagram, request)->longEnough(toe);
    };
    if (!longEnoughWith(kLowestFactor)) {
        result.status = DesignStatus::NoEquilibrium;
        result.message = "The wall is not in equilibrium at this embedment even with the " + result.factorName + " at "
                         + lengthText(kLowestFactor) + ".";
        return result;
    }
    result.status = DesignStatus::Found;
    if (longEnoughWith(kHighestFactor)) {
        result.factor = kHighestFactor;
        result.message = "The wall is in equilibrium even with the " + result.factorName + " at "
                         + lengthText(kHighestFactor) + ": the factor is at least that.";
        return result;
    }
    // Bisection on the logarithm of the factor: the wall is long enough below it.
    const double logFactor = bisect(std::log(kLowestFactor), std::log(kHighestFactor),
                                    [&](double x) { return !longEnoughWith(std::exp(x)); });
    result.factor = std::exp(logFactor);
    return result;
}

}  // namespace truvex::design
