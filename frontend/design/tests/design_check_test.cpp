#include "design/DesignCheck.h"

#include "cli_design_json.h"
#include "truvex/design/design_settings.h"
#include "truvex/design/unit_names.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

namespace truvex {
namespace {

using design::WallDesign;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

std::string fileText(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

test::Table embedmentTable(const TDesignCheck& check)
{
    test::Table rows;
    for (const TEmbedmentRow& row : check.Embedments)
        rows.push_back(EmbedmentCells(row));
    return rows;
}

test::Table checkTable(const TDesignCheck& check)
{
    test::Table rows;
    for (const TCheckRow& row : check.Checks)
        rows.push_back(CheckCells(row));
    return rows;
}

// The desktop's design of a project file equals the command line's, number
// for number as the window shows them: the same settings read, the same
// analysis in memory, the same design.
TEST(DesignCheck, TheBundledExamplesAgreeWithTheCommandLinesJson)
{
    for (const char* name : {"cantilever-sheet-pile-sand-english", "anchored-sheet-pile-sand-over-silt-si",
                             "anchored-soldier-pile-two-tiebacks-si"}) {
        SCOPED_TRACE(name);
        QTemporaryDir folder;
        const std::filesystem::path project =
            test::CopyExample(TRUVEX_EXAMPLES_DIR, name, folder.path().toStdString());
        const nlohmann::json cli = test::CliDesign(TRUVEX_RUN, project);
        ASSERT_TRUE(cli.is_object());

        const design::SectionLibrary library = design::SectionLibrary::builtIn();
        const design::AnalysedDesign designed =
            design::analyseAndDesign(fileText(project), design::readDesignSettings(project), library);
        const TDesignCheck check = DesignCheckOf(designed.wall);

        EXPECT_FALSE(check.Embedments.empty());
        EXPECT_FALSE(cli["checks"].empty());
        EXPECT_EQ(test::EmbedmentMismatches(embedmentTable(check), cli["embedments"]), test::Mismatches{});
        const design::DesignUnitNames u = design::designUnitNames(designed.wall.units, designed.wall.workingUnits);
        EXPECT_EQ(test::CheckMismatches(checkTable(check), cli["checks"],
                                        {{"length", u.workLength}, {"force", u.workForce}, {"moment", u.workMoment}}),
                  test::Mismatches{});
        EXPECT_EQ(check.State == TCheckVerdict::Pass, cli["verdict"] == "passes");
        EXPECT_EQ(check.Warnings.size(), cli["warnings"].size());
        EXPECT_EQ(check.AnalysisMessage, cli["analysisMessage"].get<std::string>());
    }
}

// A wall that passes: one case designed with room to spare, one analysed
// case whose deflection is within its limit.
WallDesign passingWall()
{
    WallDesign d;
    d.units = design::ProjectUnits::SI;
    d.workingUnits = {"m", "kN", "m-kN", "kN-m^2"};
    design::CaseEmbedment e;
    e.design.required.status = design::DesignStatus::Found;
    e.design.required.theoreticalEmbedment = 2.0;
    e.design.required.designEmbedment = 2.4;
    e.design.required.maximumMoment = 55.5;
    e.design.required.zeroShearDepth = 4.25;
    e.design.providedEmbedment = 3.0;
    e.design.provided.status = design::DesignStatus::Found;
    e.design.provided.factorName = "Fp";
    e.design.provided.factor = 2.25;
    d.embedments.push_back(e);
    design::CaseChecks c;
    c.maximumDeflection = 0.01;
    c.deflectionLimit = 0.04;
    c.deflection = {0.01, 0.04, 0.25, true, "passes"};
    d.checks.push_back(c);
    return d;
}

TEST(DesignCheck, TheVerdictLineSaysWhatWasChecked)
{
    struct Case {
        const char* what;
        std::vector<std::string> notChecked;
        bool deflectionPasses;
        const char* verdict;
        TCheckVerdict state;
    };
    const Case cases[] = {
        {"all checked", {}, true, "The wall passes.", TCheckVerdict::Pass},
        {"no section", {"the section (none chosen)"}, true,
         "The wall passes the checks made (not checked: the section (none chosen)).", TCheckVerdict::Pass},
        {"a failed check", {"the section (none chosen)"}, false, "The wall does not pass.", TCheckVerdict::Fail},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WallDesign d = passingWall();
        d.notChecked = c.notChecked;
        d.checks[0].deflection.passes = c.deflectionPasses;
        const TDesignCheck check = DesignCheckOf(d);
        EXPECT_EQ(check.Verdict, c.verdict);
        EXPECT_EQ(check.State, c.state);
        EXPECT_EQ(check.Checks[2].State, c.deflectionPasses ? TCheckVerdict::Pass : TCheckVerdict::Fail);
    }
}

// Numbers that do not exist (a diverged analysis, a resistance of zero)
// never show as "nan" or "inf": the cell says "—" and why.
TEST(DesignCheck, ValuesThatAreNotFiniteShowADashWithTheReason)
{
    WallDesign d = passingWall();
    d.embedments[0].design.required.theoreticalEmbedment = NaN;
    d.embedments[0].design.provided.factor = Inf;
    d.embedments[0].anchorDepths = {1.0};
    d.embedments[0].design.required.anchorForces = {NaN};
    d.checks[0].maximumMoment = NaN;
    d.checks[0].bending = design::CheckResult{Inf, 0, Inf, false, "fails"};
    d.checks[0].deflection = {NaN, 0.04, NaN, false, "fails"};
    const TDesignCheck check = DesignCheckOf(d);
    std::vector<std::string> cells = EmbedmentCells(check.Embedments[0]);
    for (const TCheckRow& row : check.Checks) {
        const std::vector<std::string> more = CheckCells(row);
        cells.insert(cells.end(), more.begin(), more.end());
    }
    for (const std::string& cell : cells)
        for (const char* bad : {"nan", "inf", "NaN", "Inf"})
            EXPECT_EQ(cell.find(bad), std::string::npos) << cell;
    EXPECT_EQ(check.Embedments[0].Theoretical, "— (not a finite number)");
    EXPECT_EQ(check.Embedments[0].AnchorForces, "— (not a finite number)");
    EXPECT_EQ(check.Checks[0].Demand, "— (not a finite number)");
    EXPECT_EQ(check.Checks[0].Utilisation, "—");
    EXPECT_TRUE(std::isnan(check.Checks[2].UtilisationValue) || !std::isfinite(check.Checks[2].UtilisationValue));
    EXPECT_EQ(check.Checks[2].Utilisation, "—");
}

TEST(DesignCheck, TheGraphsHoldTheNetPressureAndTheMomentEnvelopeWithItsResistance)
{
    WallDesign d = passingWall();
    d.embedments[0].netPressure = {{0, 2, 0, 10}, {2, 5, 10, -20}};
    d.envelope = {{0, -1, 2, 0, 0}, {1, -5, 30, 0, 0}, {2, -3, 4, 0, 0}};
    d.momentResistance = 80;

    TGraphPlot pressure;
    FillNetPressureGraph(pressure, d);
    ASSERT_EQ(pressure.Curves.Count(), 1);
    const TLine& net = pressure.Curves.Line(0);
    ASSERT_EQ(net.Points.size(), 4u);
    EXPECT_DOUBLE_EQ(static_cast<double>(net.Points[1].X), 10);   // the pressure along x
    EXPECT_DOUBLE_EQ(static_cast<double>(net.Points[3].Y), 5);    // the depth along y
    EXPECT_EQ(pressure.YCaption, "Depth (m)");

    TGraphPlot moments;
    FillMomentGraph(moments, d);
    ASSERT_EQ(moments.Curves.Count(), 4);   // largest, smallest, +M_Rd, −M_Rd
    EXPECT_DOUBLE_EQ(static_cast<double>(moments.Curves.Line(0).Points[1].X), 30);
    EXPECT_DOUBLE_EQ(static_cast<double>(moments.Curves.Line(1).Points[1].X), -5);
    for (int k : {2, 3})
        for (const TFloatPoint& p : moments.Curves.Line(k).Points)
            EXPECT_DOUBLE_EQ(std::abs(static_cast<double>(p.X)), 80);
    EXPECT_EQ(moments.Curves.Line(2).Name, "+M_Rd");

    // Without a section there is nothing to hold the moments against; a
    // graph filled again holds only the new design's lines.
    d.momentResistance = 0;
    FillMomentGraph(moments, d);
    EXPECT_EQ(moments.Curves.Count(), 2);
}

}  // namespace
}  // namespace truvex

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
