// A whole model typed through the dialogs and table windows on the
// offscreen platform: a cantilever sheet pile in sand with generated earth
// pressure and p-y curves. Saved from the window it must be the same file,
// byte for byte, as the project library writes for the same model, and the
// engine must analyse it.
#include "editing_test_support.h"
#include "main/dialogs/ModelDialogs.h"
#include "main/windows/TableForm.h"
#include "project/TextFile.h"
#include "run/AnalysisRun.h"
#include "session/ProjectSession.h"
#include "widgets/DataEdit.h"
#include "widgets/TableGrid.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace truvex;

namespace {

// The model: wall fields in the dialogs' order, and table cells as typed.
struct WallField {
    int field;
    const char* text;
};
// Field indices follow the dialog; typed in this order they must set what EnterDirectly sets: 60
// increments, increment length 6, maximum deflection 12, closure tolerance 1e-5 and free height
// 30.
constexpr WallField PropertiesFields[] = {{0, "60"}, {1, "6"}, {2, "12"}, {3, "1e-5"}, {4, "30"}};
// Eight fields in the same order and with the same values as the TWallConfigurationData
// initializer in EnterDirectly.
constexpr WallField ConfigurationFields[] = {{0, "12"}, {1, "12"}, {2, "10"}, {3, "12"},
                                             {4, "12"}, {5, "1"},  {6, "0"},  {7, "250"}};
constexpr const char* Title = "PZ 27 cantilever sheet pile, 12 ft cut in medium dense sand";
// The stiffness table's first row by column; column 2 is null because both paths set only columns
// 0, 1 and 3.
constexpr const char* StiffnessRow[] = {"0", "60", nullptr, "5.3418E9"};
// Per layer: the depth of its bottom and its sand parameters.
constexpr const char* LayerDepths[] = {"20", "40"};
// One row per layer; each row fills both rows of that layer's parameter sub-table with the same
// four values.
constexpr const char* SandParameters[][4] = {{"115", "32", "90", "0"}, {"125", "36", "125", "0"}};
// The soil type value for sand; the type combo box holds it at index Sand - 1, here 3.
constexpr int Sand = 4;

// The same model set through the project library alone.
void EnterDirectly(TProgramData& project)
{
    // Every value set here must match what the typing test enters, since the two saved files are
    // compared byte for byte.
    project.Title = Title;
    TWallPropertiesData properties = TWallPropertiesData::FromProject(project);
    properties.IncrementCount = 60;
    properties.IncrementLength = 6;
    properties.MaxDeflection = 12;
    properties.ClosureTolerance = 1e-5L;
    properties.FreeHeight = 30;
    Apply(project, properties);
    TWallConfigurationData configuration{12, 12, 10, 12, 12, 1, 0, 250};
    Apply(project, configuration);
    TInputTables& tables = project.Tables();
    for (int c : {0, 1, 3})
        tables.Stiffness().Column(c).SetText(0, StiffnessRow[c]);
    TGridTable& layers = tables.SoilLayers();
    layers.SetRowCount(2);
    for (int row = 0; row < 2; ++row) {
        layers.Column(SoilLayerColumn::SoilType).SetInt(row, Sand);
        layers.Column(SoilLayerColumn::BottomDepth).SetText(row, LayerDepths[row]);
        // Each layer row owns its parameter sub-table, reached through the Parameters column.
        TGridTable& parameters = layers.Column(SoilLayerColumn::Parameters).GetTable(row);
        for (int p = 0; p < 2; ++p)
            for (int c = 0; c < 4; ++c)
                parameters.Column(c).SetText(p, SandParameters[row][c]);
    }
}

}  // namespace

class MainModelEntryTest : public QObject {
    Q_OBJECT
private slots:
    void typedModelIsSavedAndAnalysed()
    {
        ShownWindow f;
        const QString file = f.dir.filePath("typed.tx5d");
        // FileSave later writes to this name, and the comparison below reads it back.
        f.window.Session().Project().FileName = file.toStdString();

        TypeIntoField(f.OpenChild<TDlgTitle>(Command::DataTitle)->TitleField(), Title);
        auto& properties = *f.OpenChild<TDlgWallProperties>(Command::DataWallProperties);
        for (const WallField& field : PropertiesFields)
            TypeIntoField(properties.Field(field.field), field.text);
        // The first push button found is taken as the one that opens the stiffness table, which
        // then becomes the active child.
        properties.findChild<QPushButton*>()->click();  // "Enter Section Data"
        auto* stiffness = f.ActiveChild<TTableForm>();
        QVERIFY(stiffness);
        for (int c : {0, 1, 3})
            TypeIntoCell(stiffness->Grid(), {c, 0}, StiffnessRow[c]);
        auto& configuration = *f.OpenChild<TDlgWallConfiguration>(Command::DataWallConfiguration);
        for (const WallField& field : ConfigurationFields)
            TypeIntoField(configuration.Field(field.field), field.text);

        f.window.Action(Command::DataSoilLayers)->trigger();
        auto* layers = f.ActiveChild<TTableForm>();
        QVERIFY(layers);
        layers->AddButton().click();
        for (int row = 0; row < 2; ++row) {
            auto* type = qobject_cast<QComboBox*>(layers->Grid().cellWidget(row, 1));
            // setCurrentIndex alone does not emit activated, which Qt sends only on a user's
            // choice, so the signal is emitted here as a click would emit it.
            type->setCurrentIndex(Sand - 1);
            emit type->activated(Sand - 1);
            TypeIntoCell(layers->Grid(), {1, row}, LayerDepths[row]);
            // The button in column 3 of this row opens the layer's parameter table as the new
            // active child.
            qobject_cast<QPushButton*>(layers->Grid().cellWidget(row, 3))->click();
            auto* parameters = f.ActiveChild<TTableForm>();
            QVERIFY(parameters && parameters != layers);
            for (int p = 0; p < 2; ++p)
                for (int c = 0; c < 4; ++c)
                    TypeIntoCell(parameters->Grid(), {c, p}, SandParameters[row][c]);
            // Makes the layers window active again before the next row is set.
            f.window.MdiArea().setActiveSubWindow(qobject_cast<QMdiSubWindow*>(layers->parentWidget()));
        }
        // Nothing typed may raise a message; on failure the messages are shown joined by newlines.
        QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join('\n')));

        f.window.Action(Command::FileSave)->trigger();
        ProjectSession direct;
        EnterDirectly(direct.Project());
        direct.Project().FileName = f.dir.filePath("direct.tx5d").toStdString();
        direct.Project().SaveProject();
        // Byte equality shows that the dialogs and tables stored exactly what the library calls
        // store.
        QCOMPARE(ReadFileContent(file.toStdString()), ReadFileContent(direct.Project().FileName));

        f.window.Action(Command::RunAnalysis)->trigger();
        // The run must report exactly one message, the completion one.
        QCOMPARE(f.messages, QStringList{CompletedMessage});
        QVERIFY(!f.window.Session().Project().Results.Cases.empty());
    }
};

QTEST_MAIN(MainModelEntryTest)
#include "main_model_entry_test.moc"
