// A stop in the middle of each table of a case: the reading keeps what it
// read before the stop, and the report echoes exactly that, then the stop's
// message.
#include "model_input.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <sstream>

namespace truvex {
namespace {

// An SI wall with every echoed table: three restraints, two stiffness rows,
// a load, a spring, a tieback, a user pressure table of three points and two
// user p-y curves.
const std::string kWall = "Echo wall\r\n"
                          "2 3 2 0 1 1 2 1 0 1\r\n"
                          "20 0.5 1 1E-5 2 1\r\n"
                          "1 0 0.01 0\r\n"
                          "2 10 0 0.002\r\n"
                          "3 20 0 0\r\n"
                          "0 10 1 50000\r\n"
                          "10 20 1 40000\r\n"
                          "1\r\n"
                          "1 0 0 15 0 0\r\n"
                          "1\r\n"
                          "10 20 1 8000 0\r\n"
                          "2.1 0.0007 200000000 5 0 2.5 300\r\n"
                          "3\r\n"
                          "0 0\r\n"
                          "1 5\r\n"
                          "2 10\r\n"
                          "10 2 1 1\r\n"
                          "0 0\r\n"
                          "0.01 20\r\n"
                          "20 3 1 1\r\n"
                          "0 0\r\n"
                          "0.01 30\r\n"
                          "0.02 40\r\n"
                          "0\r\n";

struct StopCase {
    const char* name;
    std::string from, to;        // the damage: the first `from` of the wall replaced by `to`
    CasePart part;               // where the reading stops
    std::size_t restraints, stationRows, pressurePoints, userCurves, lastCurvePoints;
    std::string lastEchoLines;   // the report's lines just before the stop's message
    std::string message;
};

void PrintTo(const StopCase& c, std::ostream* out) { *out << c.name; }

std::string damaged(const StopCase& c)
{
    std::string text = kWall;
    return text.replace(text.find(c.from), c.from.size(), c.to);
}

const std::string kStiffnessRows = "        0  10  0  0.500E+05 0.000E+00 0.000E+00 0.000E+00 0.000E+00 0.000E+00\n"
                                   "       10  20  0  0.400E+05 0.000E+00 0.000E+00 0.000E+00 0.000E+00 0.000E+00\n";

std::vector<StopCase> stopCases()
{
    return {
        {"ThirdRestraint", "3 20 0 0", "3 20 x 0", CasePart::Restraints, 2, 0, 0, 0, 0,
         "            0        1         0.100E-01         NONE\n"
         "           10        2           NONE         0.200E-02\n",
         "     INPUT ERROR -- 'x' ON LINE 6 OF THE PROJECT FILE IS NOT A NUMBER"},
        {"LoadAfterTwoStiffnessRows", "1 0 0 15 0 0", "1 0 0 x 0 0", CasePart::StationTables, 3, 2, 0, 0, 0,
         kStiffnessRows, "     INPUT ERROR -- 'x' ON LINE 10 OF THE PROJECT FILE IS NOT A NUMBER"},
        {"TiebackAfterTheSpring", "0 2.5 300", "0 0 300", CasePart::StationTables, 3, 4, 0, 0, 0,
         "        0   0  0  0.250E+05 0.150E+02 0.000E+00 0.000E+00 0.000E+00 0.000E+00\n"
         "       10  20  0  0.450E+05 0.000E+00 0.800E+04 0.000E+00 0.000E+00 0.000E+00\n",
         "     ERROR -- TIEBACK 1: SPACING, UNBONDED LENGTH AND WIDTH FOR EARTH PRESSURE MUST BE GREATER THAN ZERO"},
        {"ThirdPressurePoint", "2 10\r\n", "2 x\r\n", CasePart::PressureTable, 3, 5, 2, 0, 0,
         "       0.000E+00           0.000E+00\n"
         "       0.100E+01           0.500E+01\n",
         "     INPUT ERROR -- 'x' ON LINE 17 OF THE PROJECT FILE IS NOT A NUMBER"},
        {"ThirdPointOfTheSecondCurve", "0.02 40", "0.02 x", CasePart::UserCurves, 3, 5, 3, 2, 2,
         "                  0.000E+00           0.000E+00\n"
         "                  0.100E-01           0.300E+02\n",
         "     INPUT ERROR -- 'x' ON LINE 24 OF THE PROJECT FILE IS NOT A NUMBER"},
        {"TooManyCurves", "0 1 1 2 1 0 1", "0 1 1 401 1 0 1", CasePart::UserCurveCount, 3, 5, 3, 0, 0,
         "       0.100E+01           0.500E+01\n"
         "       0.200E+01           0.100E+02\n",
         "     TOO MUCH DATA FOR AVAILABLE STORAGE"},
    };
}

class StopInATable : public testing::TestWithParam<StopCase> {};

TEST_P(StopInATable, ReadingKeepsWhatItReadBeforeTheStop)
{
    const StopCase& c = GetParam();
    std::istringstream text(damaged(c));
    FreeFormatReader in(text, "THE PROJECT FILE");
    in.readLine();
    Control control;
    readControl(in, control);
    const CaseInput input = readCaseInput(in, control);
    ASSERT_TRUE(input.stop);
    EXPECT_EQ(input.stop->what(), c.message);
    EXPECT_EQ(input.stoppedIn, c.part);
    EXPECT_EQ(input.restraints.size(), c.restraints);
    EXPECT_EQ(input.model->specified.size(), c.restraints);
    EXPECT_EQ(input.stationRows.size(), c.stationRows);
    EXPECT_EQ(input.model->pressure.size(), c.pressurePoints);
    ASSERT_EQ(input.userCurves.size(), c.userCurves);
    if (c.userCurves > 0) {
        EXPECT_EQ(input.userCurves.back().points.size(), c.lastCurvePoints);
        EXPECT_EQ(input.model->curves.size(), c.userCurves - 1);   // the curve being read is not in the table
    }
}

TEST_P(StopInATable, ReportEchoesWhatWasReadThenTheStop)
{
    const StopCase& c = GetParam();
    test::TempDir folder;
    const test::RunOutput whole = test::runProjectText(folder.path(), kWall);
    ASSERT_EQ(whole.summary.status, RunSummary::Status::Completed);
    const test::RunOutput out = test::runProjectText(folder.path(), damaged(c));
    EXPECT_EQ(out.summary.status, RunSummary::Status::InputError);
    const std::size_t message = out.report.find(c.message + "\n");
    ASSERT_NE(message, std::string::npos) << out.report;
    // From the increments on, the echo is the whole wall's as far as it goes
    // (the control record may differ, as the damage may be there).
    const std::string increments = "      NUMBER OF INCREMENTS";
    const std::string echo = out.report.substr(0, message);
    ASSERT_NE(echo.find(increments), std::string::npos) << echo;
    EXPECT_TRUE(whole.report.substr(whole.report.find(increments)).starts_with(echo.substr(echo.find(increments))))
        << echo;
    EXPECT_TRUE(echo.ends_with(c.lastEchoLines)) << echo;
}

INSTANTIATE_TEST_SUITE_P(Tables, StopInATable, testing::ValuesIn(stopCases()),
                         [](const testing::TestParamInfo<StopCase>& info) { return info.param.name; });

}  // namespace
}  // namespace truvex
