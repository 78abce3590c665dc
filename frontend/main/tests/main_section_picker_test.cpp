// The section picker as the user drives it: Wall Properties opened from the
// Data menu, its Section button clicked (or Alt+E), a section searched,
// clicked and its grade chosen, OK or Cancel; the stiffness table, the
// design settings and the modified marker checked afterwards. User section
// libraries added from a file, good and bad, and read again at the next
// start.
#include "windows_test_support.h"
#include "main/dialogs/ModelDialogs.h"
#include "main/dialogs/SectionPicker.h"
#include "main/windows/TableForm.h"
#include "entry/ProjectTables.h"
#include "widgets/DataEdit.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QTreeWidget>

#include <cmath>
#include <functional>

using namespace truvex;

namespace {

TDlgWallProperties& OpenWallProperties(ShownWindow& f)
{
    ChooseMenuItem(f.window, Command::DataWallProperties);
    auto* dialog = f.ActiveChild<TDlgWallProperties>();
    Q_ASSERT(dialog);
    return *dialog;
}

// Opens the picker from the Section button and runs `use` in it; returns
// when the picker is closed.
void UsePicker(TDlgWallProperties& properties, std::function<void(TDlgSectionPicker&)> use)
{
    bool used = false;
    WhenModalOpens<TDlgSectionPicker>([&used, use](TDlgSectionPicker& picker) {
        used = true;
        use(picker);
    });
    QTest::mouseClick(&properties.SectionButton(), Qt::LeftButton);
    QTRY_VERIFY(used);
}

QTreeWidgetItem* TreeItem(QTreeWidget& tree, const QString& name)
{
    const QList<QTreeWidgetItem*> found = tree.findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
    return found.size() == 1 ? found.front() : nullptr;
}

void ClickSection(TDlgSectionPicker& picker, const QString& name)
{
    QTreeWidget& tree = picker.SectionTree();
    QTreeWidgetItem* item = TreeItem(tree, name);
    QVERIFY2(item, qPrintable(name + " is not listed"));
    tree.scrollToItem(item);
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(item).center());
}

// A grade chosen with the mouse: the drop-down opened, the grade clicked.
void ChooseGrade(TDlgSectionPicker& picker, const QString& grade)
{
    QComboBox& box = picker.GradeBox();
    QTest::mouseClick(&box, Qt::LeftButton);
    QAbstractItemView* list = box.view();
    QVERIFY(QTest::qWaitForWindowExposed(list->window()));
    // A release right after the list opened would count as the opening click.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    const QModelIndex index = list->model()->index(box.findText(grade), 0);
    list->scrollTo(index);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
    QTRY_VERIFY(!list->isVisible());
}

void ClickButton(QDialog& dialog, QDialogButtonBox::StandardButton which)
{
    QTest::mouseClick(dialog.findChild<QDialogButtonBox*>()->button(which), Qt::LeftButton);
}

double StiffnessEI(ShownWindow& f, int row = 0)
{
    return static_cast<double>(f.window.Session().Tables().Stiffness().Column(StiffnessColumn::EI).GetFloat(row));
}

// Picks a file in the file dialog that comes up: in the file's folder, its
// name typed and Open clicked. (A whole path typed in would have its
// folders selected in the list as the file system model reaches them.)
void WhenFileDialogUp(const QString& path)
{
    WhenModalOpens<QFileDialog>([path](QFileDialog& dialog) {
        auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
        auto* buttons = dialog.findChild<QDialogButtonBox*>();
        QVERIFY(name && buttons);
        const QFileInfo file(path);
        dialog.setDirectory(file.absolutePath());
        QTest::keyClicks(name, file.fileName());
        QTest::mouseClick(buttons->button(QDialogButtonBox::Open), Qt::LeftButton);
    });
}

QString WriteLibrary(ShownWindow& f, const char* name, const char* rows)
{
    const QString path = f.dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("# the yard's own piles\n"
               "range,name,shape,units,inertia,elastic_modulus,plastic_modulus,shear_area,area,mass,class,beta_b,"
               "source\n");
    file.write(rows);
    return path;
}

constexpr const char* YardPile = "YARD,YP 500,H,SI,50000,2000,2300,60,150,118,2,1,yard catalogue 2026\n";

}  // namespace

class MainSectionPickerTest : public QObject {
    Q_OBJECT
private slots:
    void sectionSearchedClickedAndTaken();
    void cancelChangesNothing();
    void soldierPileSpacingTypedIn();
    void userLibraryAddedFromAFile();
    void keyboardPath();
    void stagedProjectIsTold();
    void projectInOtherUnitsIsRefused();
};

// AZ 26 in S355GP at Wa = 1 m is the example's own stiffness: 55,510 cm⁴/m
// × 210 GPa = 116,571 kN·m² (the file holds 116571).
void MainSectionPickerTest::sectionSearchedClickedAndTaken()
{
    ShownWindow f;
    OpenExample(f, "anchored-sheet-pile-sand-over-silt-si.tx5d", false);
    TDlgWallProperties& properties = OpenWallProperties(f);
    QCOMPARE(properties.SectionLabel().text(), QString("No library section chosen"));

    QStringList shown;
    UsePicker(properties, [&shown](TDlgSectionPicker& picker) {
        QVERIFY(!picker.OkButton().isEnabled());  // nothing chosen yet
        QCOMPARE(picker.GradeBox().currentText(), QString("S355GP"));
        TypeIntoField(picker.SearchField(), "az 26");
        QCOMPARE(picker.SectionTree().topLevelItemCount(), 1);
        ClickSection(picker, "AZ 26");
        ChooseGrade(picker, "S390GP");
        ChooseGrade(picker, "S355GP");
        QVERIFY(!picker.SpacingField().isVisible());  // a sheet pile
        QTableWidget& table = picker.PropertyTable();
        for (int row = 0; row < table.rowCount(); ++row)
            shown << table.item(row, 0)->text() + " " + table.item(row, 1)->text() + " " + table.item(row, 2)->text();
        shown << picker.RigidityLabel().text();
        ClickButton(picker, QDialogButtonBox::Ok);
    });
    QVERIFY(shown.contains("Moment of inertia I 55510 cm⁴/m"));
    QVERIFY(shown.contains("Mass 155.2 kg/m²"));
    QVERIFY2(shown.contains("Wall stiffness EI per wall unit: 116571 kN·m²"), qPrintable(shown.join('\n')));

    QVERIFY(std::abs(StiffnessEI(f) / 116571 - 1) < 1e-6);
    QCOMPARE(f.window.Session().DesignSettings().section, std::string("AZ 26"));
    QCOMPARE(f.window.Session().DesignSettings().grade, std::string("S355GP"));
    QVERIFY(f.Project().IsModified());
    QCOMPARE(properties.SectionLabel().text(), QString("AZ 26, S355GP"));
    QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join('\n')));

    // Opened again, the picker starts from the wall's section.
    UsePicker(properties, [](TDlgSectionPicker& picker) {
        QCOMPARE(picker.SectionTree().currentItem()->text(0), QString("AZ 26"));
        QVERIFY(picker.OkButton().isEnabled());
        ClickButton(picker, QDialogButtonBox::Cancel);
    });
}

void MainSectionPickerTest::cancelChangesNothing()
{
    ShownWindow f;
    OpenExample(f, "anchored-sheet-pile-sand-over-silt-si.tx5d", false);
    TDlgWallProperties& properties = OpenWallProperties(f);
    UsePicker(properties, [](TDlgSectionPicker& picker) {
        ClickSection(picker, "PU 22");
        ChooseGrade(picker, "S430GP");
        ClickButton(picker, QDialogButtonBox::Cancel);
    });
    QCOMPARE(StiffnessEI(f), 116571.0);
    QVERIFY(f.window.Session().DesignSettings().section.empty());
    QVERIFY(!f.window.Session().HasDesignFile());
    QVERIFY(!f.Project().IsModified());
}

// HP 14x73 (729 in⁴ = 3.03433e-4 m⁴) in A572 Gr 50 (29,000 ksi = 199.948
// GPa), one pile every 3 m, Wa = 2.4 m: EI = 199.948e6 × 3.03433e-4 × 2.4
// / 3 = 48,536.6 kN·m².
void MainSectionPickerTest::soldierPileSpacingTypedIn()
{
    ShownWindow f;
    OpenExample(f, "anchored-soldier-pile-two-tiebacks-si.tx5d", false);
    TDlgWallProperties& properties = OpenWallProperties(f);
    // The Wall Stiffness window open beside it shows the new value too.
    QTest::mouseClick(properties.findChild<QPushButton*>(), Qt::LeftButton);  // "Enter Section Data"
    auto* stiffness = f.ActiveChild<TTableForm>();
    QVERIFY(stiffness);
    QVERIFY(!stiffness->Grid().findItems("60600", Qt::MatchExactly).isEmpty());
    ChooseMenuItem(f.window, Command::DataWallProperties);
    QString startSpacing, rigidity;
    UsePicker(properties, [&](TDlgSectionPicker& picker) {
        TypeIntoField(picker.SearchField(), "hp14x73");
        // A single match is chosen at once.
        QCOMPARE(picker.SectionTree().currentItem()->text(0), QString("HP 14x73"));
        ChooseGrade(picker, "A572 Gr 50");
        QVERIFY(picker.SpacingField().isVisible());
        startSpacing = picker.SpacingField().text();
        TypeIntoField(picker.SpacingField(), "3");
        rigidity = picker.RigidityLabel().text();
        ClickButton(picker, QDialogButtonBox::Ok);
    });
    QCOMPARE(startSpacing, QString("2.4"));  // the project's Wa
    QCOMPARE(rigidity, QString("Wall stiffness EI per wall unit: 48537 kN·m²"));
    QVERIFY2(std::abs(StiffnessEI(f) / 48536.6 - 1) < 2e-6, qPrintable(QString::number(StiffnessEI(f), 'g', 9)));
    const QString shown = QString::fromStdString(f.window.Session().Tables().Stiffness().Column(StiffnessColumn::EI).GetText(0));
    QVERIFY2(shown.startsWith("4853"), qPrintable(shown));
    QVERIFY(!stiffness->Grid().findItems(shown, Qt::MatchExactly).isEmpty());
    QVERIFY(stiffness->Grid().findItems("60600", Qt::MatchExactly).isEmpty());
    // The example's one row from node 0 to 80 is kept.
    QCOMPARE(f.window.Session().Tables().Stiffness().RowCount(), 1);
    QCOMPARE(f.window.Session().Tables().Stiffness().Column(StiffnessColumn::ToNode).GetInt(0), 80);
    QCOMPARE(f.window.Session().DesignSettings().pileSpacing, 3.0);
    QCOMPARE(f.window.Session().DesignSettings().grade, std::string("A572 Gr 50"));
    QVERIFY(f.Project().IsModified());
}

// YP 500: 50,000 cm⁴ per pile in S355GP, one pile per Wa = 2.4 m:
// 2.1e8 × 5e-4 = 105,000 kN·m².
void MainSectionPickerTest::userLibraryAddedFromAFile()
{
    ShownWindow f;
    OpenExample(f, "anchored-soldier-pile-two-tiebacks-si.tx5d", false);
    const QString bad = WriteLibrary(f, "bad.csv", "YARD,YP 400,H,SI,fifty,2000,2300,60,150,118,2,1,yard\n");
    const QString good = WriteLibrary(f, "good.csv", YardPile);
    TDlgWallProperties& properties = OpenWallProperties(f);
    int sectionsAfterBad = 0;
    UsePicker(properties, [&](TDlgSectionPicker& picker) {
        WhenFileDialogUp(bad);
        QTest::mouseClick(&picker.AddLibraryButton(), Qt::LeftButton);
        QTRY_COMPARE(f.messages.size(), 1);
        sectionsAfterBad = static_cast<int>(SectionRanges(design::SectionLibrary::builtIn(), "").size());
        QVERIFY(!TreeItem(picker.SectionTree(), "YP 400"));
        QCOMPARE(picker.SectionTree().topLevelItemCount(), sectionsAfterBad);

        WhenFileDialogUp(good);
        QTest::mouseClick(&picker.AddLibraryButton(), Qt::LeftButton);
        QTRY_VERIFY(TreeItem(picker.SectionTree(), "YP 500"));
        ClickSection(picker, "YP 500");
        ClickButton(picker, QDialogButtonBox::Ok);
    });
    // The reader's message names the file, the line and the column.
    QCOMPARE(f.messages.size(), 1);
    QVERIFY2(f.messages.front().contains("bad.csv") && f.messages.front().contains("line 3, column 5") &&
                 f.messages.front().contains("inertia"),
             qPrintable(f.messages.front()));
    QCOMPARE(StiffnessEI(f), 105000.0);
    QVERIFY(f.window.Sections().findSection("YP 500"));
    QCOMPARE(f.window.Settings().SectionLibraryPaths, std::vector<std::string>{good.toStdString()});

    // The next start reads it again; a file gone by then is said and skipped.
    {
        TMainForm restarted{std::make_unique<QSettings>(f.dir.filePath("settings.ini"), QSettings::IniFormat)};
        QStringList messages;
        restarted.SetInformationHandler([&messages](QWidget*, const QString& text) { messages << text; });
        restarted.Start({"truvex"});
        QVERIFY(restarted.Sections().findSection("YP 500"));
        QVERIFY(messages.isEmpty());
    }
    QFile::remove(good);
    TMainForm restarted{std::make_unique<QSettings>(f.dir.filePath("settings.ini"), QSettings::IniFormat)};
    QStringList messages;
    restarted.SetInformationHandler([&messages](QWidget*, const QString& text) { messages << text; });
    restarted.Start({"truvex"});
    QVERIFY(!restarted.Sections().findSection("YP 500"));
    QCOMPARE(restarted.Sections().sections().size(), design::SectionLibrary::builtIn().sections().size());
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages.front().contains("good.csv"), qPrintable(messages.front()));
}

// Alt+E in Wall Properties; in the picker the focus starts in the list, on
// the first range: Down to its first section, Tab to the grade, Down to the
// next grade, Return for OK.
void MainSectionPickerTest::keyboardPath()
{
    ShownWindow f;
    f.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    OpenExample(f, "anchored-sheet-pile-sand-over-silt-si.tx5d", false);
    TDlgWallProperties& properties = OpenWallProperties(f);
    properties.Field(0).setFocus();
    QCOMPARE(QApplication::focusWidget(), &properties.Field(0));
    bool used = false;
    WhenModalOpens<TDlgSectionPicker>([&used](TDlgSectionPicker& picker) {
        used = true;
        QTRY_COMPARE(QApplication::focusWidget(), &picker.SectionTree());
        PressKey(Qt::Key_Down);
        QCOMPARE(picker.Choice().Section, std::string("AZ 12-770"));
        PressKey(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), &picker.GradeBox());
        PressKey(Qt::Key_Down);
        PressKey(Qt::Key_Return);
    });
    PressKey(Qt::Key_E, Qt::AltModifier);
    QTRY_VERIFY(used);
    QCOMPARE(f.window.Session().DesignSettings().section, std::string("AZ 12-770"));
    QCOMPARE(f.window.Session().DesignSettings().grade, std::string("S390GP"));
    // 21,430 cm⁴/m × 210 GPa × 1 m
    QVERIFY(std::abs(StiffnessEI(f) / 45003 - 1) < 1e-6);
}

// Each stage keeps its own stiffness table: the user is told which one took
// the section.
void MainSectionPickerTest::stagedProjectIsTold()
{
    ShownWindow f;
    OpenExample(f, "basement-three-stages-si.tx5d", false);
    QCOMPARE(f.Project().StageCount, 3);
    TDlgWallProperties& properties = OpenWallProperties(f);
    UsePicker(properties, [](TDlgSectionPicker& picker) {
        ClickSection(picker, "AZ 18-700");
        ClickButton(picker, QDialogButtonBox::Ok);
    });
    QCOMPARE(f.messages.size(), 1);
    QVERIFY2(f.messages.front().contains("construction stage 1"), qPrintable(f.messages.front()));
    QCOMPARE(f.window.Session().DesignSettings().section, std::string("AZ 18-700"));
}

void MainSectionPickerTest::projectInOtherUnitsIsRefused()
{
    ShownWindow f;
    OpenExample(f, "anchored-sheet-pile-sand-over-silt-si.tx5d", false);
    ChooseMenuItem(f.window, Command::UnitsOther);
    QCOMPARE(f.Project().Units(), 3);  // other units
    TDlgWallProperties& properties = OpenWallProperties(f);
    QString rigidity;
    UsePicker(properties, [&rigidity](TDlgSectionPicker& picker) {
        ClickSection(picker, "AZ 26");
        rigidity = picker.RigidityLabel().text();
        ClickButton(picker, QDialogButtonBox::Ok);
    });
    QVERIFY2(rigidity.startsWith("Wall stiffness EI: not available, a project in its own units"), qPrintable(rigidity));
    QCOMPARE(f.messages.size(), 1);
    QVERIFY2(f.messages.front().startsWith("The section cannot be used for this wall: a project in its own units"),
             qPrintable(f.messages.front()));
    QCOMPARE(StiffnessEI(f), 116571.0);
    QVERIFY(f.window.Session().DesignSettings().section.empty());
    QVERIFY(!f.window.Session().HasDesignFile());
}

QTEST_MAIN(MainSectionPickerTest)
#include "main_section_picker_test.moc"
