// The values of the model dialogs: unit rules between what a dialog shows
// and what the project holds, and the modified marker set only on a change.
#include "project_test_support.h"
#include "table_test_support.h"

#include "entry/Units.h"
#include "project/ModelData.h"

#include <QTest>

using namespace truvex;
using namespace truvex::test;

// Each slot runs against a fresh project built by init, so no test sees another's applied values.
// It checks two things: how each dialog's data converts between shown and held units, and that
// Apply reports, and marks, only real changes.
class ModelDataTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void freeHeightInFeetAcrossDialogs_data();
    void freeHeightInFeetAcrossDialogs();
    void unchangedValuesLeaveTheMarker();
    void eachChangeSetsTheMarker_data();
    void eachChangeSetsTheMarker();
    void titleIsOneLineOfEighty();
    void switchesCloseTheirTables();
    void switchRules();

private:
    std::unique_ptr<TInputTables> tables_;
    std::unique_ptr<TProgramData> project_;
};

// QtTest calls init before every test function and every data row. Each run therefore starts from
// held values of free height 180, water depths 60 and 240, surcharge 1.5 and 80 increments.
void ModelDataTest::init()
{
    tables_ = TInputTables::FromResource();
    project_ = std::make_unique<TProgramData>(*tables_);
    project_->New();
    project_->FreeHeight = 180;
    project_->WaterDepthBackfill = 60;
    project_->WaterDepthExcavation = 240;
    project_->UniformSurcharge = 1.5L;
    project_->IncrementCount = 80;
    // The marker is cleared last, so the assignments above do not count as changes. Tests that
    // check the marker rely on this.
    project_->ClearModified();
}

void ModelDataTest::freeHeightInFeetAcrossDialogs_data()
{
    QTest::addColumn<int>("units");
    QTest::addColumn<double>("held");  // the project's free height for 20 shown
    // English shows feet and holds inches, so the 20 feet entered are stored as 20 × 12 = 240.
    QTest::newRow("English: feet shown, inches held") << int(UnitsEnglish) << 240.0;
    QTest::newRow("SI: metres both") << int(UnitsSI) << 20.0;
    QTest::newRow("other units: as held") << int(UnitsOther) << 20.0;
}

void ModelDataTest::freeHeightInFeetAcrossDialogs()
{
    QFETCH(int, units);
    QFETCH(double, held);
    project_->SetUnits(units);
    TWallPropertiesData properties = TWallPropertiesData::FromProject(*project_);
    properties.FreeHeight = 20;
    // Apply returns true because 20 shown never equals the held 180: that is 15 feet in English
    // and 180 in the other units.
    QVERIFY(Apply(*project_, properties));
    QVERIFY(Near(project_->FreeHeight, held));
    // The configuration dialog reads the held value back through the same rule, so both dialogs
    // show 20.
    QVERIFY(Near(TWallConfigurationData::FromProject(*project_).FreeHeight, 20));
}

void ModelDataTest::unchangedValuesLeaveTheMarker()
{
    // Shown and applied back, English values come back exactly.
    const TWallConfigurationData shown = TWallConfigurationData::FromProject(*project_);
    // The held 60 inches are shown as 60 / 12 = 5 feet.
    QVERIFY(Near(shown.WaterDepthBackfill, 5));
    // The shown surcharge is the held value times 144, so 1.5 is shown as 216. Applying it back
    // divides again, giving exactly 1.5.
    QVERIFY(Near(shown.UniformSurcharge, 1.5 * 144));
    Apply(*project_, shown);
    QVERIFY(Near(project_->UniformSurcharge, 1.5));
    QVERIFY(Near(project_->WaterDepthExcavation, 240));

    // The marker is cleared after the unit switch, so only the four Apply calls are judged. Each
    // applies a dialog's own unchanged values and must return false.
    for (int units : {UnitsEnglish, UnitsSI}) {
        project_->SetUnits(units);
        project_->ClearModified();
        QVERIFY(!Apply(*project_, TTitleData::FromProject(*project_)));
        QVERIFY(!Apply(*project_, TWallPropertiesData::FromProject(*project_)));
        QVERIFY(!Apply(*project_, TWallConfigurationData::FromProject(*project_)));
        QVERIFY(!Apply(*project_, TSwitchesData::FromProject(*project_)));
        QVERIFY(!project_->Modified);
    }
}

// Each row changes exactly one field in one of the four dialogs; the others are applied unchanged.
void ModelDataTest::eachChangeSetsTheMarker_data()
{
    QTest::addColumn<int>("change");
    QTest::newRow("title") << 0;
    QTest::newRow("increments") << 1;
    QTest::newRow("backfill slope") << 2;
    QTest::newRow("uniform surcharge") << 3;
    QTest::newRow("springs switch") << 4;
    QTest::newRow("earth-pressure choice") << 5;
}

void ModelDataTest::eachChangeSetsTheMarker()
{
    QFETCH(int, change);
    TTitleData title = TTitleData::FromProject(*project_);
    TWallPropertiesData properties = TWallPropertiesData::FromProject(*project_);
    TWallConfigurationData configuration = TWallConfigurationData::FromProject(*project_);
    TSwitchesData switches = TSwitchesData::FromProject(*project_);
    switch (change) {
    case 0: title.Title = "Anchored wall, 6 m cut"; break;
    case 1: properties.IncrementCount = 120; break;
    case 2: configuration.BackfillSlope = 10; break;
    case 3: configuration.UniformSurcharge = 250; break;
    case 4: switches.ApplyLateralSprings = true; break;
    default: switches.EarthPressureChoice = 3; break;
    }
    // A bitwise | is used instead of || so that every Apply runs. With || the dialogs after the
    // first change would never be applied.
    const bool changed = Apply(*project_, title) | Apply(*project_, properties) | Apply(*project_, configuration) |
                         Apply(*project_, switches);
    QVERIFY(changed);
    QVERIFY(project_->Modified);
}

void ModelDataTest::titleIsOneLineOfEighty()
{
    // The title has 15 + 2 + 12 + 100 = 129 characters. The comparison below shows the line break
    // is dropped with no space put in its place, and the rest is cut to MaxTitleLength.
    TTitleData title{"Sheet-pile wall\r\nat the quay " + std::string(100, 'x')};
    QVERIFY(Apply(*project_, title));
    QCOMPARE(project_->Title.size(), MaxTitleLength);
    QCOMPARE(project_->Title.substr(0, 27), std::string("Sheet-pile wallat the quay "));
}

void ModelDataTest::switchesCloseTheirTables()
{
    TSwitchesData on = TSwitchesData::FromProject(*project_);
    on.ApplyRestraints = on.ApplyConcentratedLoads = on.ApplyLateralSprings = on.ApplyTiebacks = true;
    on.ApplyPYModification = on.ApplyExternalPY = on.ApplyMomentEI = on.ApplySurcharge = true;
    Apply(*project_, on);

    const TInputTables& t = *tables_;
    // Each StubWindow is tied to one table and counts in closed how often that table's window is
    // closed.
    StubWindow restraints(t.Restraints()), loads(t.ConcentratedLoads()), springs(t.Springs()),
        tiebacks(t.Tiebacks()), modification(t.PYModification()), external(t.ExternalPYCurves()),
        momentEI(t.MomentEICurves()), surcharges(t.Surcharges());
    // Applying switches that stay on closes nothing.
    Apply(*project_, on);
    QCOMPARE(loads.closed, 0);

    TSwitchesData off = on;
    off.ApplyRestraints = off.ApplyConcentratedLoads = off.ApplyLateralSprings = off.ApplyTiebacks = false;
    off.ApplyPYModification = off.ApplyExternalPY = off.ApplyMomentEI = off.ApplySurcharge = false;
    // Turning all eight switches off is a change, so Apply returns true. Seven tables' windows are
    // closed once each; the tieback window is expected to stay open.
    QVERIFY(Apply(*project_, off));
    for (const StubWindow* window : {&restraints, &loads, &springs, &modification, &external, &momentEI, &surcharges})
        QCOMPARE(window->closed, 1);
    QCOMPARE(tiebacks.closed, 0);
    // The table keeps its rows until the next save.
    QCOMPARE(t.ConcentratedLoads().RowCount(), t.ConcentratedLoads().MinRows());
}

void ModelDataTest::switchRules()
{
    // The raw value 5 is written straight to the project, bypassing the dialog.
    project_->GeneratePYCurves = 5;  // a value outside 0 and 1 counts as on
    TSwitchesData switches = TSwitchesData::FromProject(*project_);
    QVERIFY(switches.GeneratePYCurves);
    // A dialog true read from 5 and applied back is not a change, so the held value is not
    // rewritten.
    QVERIFY(!Apply(*project_, switches));

    switches.EarthPressureChoice = 1;
    switches.LongTermAnalysis = true;
    // Earth-pressure choice 1 together with long-term analysis is expected to set
    // UserEarthPressure and case code 9.
    QVERIFY(Apply(*project_, switches));
    QVERIFY(project_->UserEarthPressure);
    QCOMPARE(project_->CaseCode, 9);
    switches.EarthPressureChoice = 3;
    switches.GeneratePYCurves = false;
    Apply(*project_, switches);
    QVERIFY(!project_->UserEarthPressure);
    // A switched-off flag is held as 0.
    QCOMPARE(project_->GeneratePYCurves, 0);
}

QTEST_APPLESS_MAIN(ModelDataTest)
#include "frontend_modeldata_test.moc"
