// The classical closed forms for a homogeneous cohesionless soil and for a
// clay below the excavation level (USS Steel Sheet Piling Design Manual,
// 1984; Das, Principles of Foundation Engineering), worked independently of
// the library's layered solver, to test it against.
#pragma once

#include <cmath>
#include <functional>
#include <numbers>

namespace truvex::design::closed_forms {

// The one positive root of f on (0, upper), f(0) < 0 < f(upper).
inline double positiveRoot(const std::function<double(double)>& f, double upper)
{
    double low = 0, high = upper;
    for (int i = 0; i < 200; ++i) {
        const double middle = 0.5 * (low + high);
        (f(middle) > 0 ? high : low) = middle;
    }
    return 0.5 * (low + high);
}

inline double tanSquared(double degrees) { return std::pow(std::tan(degrees * std::numbers::pi / 180.0), 2); }

// Water table at L1 below the top on both sides; L2 = H − L1 below it.
// Surcharge q on the retained surface; the passive coefficient divided by F.
struct Sand {
    double gamma = 0;      // above the water table
    double gammaSub = 0;   // below it
    double phi = 0;
    double L1 = 0, L2 = 0;
    double q = 0;
    double passiveFactor = 1;

    double ka() const { return tanSquared(45 - phi / 2); }
    double kp() const { return tanSquared(45 + phi / 2) / passiveFactor; }
    double netSlope() const { return gammaSub * (kp() - ka()); }
    double sigma1() const { return (q + gamma * L1) * ka(); }
    double sigma2() const { return (q + gamma * L1 + gammaSub * L2) * ka(); }
    double L3() const { return sigma2() / netSlope(); }
    // Resultant of the net pressure above the zero point, and its height above it.
    double P() const
    {
        const double top = q * ka();
        return 0.5 * (top + sigma1()) * L1 + 0.5 * (sigma1() + sigma2()) * L2 + 0.5 * sigma2() * L3();
    }
    double zBar() const
    {
        const double top = q * ka();
        const double l3 = L3();
        const double h1 = l3 + L2;   // bottom of the dry part above the zero point
        // Each trapezoid as a rectangle and a triangle.
        const double moment = top * L1 * (h1 + L1 / 2) + 0.5 * (sigma1() - top) * L1 * (h1 + L1 / 3)
                              + sigma1() * L2 * (l3 + L2 / 2) + 0.5 * (sigma2() - sigma1()) * L2 * (l3 + L2 / 3)
                              + 0.5 * sigma2() * l3 * (2 * l3 / 3);
        return moment / P();
    }
    double sigma5() const { return (q + gamma * L1 + gammaSub * L2) * kp() + gammaSub * L3() * (kp() - ka()); }
};

struct CantileverSolution {
    double embedment = 0;
    double maximumMoment = 0;
    double zeroShearBelowExcavation = 0;
};

inline CantileverSolution cantilever(const Sand& s)
{
    const double k = s.netSlope();
    const double P = s.P(), z = s.zBar(), s5 = s.sigma5();
    const double A1 = s5 / k, A2 = 8 * P / k, A3 = 6 * P * (2 * z * k + s5) / (k * k),
                 A4 = P * (6 * z * s5 + 4 * P) / (k * k);
    const double L4 = positiveRoot(
        [&](double x) { return x * x * x * x + A1 * x * x * x - A2 * x * x - A3 * x - A4; }, 100 * (s.L1 + s.L2));
    const double zPrime = std::sqrt(2 * P / k);
    return {s.L3() + L4, P * (z + zPrime) - 0.5 * k * zPrime * zPrime * zPrime / 3, s.L3() + zPrime};
}

struct AnchoredSolution {
    double embedment = 0;
    double anchorForce = 0;
    double maximumMoment = 0;
};

// One anchor at l1 below the top, above the water table.
inline AnchoredSolution anchored(const Sand& s, double l1)
{
    const double k = s.netSlope();
    const double P = s.P(), z = s.zBar(), l3 = s.L3(), l2 = s.L1 - l1;
    const double L4 = positiveRoot(
        [&](double x) {
            return x * x * x + 1.5 * x * x * (l2 + s.L2 + l3) - 3 * P * ((s.L1 + s.L2 + l3) - (z + l1)) / k;
        },
        100 * (s.L1 + s.L2));
    const double F = P - 0.5 * k * L4 * L4;
    // Zero shear between the anchor and the excavation level.
    const double top = s.q * s.ka();
    const double dryForce = 0.5 * (top + s.sigma1()) * s.L1;
    if (F <= dryForce) {   // above the water table
        const double slope = s.gamma * s.ka();
        const double depth = (-top + std::sqrt(top * top + 2 * slope * F)) / slope;
        const double moment = top * depth * depth / 2 + slope * depth * depth * depth / 6 - F * (depth - l1);
        return {l3 + L4, F, std::abs(moment)};
    }
    const double slope = s.gammaSub * s.ka();
    // dryForce + σ1·y + slope·y²/2 = F, y below the water table.
    const double y = (-s.sigma1() + std::sqrt(s.sigma1() * s.sigma1() + 2 * slope * (F - dryForce))) / slope;
    const double depth = s.L1 + y;
    const double dryMoment = top * s.L1 * (depth - s.L1 / 2) + 0.5 * (s.sigma1() - top) * s.L1 * (depth - 2 * s.L1 / 3);
    const double moment = dryMoment + s.sigma1() * y * y / 2 + slope * y * y * y / 6 - F * (depth - l1);
    return {l3 + L4, F, std::abs(moment)};
}

// Sand above the excavation level as above (passive factor unused), an
// undrained clay of strength c below it.
struct ClayBelow {
    Sand sand;
    double c = 0;
    double overburden() const { return sand.gamma * sand.L1 + sand.gammaSub * sand.L2 + sand.q; }
    double sigma6() const { return 4 * c - overburden(); }
    double P1() const
    {
        const double top = sand.q * sand.ka();
        return 0.5 * (top + sand.sigma1()) * sand.L1 + 0.5 * (sand.sigma1() + sand.sigma2()) * sand.L2;
    }
    double zBar1() const
    {
        const double top = sand.q * sand.ka();
        const double L1 = sand.L1, L2 = sand.L2, s1 = sand.sigma1(), s2 = sand.sigma2();
        const double moment = top * L1 * (L2 + L1 / 2) + 0.5 * (s1 - top) * L1 * (L2 + L1 / 3) + s1 * L2 * L2 / 2
                              + 0.5 * (s2 - s1) * L2 * L2 / 3;
        return moment / P1();
    }
    double cantileverEmbedment() const
    {
        const double s6 = sigma6(), p = P1();
        const double constant = p * (p + 12 * c * zBar1()) / (overburden() + 2 * c);
        return (2 * p + std::sqrt(4 * p * p + 4 * s6 * constant)) / (2 * s6);
    }
    double anchoredEmbedment(double l1) const
    {
        const double s6 = sigma6(), arm = sand.L1 + sand.L2 - l1;
        const double b = 2 * s6 * arm, constant = -2 * P1() * (arm - zBar1());
        return (-b + std::sqrt(b * b - 4 * s6 * constant)) / (2 * s6);
    }
    double anchorForce(double l1) const { return P1() - sigma6() * anchoredEmbedment(l1); }
};

}  // namespace truvex::design::closed_forms
