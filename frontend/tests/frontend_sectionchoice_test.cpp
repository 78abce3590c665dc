// Choosing a library section for the wall: the stiffness it gives the
// project against closed forms, the stiffness table's rows, the design
// settings it sets, what it refuses, and what the picker lists and shows.
#include "commands/SectionChoice.h"
#include "commands/Settings.h"
#include "entry/ProjectTables.h"
#include "entry/Units.h"
#include "session/ProjectSession.h"

#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>

using namespace truvex;

namespace {

// One stiffness row as the row rule sees it: start node, end node and interpolation code. The EI
// column is checked separately.
struct Row {
    int from, to, interpolation;
};

// A wall of 40 increments in the given units and width Wa (working length).
void MakeWall(ProjectSession& session, int units, double activeWidth)
{
    session.Project().SetUnits(units);
    session.Project().ActiveWidth = activeWidth;
    session.Project().IncrementCount = 40;
    // Cleared last, after the setup edits, so later IsModified checks see only what the section
    // choice changed.
    session.Project().Modified = false;
}

// Resizes the table to the given rows and writes each one, putting 1234 in every EI cell as a
// marker. A refused choice must leave that marker in place, and an accepted one must replace it.
void SetRows(TGridTable& stiffness, const std::vector<Row>& rows)
{
    stiffness.SetRowCount(static_cast<int>(rows.size()));
    for (int row = 0; row < stiffness.RowCount(); ++row) {
        const Row& r = rows[static_cast<std::size_t>(row)];
        stiffness.Column(StiffnessColumn::FromNode).SetInt(row, r.from);
        stiffness.Column(StiffnessColumn::ToNode).SetInt(row, r.to);
        stiffness.Column(StiffnessColumn::Interpolation).SetInt(row, r.interpolation);
        stiffness.Column(StiffnessColumn::EI).SetFloat(row, 1234);
    }
}

std::vector<Row> RowsOf(const TGridTable& stiffness)
{
    std::vector<Row> rows;
    for (int row = 0; row < stiffness.RowCount(); ++row)
        rows.push_back({stiffness.Column(StiffnessColumn::FromNode).GetInt(row),
                        stiffness.Column(StiffnessColumn::ToNode).GetInt(row),
                        stiffness.Column(StiffnessColumn::Interpolation).GetInt(row)});
    return rows;
}

bool SameRows(const std::vector<Row>& a, const std::vector<Row>& b)
{
    // The four-iterator std::equal also compares lengths, so a table with an extra or missing row
    // never counts as the same.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const Row& x, const Row& y) {
        return x.from == y.from && x.to == y.to && x.interpolation == y.interpolation;
    });
}

// Every test uses the built-in library, so the section and grade names below must exist in it.
const design::SectionLibrary& Library() { return design::SectionLibrary::builtIn(); }

}  // namespace

// Needed so that std::vector<Row> can be a QTest data column and can pass through QFETCH.
Q_DECLARE_METATYPE(std::vector<Row>)

class SectionChoiceTest : public QObject {
    Q_OBJECT

private slots:
    void rigidityMatchesClosedForms_data();
    void rigidityMatchesClosedForms();
    void stiffnessRowsFollowTheRule_data();
    void stiffnessRowsFollowTheRule();
    void choiceIsRememberedInTheDesignSettings();
    void refusedChoiceChangesNothing_data();
    void refusedChoiceChangesNothing();
    void pickerStartsFromTheSettingsOrTheDefaults();
    void rangesFilterByName();
    void propertiesInTheProjectsUnits();
    void libraryFilesSurviveTheSettingsStore();
};

// EI per wall unit Wa: E·I·Wa per length of wall for sheet piles (I per
// foot: I/12 per inch), E·I·Wa/s for one pile every s. I from the
// catalogue values of the library's data file, E from each grade's
// standard: 29,000 ksi (AISC 360), 210 GPa (EN 1993-1-1). The values below
// were worked out by hand from those; relative tolerance 1e-6, far inside
// the four significant digits the results are written with.
void SectionChoiceTest::rigidityMatchesClosedForms_data()
{
    QTest::addColumn<int>("units");
    QTest::addColumn<double>("activeWidth");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("grade");
    QTest::addColumn<double>("spacing");
    QTest::addColumn<double>("expected");
    // 29e6 psi × 184.2 in⁴/ft / 12 × 24 in
    QTest::newRow("PZ 27, A572, English") << UnitsEnglish << 24.0 << "PZ 27" << "A572 Gr 50" << 0.0 << 1.06836e10;
    // 210 GPa = 30,457,924 psi; × 184.2 / 12 × 24
    QTest::newRow("PZ 27, S355GP, English") << UnitsEnglish << 24.0 << "PZ 27" << "S355GP" << 0.0 << 1.12206995e10;
    // 29e6 psi × 729 in⁴ × 96 in / 48 in
    QTest::newRow("HP 14x73, English") << UnitsEnglish << 96.0 << "HP 14x73" << "A572 Gr 50" << 48.0 << 4.2282e10;
    // 2.1e8 kN/m² × 729 × 0.0254⁴ m⁴ × 1 m / 2.4 m
    QTest::newRow("HP 14x73 at 2.4 m, SI") << UnitsSI << 1.0 << "HP 14x73" << "S355GP" << 2.4 << 26550.36206;
    // 199.948e6 kN/m² × 3.03432e-4 m⁴, one pile per Wa
    QTest::newRow("HP 14x73, A572, SI") << UnitsSI << 2.4 << "HP 14x73" << "A572 Gr 50" << 2.4 << 60670.75167;
    // 2.1e8 kN/m² × 37,800 cm⁴/m × 1e-8 m⁴/cm⁴ × 1 m
    QTest::newRow("AZ 18-700, SI") << UnitsSI << 1.0 << "AZ 18-700" << "S355GP" << 0.0 << 79380.0;
}

// An empty string from ApplySectionChoice means the choice was accepted. It must leave exactly one
// stiffness row whose EI lies within a relative 1e-6 of the closed form. ChoiceFlexuralRigidity,
// given the same units and width, must return the value that was written.
void SectionChoiceTest::rigidityMatchesClosedForms()
{
    QFETCH(int, units);
    QFETCH(double, activeWidth);
    QFETCH(QString, section);
    QFETCH(QString, grade);
    QFETCH(double, spacing);
    QFETCH(double, expected);
    ProjectSession session;
    MakeWall(session, units, activeWidth);
    const TSectionChoice choice{section.toStdString(), grade.toStdString(), spacing};
    QCOMPARE(ApplySectionChoice(session, Library(), choice), std::string());
    const TGridTable& stiffness = session.Tables().Stiffness();
    QCOMPARE(stiffness.RowCount(), 1);
    // The stored value is widened to double before it is compared with the double expectation.
    const double written = static_cast<double>(stiffness.Column(StiffnessColumn::EI).GetFloat(0));
    // written / expected − 1 is the relative error; for example, 79380.05 against 79380 gives
    // about 6.3e-7, just inside the limit. On failure the written value is printed to ten digits.
    QVERIFY2(std::abs(written / expected - 1) < 1e-6, qPrintable(QString::number(written, 'g', 10)));
    QCOMPARE(ChoiceFlexuralRigidity(Library(), choice, units, activeWidth), written);
}

// On this 40-increment wall, the rows kept are those that run from node 0 to node 40 with no gap
// and in which each row ends after it starts. Every other set here is replaced by one row from 0
// to 40 with interpolation 1.
void SectionChoiceTest::stiffnessRowsFollowTheRule_data()
{
    QTest::addColumn<std::vector<Row>>("before");
    QTest::addColumn<std::vector<Row>>("after");
    const std::vector<Row> wholeWall{{0, 40, 1}};
    const std::vector<Row> twoParts{{0, 20, 2}, {20, 40, 1}};
    QTest::newRow("rows covering the wall are kept") << twoParts << twoParts;
    QTest::newRow("one row over the wall is kept") << wholeWall << wholeWall;
    QTest::newRow("a new project's row 0 to 1") << std::vector<Row>{{0, 1, 1}} << wholeWall;
    QTest::newRow("a row past the last node") << std::vector<Row>{{0, 50, 1}} << wholeWall;
    QTest::newRow("rows not reaching node 0") << std::vector<Row>{{5, 40, 1}} << wholeWall;
    QTest::newRow("rows not reaching the last node") << std::vector<Row>{{0, 20, 1}, {20, 30, 1}} << wholeWall;
    QTest::newRow("a row ending before it starts") << std::vector<Row>{{0, 40, 1}, {30, 20, 1}} << wholeWall;
}

void SectionChoiceTest::stiffnessRowsFollowTheRule()
{
    QFETCH(std::vector<Row>, before);
    QFETCH(std::vector<Row>, after);
    ProjectSession session;
    MakeWall(session, UnitsSI, 1.0);
    TGridTable& stiffness = session.Tables().Stiffness();
    SetRows(stiffness, before);
    QCOMPARE(ApplySectionChoice(session, Library(), {"AZ 18-700", "S355GP", 0}), std::string());
    QVERIFY(SameRows(RowsOf(stiffness), after));
    // Whether kept or replaced, every row ends with the AZ 18-700 value of 79380 in place of the
    // 1234 marker.
    for (int row = 0; row < stiffness.RowCount(); ++row)
        QCOMPARE(static_cast<double>(stiffness.Column(StiffnessColumn::EI).GetFloat(row)), 79380.0);
}

void SectionChoiceTest::choiceIsRememberedInTheDesignSettings()
{
    ProjectSession session;
    MakeWall(session, UnitsSI, 1.0);
    // A new session has no design file and every setting counts as assumed.
    QVERIFY(!session.HasDesignFile());
    QVERIFY(!session.DesignSettings().assumed.empty());

    // Applying the choice stores section, grade and spacing, takes exactly those three off the
    // assumed list, marks the project modified and gives the session a design file.
    QCOMPARE(ApplySectionChoice(session, Library(), {"HP 14x73", "S390GP", 2.4}), std::string());
    const design::DesignSettings& piles = session.DesignSettings();
    QCOMPARE(piles.section, std::string("HP 14x73"));
    QCOMPARE(piles.grade, std::string("S390GP"));
    QCOMPARE(piles.pileSpacing, 2.4);
    for (const char* chosen : {"section", "grade", "pile_spacing"})
        QVERIFY2(std::find(piles.assumed.begin(), piles.assumed.end(), chosen) == piles.assumed.end(), chosen);
    // The other settings stay as they were, still defaults.
    QVERIFY(std::find(piles.assumed.begin(), piles.assumed.end(), "passive_method") != piles.assumed.end());
    QVERIFY(session.Project().IsModified());
    QVERIFY(session.HasDesignFile());
    // SectionSummary joins section and grade with ", ".
    QCOMPARE(SectionSummary(session), std::string("HP 14x73, S390GP"));
    // With the default stages the note is empty. Once the project has several stages, the note
    // names the current one, here stage 2 of 3.
    QCOMPARE(StagedStiffnessNote(session), std::string());
    session.Project().StageCount = 3;
    session.Project().CurrentStage = 2;
    QVERIFY(StagedStiffnessNote(session).starts_with(
        "The section's stiffness was written into the Wall Stiffness table of construction stage 2."));

    // A sheet pile has no spacing of its own.
    QCOMPARE(ApplySectionChoice(session, Library(), {"AZ 26", "S355GP", 2.4}), std::string());
    QCOMPARE(session.DesignSettings().pileSpacing, 0.0);
}

void SectionChoiceTest::refusedChoiceChangesNothing_data()
{
    QTest::addColumn<int>("units");
    QTest::addColumn<double>("activeWidth");
    QTest::addColumn<QString>("section");
    QTest::addColumn<double>("spacing");
    QTest::addColumn<QString>("reason");
    // Each row breaks one condition: units other than English or SI, a width Wa of 0, a single
    // pile with spacing 0, or a name the library lacks. The reason column holds a fragment the
    // message must contain.
    QTest::newRow("other units") << UnitsOther << 1.0 << "AZ 18-700" << 0.0 << "own units";
    QTest::newRow("no width Wa") << UnitsSI << 0.0 << "AZ 18-700" << 0.0 << "width";
    QTest::newRow("no pile spacing") << UnitsSI << 1.0 << "HP 14x73" << 0.0 << "pile spacing";
    QTest::newRow("unknown section") << UnitsSI << 1.0 << "AZ 99" << 0.0 << "AZ 99";
}

void SectionChoiceTest::refusedChoiceChangesNothing()
{
    QFETCH(int, units);
    QFETCH(double, activeWidth);
    QFETCH(QString, section);
    QFETCH(double, spacing);
    QFETCH(QString, reason);
    ProjectSession session;
    MakeWall(session, units, activeWidth);
    TGridTable& stiffness = session.Tables().Stiffness();
    SetRows(stiffness, {{0, 1, 1}});
    // Clears the flag that the setup edits set, so any later change comes from the choice alone.
    stiffness.SetModified(false);

    const std::string message =
        ApplySectionChoice(session, Library(), {section.toStdString(), "S355GP", spacing});
    // A refused choice returns a message with a fixed prefix. It must leave the rows, the 1234
    // marker, the stored section, the design-file state and the project's Modified flag as they
    // were.
    QVERIFY(message.starts_with("The section cannot be used for this wall: "));
    QVERIFY2(message.find(reason.toStdString()) != std::string::npos, message.c_str());
    QVERIFY(SameRows(RowsOf(stiffness), {{0, 1, 1}}));
    QCOMPARE(static_cast<double>(stiffness.Column(StiffnessColumn::EI).GetFloat(0)), 1234.0);
    QVERIFY(session.DesignSettings().section.empty());
    QVERIFY(!session.HasDesignFile());
    QVERIFY(!session.Project().IsModified());
}

void SectionChoiceTest::pickerStartsFromTheSettingsOrTheDefaults()
{
    ProjectSession session;
    MakeWall(session, UnitsEnglish, 96.0);
    // Without stored settings the picker starts with no section, the units' default grade and the
    // width Wa, here 96, as spacing.
    TSectionChoice start = InitialSectionChoice(session, Library());
    QCOMPARE(start.Section, std::string());
    QCOMPARE(start.Grade, std::string("A572 Gr 50"));
    QCOMPARE(start.PileSpacing, 96.0);
    QCOMPARE(SectionSummary(session), std::string("No library section chosen"));

    session.Project().SetUnits(UnitsSI);
    QCOMPARE(InitialSectionChoice(session, Library()).Grade, std::string("S355GP"));

    design::DesignSettings settings = session.DesignSettings();
    settings.section = "W 14x68";
    // A stored grade comes back in the library's spelling, "A690", and a stored section is
    // preselected only while the library still has it.
    settings.grade = "a690";  // as a hand-written design file may spell it
    settings.pileSpacing = 3;
    session.SetDesignSettings(settings);
    start = InitialSectionChoice(session, Library());
    QCOMPARE(start.Section, std::string("W 14x68"));
    QCOMPARE(start.Grade, std::string("A690"));
    QCOMPARE(start.PileSpacing, 3.0);

    // A section the library no longer has is not preselected.
    settings.section = "W 99x1";
    session.SetDesignSettings(settings);
    QCOMPARE(InitialSectionChoice(session, Library()).Section, std::string());
}

void SectionChoiceTest::rangesFilterByName()
{
    const auto names = [](const std::vector<TSectionRange>& ranges) {
        QStringList shown;
        for (const TSectionRange& range : ranges)
            for (const design::Section* section : range.Sections)
                shown << QString::fromStdString(range.Range + ": " + section->name);
        return shown;
    };
    // An empty filter lists every section, grouped in the range order AZ, PU, PZ, HP, W, and the
    // group sizes add up to the library's size.
    const std::vector<TSectionRange> all = SectionRanges(Library(), "");
    QStringList ranges;
    std::size_t count = 0;
    for (const TSectionRange& range : all) {
        ranges << QString::fromStdString(range.Range);
        count += range.Sections.size();
    }
    QCOMPARE(ranges, QStringList({"AZ", "PU", "PZ", "HP", "W"}));
    QCOMPARE(count, Library().sections().size());

    // Matching ignores case and blanks in both the filter and the names. "az26" finds "AZ 26-700"
    // and "AZ 26", and " Hp 14X1" finds two HP sections. Only ranges with a match come back, so no
    // match gives an empty list.
    QCOMPARE(names(SectionRanges(Library(), "az26")), QStringList({"AZ: AZ 26-700", "AZ: AZ 26"}));
    QCOMPARE(names(SectionRanges(Library(), " Hp 14X1")), QStringList({"HP: HP 14x102", "HP: HP 14x117"}));
    // "14x" occurs in seven names, and all of them are HP or W sections.
    QCOMPARE(names(SectionRanges(Library(), "14x")).size(), 7);  // HP and W, no sheet pile
    QVERIFY(SectionRanges(Library(), "no such").empty());
}

void SectionChoiceTest::propertiesInTheProjectsUnits()
{
    // Looks a caption up and returns its value and unit joined by a blank, or "missing" when the
    // caption is absent.
    const auto value = [](const std::vector<TPropertyLine>& lines, const std::string& caption) {
        for (const TPropertyLine& line : lines)
            if (line.Caption == caption)
                return line.Value + " " + line.Unit;
        return std::string("missing");
    };
    // PZ 27 is a sheet pile, so its English values are per foot of wall. Its SI inertia is
    // converted to cm⁴ per metre and rounded to a whole number.
    const design::Section& pz27 = *Library().findSection("PZ 27");
    const std::vector<TPropertyLine> english = SectionPropertyLines(pz27, design::ProjectUnits::English);
    QCOMPARE(value(english, "Moment of inertia I"), std::string("184.2 in⁴/ft"));
    QCOMPARE(value(english, "Elastic modulus W_el"), std::string("30.2 in³/ft"));
    QCOMPARE(value(english, "Mass"), std::string("27 lb/ft²"));
    // 184.2 in⁴/ft = 184.2 × 2.54⁴ cm⁴ / 0.3048 m = 25,154.1 cm⁴/m
    QCOMPARE(value(SectionPropertyLines(pz27, design::ProjectUnits::SI), "Moment of inertia I"),
             std::string("25154 cm⁴/m"));

    // HP 14x73 is a single pile, so its inertia carries no per-length unit.
    const design::Section& hp = *Library().findSection("HP 14x73");
    // 729 in⁴ × 2.54⁴ = 30,343.3 cm⁴, per pile
    QCOMPARE(value(SectionPropertyLines(hp, design::ProjectUnits::SI), "Moment of inertia I"),
             std::string("30343 cm⁴"));
    // Section class has an empty unit, which leaves the trailing blank after "3".
    QCOMPARE(value(SectionPropertyLines(hp, design::ProjectUnits::SI), "Section class"), std::string("3 "));
}

void SectionChoiceTest::libraryFilesSurviveTheSettingsStore()
{
    QTemporaryDir dir;
    TProgramSettings settings;
    // Paths holding blanks and commas must come back unchanged through an INI file.
    settings.SectionLibraryPaths = {"/data/piles one.csv", "/data/more, with comma.csv"};
    {
        QSettings store(dir.filePath("settings.ini"), QSettings::IniFormat);
        // The inner block destroys this QSettings, which writes the file to disk before the second
        // one reads it.
        WriteSettings(store, settings);
    }
    QSettings store(dir.filePath("settings.ini"), QSettings::IniFormat);
    TProgramSettings read;
    ReadSettings(store, read);
    QCOMPARE(read.SectionLibraryPaths, settings.SectionLibraryPaths);
}

// Runs every slot under a QCoreApplication.
QTEST_GUILESS_MAIN(SectionChoiceTest)
#include "frontend_sectionchoice_test.moc"
