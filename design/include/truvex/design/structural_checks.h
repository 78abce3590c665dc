// Structural checks of a wall section and its tiebacks: pure functions of
// the action and the section's values, each giving the utilisation
// (action / resistance) and a verdict. Consistent units given by the
// caller; moments, shears and moduli per unit length of wall alike.
#pragma once

#include <string>

namespace truvex::design {

struct CheckResult {
    double action = 0;        // its magnitude
    double resistance = 0;
    double utilisation = 0;   // action / resistance
    bool passes = false;      // utilisation ≤ 1
    std::string verdict;      // "passes", "fails", or why it cannot be checked
};

// EN 1993-5 cross-section classes; class 4 needs the effective section,
// which this check does not work out.
enum class SectionClass { One = 1, Two = 2, Three = 3, Four = 4 };

// Bending resistance, EN 1993-5: M_c,Rd = β_B·W·f_y/γ_M0, with W the plastic
// modulus for classes 1 and 2 and the elastic one for class 3. β_B is 1 for
// Z-piles and for U-piles with crimped or welded interlocks, lower for U-piles
// whose interlocks may slip.
struct BendingSection {
    double plasticModulus = 0;
    double elasticModulus = 0;
    SectionClass sectionClass = SectionClass::Two;
    double betaB = 1.0;
    double yieldStrength = 0;
    double gammaM0 = 1.0;
};
CheckResult bendingCheck(double moment, const BendingSection& section);

// Allowable-stress bending (USS practice): f_b = M/S_el against
// factor·f_y, the factor 0.65 unless the user gives another.
CheckResult allowableStressBendingCheck(double moment, double elasticModulus, double yieldStrength,
                                        double allowableFactor = 0.65);

// Plastic shear resistance, EN 1993-5: V_pl,Rd = A_v·f_y/(√3·γ_M0).
CheckResult shearCheck(double shear, double shearArea, double yieldStrength, double gammaM0 = 1.0);

// Deflection against a limit: an absolute one, or the free height over n.
double deflectionLimitFromHeight(double freeHeight, double n);
CheckResult deflectionCheck(double deflection, double limit);

// Tieback capacity: as given, or from its tendon: strands × area of one
// strand × f_pu × a factor (0.6 of the ultimate strength for a working load,
// by common anchor practice).
double tendonCapacity(int strands, double strandArea, double ultimateStrength, double factor = 0.6);
CheckResult tiebackCheck(double force, double capacity);

}  // namespace truvex::design
