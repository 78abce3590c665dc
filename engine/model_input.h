// Reading of one case of the project file: the control and increment
// records, restraints, the stiffness, load, spring and tieback rows with
// their distribution over the stations, p-y modifications, the user's earth
// pressure table, soil data, user p-y curves and moment-EI ranges. The
// reading only reads: it writes nothing and computes nothing beyond the
// distribution of the rows and a tieback's spring and load. What the
// report's echo shows beyond the values themselves is kept alongside them
// (case_echo prints it).
#pragma once

#include "free_format.h"
#include "model.h"
#include "run_stop.h"
#include "station_distribution.h"

#include <memory>
#include <optional>
#include <vector>

namespace truvex {

// Record 2. Throws RunStop on a negative count or a code out of its range.
void readControl(FreeFormatReader& in, Control& control);

// A specified deflection or slope row as read.
struct RestraintRow {
    int station = 0;
    int rowCase = 0;      // 0 or 1 deflection, 2 slope, 3 both
    SpecifiedValue value;
};

// A row of the stiffness and load table as its echo shows it: the pattern
// of its distribution (which picks the layout of the line), its stations,
// its Interpolate code and six values. For load, spring and tieback rows
// the EI is that of the first station when the row was read, the axial load
// is as given (the model holds it reversed), and a tieback shows its load
// and spring.
struct StationTableRow {
    int pattern = 1;
    int first = 0;
    int last = 0;
    int interpolate = 1;
    StationValues shown{};
};

// A user p-y curve as read: its record and its points times its
// multipliers (p per unit length of wall). `continued` tells whether it is
// interpolated towards the next curve; `pattern` picks the layout of its
// echo line as for the station table.
struct UserCurveRecord {
    int station = 0;
    int pointCount = 0;
    double pMultiplier = 1;
    double yMultiplier = 1;
    int continued = 0;
    int pattern = 1;
    std::vector<CurvePoint> points;   // as far as read
};

// The parts of a case's records in the order the run takes them, split
// where the report's echo begins a heading. A reading that stops names the
// part it stopped in: the echo shows every earlier part whole and that one
// as far as it was read.
enum class CasePart {
    Increments,           // record 3, echoed once read whole
    RestraintCount,       // the storage check of the restraint rows
    Restraints,           // the restraint table
    StationTables,        // stiffness, load, spring and tieback rows; the p-y modifications
    PressureTable,        // the user's earth pressure table; the soil data
    UserCurveCount,       // the storage check of the user p-y curves
    UserCurves,           // the user p-y curves
    MomentEi,             // the moment-EI ranges
    End,                  // read whole
};

// The input of one case as read.
struct CaseInput {
    std::unique_ptr<CaseModel> model = std::make_unique<CaseModel>();
    std::vector<RestraintRow> restraints;
    std::vector<StationTableRow> stationRows;   // stiffness, loads, springs, tiebacks in file order
    std::vector<UserCurveRecord> userCurves;

    // Where the reading stopped, and why (none when it read the case whole).
    CasePart stoppedIn = CasePart::End;
    std::optional<RunStop> stop;

    // Whether the reading came past `part` before it stopped.
    bool readPast(CasePart part) const { return stoppedIn > part; }

    // Ends the run with the reading's stop when it happened in `part` or
    // earlier.
    void stopIfStoppedBy(CasePart part) const
    {
        if (stop && stoppedIn <= part)
            throw *stop;
    }
};

// The records of a case after record 2 (already read into `control`). An
// input error ends the reading where it stands: what was read up to it is
// kept, with the stop.
CaseInput readCaseInput(FreeFormatReader& in, const Control& control);

}  // namespace truvex
