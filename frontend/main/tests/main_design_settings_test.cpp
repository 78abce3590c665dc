// The design settings: the dialog's rules without a window, then the
// dialog and the design file as a user meets them in the main window:
// opened from the Data menu with the mouse and the keyboard, entries typed
// and chosen, the project saved, opened again, saved under another name and
// opened from the recent files.
#include "commands/DesignSettingsForm.h"
#include "main/dialogs/DesignSettingsDialog.h"
#include "widgets/DataEdit.h"
#include "windows_test_support.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>

namespace truvex {

namespace {

namespace fs = std::filesystem;
using design::DesignSettings;

// Its design file, copied beside the project, gives the AZ 26 section and the tieback force of 300
// that the save test checks before it changes anything.
constexpr const char* Anchored = "anchored-sheet-pile-sand-over-silt-si";  // with a design file
// With no design file beside it, the session keeps the default settings, whose factor on passive
// resistance is 1.5.
constexpr const char* Cantilever = "cantilever-sheet-pile-si";              // without one

// Reads the whole file as bytes. Binary mode keeps line endings as written, so the saved design
// files can be compared exactly.
std::string Content(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The same parser the program reads a design file with, so what a test writes or reads back is
// judged by the file's own rules.
DesignSettings Parsed(const std::string& text) { return design::parseDesignSettings(text); }

// ---- Rules -------------------------------------------------------------

DesignFormValues With(DesignFormValues values, const std::map<std::string, std::string>& changes)
{
    // The values arrive as a copy, so the caller's set is left alone. A name not yet present is
    // added and one present is overwritten; the map holds each name once, so no change can clash
    // with another.
    for (const auto& [name, value] : changes)
        values[name] = value;
    return values;
}

// ---- The main window ---------------------------------------------------

// Chooses an item of a drop-down with the mouse: the drop-down opened, the
// item clicked in its list.
void ChooseInDropDown(QComboBox& combo, const QString& text)
{
    // The first click only opens the list; the item is clicked in it below.
    QTest::mouseClick(&combo, Qt::LeftButton);
    QAbstractItemView* list = combo.view();
    // The popup shows through the event loop, so the test waits for it rather than checking at
    // once.
    QTRY_VERIFY(list->isVisible());
    // A release sooner than a double click after the list opened counts as
    // the end of the click that opened it.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    // findText matches the whole text. A caption that is not offered gives -1, and the test fails
    // naming it.
    const int row = combo.findText(text);
    QVERIFY2(row >= 0, qPrintable(text));
    // The item's rectangle is in the view's coordinates, so the click goes to the viewport at its
    // centre.
    const QRect item = list->visualRect(list->model()->index(row, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
    // Choosing an item closes the list; waiting for that lets the combo box take the new current
    // text first.
    QTRY_VERIFY(!list->isVisible());
    QCOMPARE(combo.currentText(), text);
}

void ClickOk(QDialog& dialog)
{
    // Clicks OK as a user would, so the dialog runs its own checks on accept and may stay open
    // when an entry is refused.
    QTest::mouseClick(dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
}

// Answers the next file dialog with a file name typed in its folder.
void ChooseFileNamed(const QString& name, QDialogButtonBox::StandardButton button)
{
    // The handler is registered before the dialog exists, so this must be called before the
    // shortcut that opens the dialog; once open, the modal dialog blocks the caller.
    WhenModalOpens<QFileDialog>([name, button](QFileDialog& dialog) {
        // The name field is found by its object name; without it the test fails here rather than
        // typing nowhere.
        auto* field = dialog.findChild<QLineEdit*>("fileNameEdit");
        QVERIFY(field);
        // The name is typed bare, so the file lands in the folder the dialog opens in, the
        // project's folder.
        TypeIntoField(*field, name);
        // Open or Save, whichever the caller names, so one helper serves both File Open and Save
        // As.
        QTest::mouseClick(dialog.findChild<QDialogButtonBox*>()->button(button), Qt::LeftButton);
    });
}

// The main window active again after a dialog closed, as the window system
// makes it (the offscreen platform leaves no window active).
void BackToWindow(TMainForm& window)
{
    // Only a request to the window system; the wait below is what makes it certain.
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
}

// A shortcut pressed in the main window.
void PressInWindow(TMainForm& window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // Without this the key could reach no window, or the dialog just closed, instead of the main
    // window's shortcuts.
    BackToWindow(window);
    PressKey(key, modifiers);
}

// A shown main window with a copy of an example (and its design file, if
// it has one) opened as the file named at start, as "wall.tx5d".
struct DesignFixture : ShownWindow {
    // The copy's path, always wall.tx5d in the fixture's own temporary folder.
    fs::path project;

    explicit DesignFixture(const char* example)
    {
        const fs::path examples(TRUVEX_EXAMPLES_DIR);
        // A fixed name, so the design file's name follows it whatever example was copied.
        project = fs::path(dir.path().toStdString()) / "wall.tx5d";
        // copy_file refuses a target that exists; the folder is new for each fixture, so the
        // target never is there yet.
        fs::copy_file(examples / (std::string(example) + ".tx5d"), project);
        // Only some examples have a design file; without one the program starts from the defaults.
        if (fs::exists(examples / (std::string(example) + ".tx5design")))
            fs::copy_file(examples / (std::string(example) + ".tx5design"), DesignFile());
        // A fixed size, so every test lays out its windows alike.
        window.resize(1024, 720);
        // Given as a command line, program name then file, so the project opens as it does at
        // start-up and not through File Open.
        window.Start({"truvex", QString::fromStdString(project.string())});
        // Shortcuts and menus reach the window only once it is active.
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }
    // Found by the program's own rule, so the test follows the design file wherever the program
    // puts it.
    fs::path DesignFile() const { return design::designFileFor(project); }
    // A sibling of the project in the same folder, such as the copy that Save As writes.
    fs::path Beside(const char* name) const { return project.parent_path() / name; }
    // A reference into the session. Opening a project can replace the settings, so callers read it
    // again after each step instead of keeping it.
    const DesignSettings& Settings() { return window.Session().DesignSettings(); }
};

// Why a dialog is not readable as it opens: a group outside it, a label cut
// short; empty when it is.
QString Unreadable(QDialog& dialog)
{
    // The dialog's own rectangle, in the same coordinates that each group is mapped into below.
    const QRect inside = dialog.rect();
    // Groups are mapped to the dialog, so one nested inside another is still measured against the
    // dialog's edges.
    for (QGroupBox* group : dialog.findChildren<QGroupBox*>())
        if (!inside.contains(QRect(group->mapTo(&dialog, QPoint(0, 0)), group->size())))
            return group->title() + " lies outside the dialog";
    // Hidden labels are skipped: they are not laid out, so their width says nothing.
    for (QLabel* label : dialog.findChildren<QLabel*>())
        if (label->isVisible() && label->width() < label->sizeHint().width())
            return label->text() + " is cut short";
    // Each number field must fit eight characters such as "0.000000" in its own font.
    for (QWidget* field : dialog.findChildren<TDataEdit*>())
        if (field->width() < field->fontMetrics().horizontalAdvance("0.000000"))
            return "a field is too narrow";
    // Checks run groups, then labels, then fields, and the first problem found is returned;
    // comparing with an empty QString shows that reason when a test fails.
    return {};
}

}  // namespace

// The rule tests call the form functions directly and open no window; each main-window test builds
// its own DesignFixture and so its own temporary folder.
class DesignSettingsTest : public QObject {
    Q_OBJECT

private slots:
    // ---- Rules ---------------------------------------------------------

    void choicesAreTheDesignFilesWords()
    {
        // The drop-downs write what the design file reads, and read back what
        // it writes; every field is a setting of the file. The values some
        // choices need are given.
        const std::string needed = "deflection_length = 1\ntieback_force = 1\nstrands = 1\nstrand_area = 1\n"
                                   "strand_ultimate_strength = 1\n";
        // Each word of each drop-down, parsed and written back, must come out unchanged. The
        // needed values keep settings that must go together from refusing the text.
        for (const DesignChoiceField& field : DesignChoiceFields())
            for (const DesignChoiceItem& item : field.items)
                QCOMPARE(design::settingText(Parsed(needed + field.name + " = " + item.word), field.name), item.word);
        // Every number field's name must be a setting the file writes, even at the defaults.
        for (const DesignNumberField& field : DesignNumberFields())
            QVERIFY(!design::settingText(DesignSettings{}, field.name).empty());
    }

    void everyEntryHasAMnemonicOfItsOwn()
    {
        // Letters kept in lower case, so that two captions marked with the same letter in
        // different cases still count as a clash.
        std::set<QChar> taken;
        auto take = [&taken](const std::string& caption) {
            const QString text = QString::fromStdString(caption);
            // The first '&' marks the letter Alt picks, and a letter must follow it.
            const int marker = text.indexOf('&');
            QVERIFY2(marker >= 0 && marker + 1 < text.size(), qPrintable(text));
            // insert gives false for a letter already taken, and the test fails naming the
            // caption.
            QVERIFY2(taken.insert(text.at(marker + 1).toLower()).second, qPrintable(text));
        };
        for (const DesignChoiceField& field : DesignChoiceFields())
            take(field.caption);
        for (const DesignNumberField& field : DesignNumberFields())
            take(field.caption);
    }

    void settingsRoundTripThroughTheForm_data()
    {
        QTest::addColumn<QString>("file");
        // This row parses no text, so the defaults are the starting settings.
        QTest::newRow("defaults") << QString();
        QTest::newRow("example") << "section = AZ 26\ntieback_capacity = given\ntieback_force = 300\n";
        // Every choice is turned from its default, so each field the choices bring in also goes
        // through the form.
        QTest::newRow("every choice turned")
            << "safety_format = user defined\nuser_passive_factor = 1.2\nuser_tan_phi_factor = 1.25\n"
               "user_surcharge_factor = 1.3\nuser_embedment_increase = 0.1\npassive_method = lower bound\n"
               "wall_friction_ratio = 0.667\nbending_method = allowable stress\nallowable_stress_factor = 0.6\n"
               "deflection_limit = absolute\ndeflection_length = 0.035\ntieback_capacity = tendon\nstrands = 4\n"
               "strand_area = 140\nstrand_ultimate_strength = 1860000\ntendon_factor = 0.55\nstages = every\n"
               "grade = S430GP\npile_spacing = 2.4\n";
        QTest::newRow("increased embedment") << "safety_format = increased embedment\nembedment_increase = 0.4\n";
    }

    void settingsRoundTripThroughTheForm()
    {
        QFETCH(QString, file);
        const DesignSettings settings = Parsed(file.toStdString());
        // The parsed settings are also the base the form builds on, so nothing outside the form
        // can differ.
        const DesignFormResult form = DesignSettingsOfForm(DesignFormValuesOf(settings), settings);
        QVERIFY2(form.settings, form.message.c_str());
        // Compared as file text and through DesignSettingsDiffer, so both ways of comparing agree
        // that nothing changed.
        QCOMPARE(design::designSettingsText(*form.settings), design::designSettingsText(settings));
        QVERIFY(!DesignSettingsDiffer(*form.settings, settings));
        QVERIFY(form.settings->assumed.empty());  // the user has set every setting
    }

    void fieldsFollowTheChoices_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QStringList>("enabled");
        // With the default choices only these three number fields apply; each row below changes
        // one choice and lists the fields that then apply.
        const QStringList always{"passive_factor", "deflection_ratio", "gamma_m0"};  // with the defaults
        QTest::newRow("defaults") << "stages" << "final" << always;
        // Factored strength drops the factor on passive resistance and keeps the other two.
        QTest::newRow("factored strength") << "safety_format" << "factored strength"
                                           << QStringList{"deflection_ratio", "gamma_m0"};
        QTest::newRow("increased embedment") << "safety_format" << "increased embedment"
                                             << QStringList{"embedment_increase", "deflection_ratio", "gamma_m0"};
        QTest::newRow("user defined") << "safety_format" << "user defined"
                                      << QStringList{"user_passive_factor", "user_tan_phi_factor", "user_cohesion_factor",
                                                     "user_undrained_factor", "user_surcharge_factor",
                                                     "user_embedment_increase", "deflection_ratio", "gamma_m0"};
        QTest::newRow("coulomb") << "passive_method" << "coulomb" << always + QStringList{"wall_friction_ratio"};
        QTest::newRow("lower bound") << "passive_method" << "lower bound" << always + QStringList{"wall_friction_ratio"};
        // Allowable stress swaps gamma_m0 for the allowable stress factor.
        QTest::newRow("allowable stress") << "bending_method" << "allowable stress"
                                          << QStringList{"passive_factor", "deflection_ratio", "allowable_stress_factor"};
        QTest::newRow("absolute") << "deflection_limit" << "absolute"
                                  << QStringList{"passive_factor", "deflection_length", "gamma_m0"};
        QTest::newRow("given") << "tieback_capacity" << "given" << always + QStringList{"tieback_force"};
        QTest::newRow("tendon") << "tieback_capacity" << "tendon"
                                << always + QStringList{"strands", "strand_area", "strand_ultimate_strength",
                                                        "tendon_factor"};
    }

    void fieldsFollowTheChoices()
    {
        QFETCH(QString, choice);
        QFETCH(QString, word);
        QFETCH(QStringList, enabled);
        const DesignFormValues values =
            With(DesignFormValuesOf(DesignSettings{}), {{choice.toStdString(), word.toStdString()}});
        QStringList applying;
        // The applying fields are gathered from the form's own list of number fields.
        for (const DesignNumberField& field : DesignNumberFields())
            if (DesignFieldApplies(field.name, values))
                applying << QString::fromStdString(field.name);
        // Both lists are sorted, so the order of DesignNumberFields does not matter.
        applying.sort();
        enabled.sort();
        QCOMPARE(applying, enabled);
    }

    void refusedEntriesNameTheField_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        QTest::newRow("factor of 0") << "stages" << "final" << "passive_factor" << "0"
                                     << "\"Factor on passive resistance\" must be a number greater than 0, not \"0\".";
        QTest::newRow("friction over 1") << "passive_method" << "coulomb" << "wall_friction_ratio" << "1.5"
                                         << "\"Wall friction \xCE\xB4/\xCF\x86\" must be a number from 0 to 1, not \"1.5\".";
        QTest::newRow("negative increase") << "safety_format" << "increased embedment" << "embedment_increase" << "-0.1"
                                           << "\"Embedment increase (fraction)\" must be a number of 0 or more, not \"-0.1\".";
        QTest::newRow("part of a strand") << "tieback_capacity" << "tendon" << "strands" << "2.5"
                                          << "\"Number of strands\" must be a whole number of 0 or more, not \"2.5\".";
        QTest::newRow("tendon factor over 1") << "tieback_capacity" << "tendon" << "tendon_factor" << "1.2"
                                              << "\"Working factor on f_pu\" must be a number greater than 0 and at "
                                                 "most 1, not \"1.2\".";
        // An empty entry and one carrying a second line are both refused as not a number, so a
        // value with a further "name = value" line is refused rather than read.
        QTest::newRow("no number") << "stages" << "final" << "passive_factor" << ""
                                   << "\"Factor on passive resistance\" needs a number.";
        QTest::newRow("a second line") << "stages" << "final" << "passive_factor" << "2\nstages = every"
                                       << "\"Factor on passive resistance\" needs a number.";
        // Rules of settings together: the field the choice needs is named.
        QTest::newRow("absolute limit of 0") << "deflection_limit" << "absolute" << "deflection_length" << "0"
                                             << "\"Deflection limit\" = absolute needs a \"Absolute limit\" greater than 0.";
        // With a given capacity, the force per tieback must be greater than 0; the message names
        // the choice and the field it needs.
        QTest::newRow("given capacity of 0") << "tieback_capacity" << "given" << "tieback_force" << "0"
                                             << "\"Tieback capacity\" = given needs a \"Capacity per tieback\" greater than 0.";
    }

    void refusedEntriesNameTheField()
    {
        QFETCH(QString, choice);
        QFETCH(QString, word);
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, message);
        const DesignFormValues values = With(DesignFormValuesOf(DesignSettings{}),
                                             {{choice.toStdString(), word.toStdString()},
                                              {field.toStdString(), value.toStdString()}});
        // The defaults are the base, so only the two changed entries can be refused.
        const DesignFormResult form = DesignSettingsOfForm(values, DesignSettings{});
        QVERIFY(!form.settings);
        QCOMPARE(QString::fromStdString(form.message), message);
        // The field's name comes back with the message; the dialog uses it to put focus on that
        // field.
        QCOMPARE(QString::fromStdString(form.field), field);
    }

    void fieldsThatDoNotApplyKeepTheirValue()
    {
        // A user-defined factor left wrong after another format was chosen
        // neither blocks OK nor reaches the file.
        const DesignSettings opened = Parsed("tieback_capacity = given\ntieback_force = 250\n");
        // User-defined factors do not apply under the default safety format, and with no tieback
        // capacity the force per tieback does not apply.
        const DesignFormValues values = With(DesignFormValuesOf(opened), {{"user_tan_phi_factor", "-3"},
                                                                          {"tieback_capacity", "none"},
                                                                          {"tieback_force", "0"},
                                                                          {"passive_factor", "2"}});
        const DesignFormResult form = DesignSettingsOfForm(values, opened);
        QVERIFY2(form.settings, form.message.c_str());
        // The factor that applies is taken from the form.
        QCOMPARE(form.settings->safety.factors.passive, 2.0);
        // The wrong user-defined factor is not taken; the setting keeps 1, the value in the opened
        // settings.
        QCOMPARE(design::settingText(*form.settings, "user_tan_phi_factor"), std::string("1"));
        QCOMPARE(form.settings->tiebackCapacity, design::TiebackCapacity::None);
        // The 0 typed for the force is dropped and 250, the opened value, is kept.
        QCOMPARE(form.settings->tiebackForce, 250.0);
    }

    void unitsAndSectionText()
    {
        struct Case {
            DesignUnit unit;
            int system;
            const char* text;
        };
        // Each system number gives its own unit words: system 1 gives in, lb and psi; system 2
        // gives m, kN and kPa; system 3 gives the letters L and F/L².
        for (const Case& c : {Case{DesignUnit::Length, 1, "in"}, Case{DesignUnit::Force, 1, "lb"},
                              Case{DesignUnit::Area, 1, "in\xC2\xB2"}, Case{DesignUnit::Stress, 1, "psi"},
                              Case{DesignUnit::Length, 2, "m"}, Case{DesignUnit::Force, 2, "kN"},
                              Case{DesignUnit::Area, 2, "mm\xC2\xB2"}, Case{DesignUnit::Stress, 2, "kPa"},
                              Case{DesignUnit::Length, 3, "L"}, Case{DesignUnit::Stress, 3, "F/L\xC2\xB2"},
                              Case{DesignUnit::None, 2, ""}})
            QCOMPARE(DesignUnitText(c.unit, c.system), std::string(c.text));
        // At the defaults no section is chosen, and system 1 names grade A572 Gr 50 and the
        // project's wall unit as the pile spacing.
        QCOMPARE(DesignSectionText(DesignSettings{}, 1),
                 std::string("Section: none chosen, steel grade A572 Gr 50\nPile spacing: the wall unit Wa of the project"));
        // A chosen section and spacing, in system 2, give S355GP and the spacing in metres.
        QCOMPARE(DesignSectionText(Parsed("section = AZ 26\npile_spacing = 2.4\n"), 2),
                 std::string("Section: AZ 26, steel grade S355GP\nPile spacing: 2.4 m"));
    }

    // ---- The main window -----------------------------------------------

    void settingsSurviveSaveOpenAndSaveAs()
    {
        DesignFixture f(Anchored);
        // Read from the copied design file at start-up; opening it does not mark the project
        // modified.
        QCOMPARE(f.Settings().section, std::string("AZ 26"));
        QCOMPARE(f.Settings().tiebackForce, 300.0);
        QVERIFY(!f.Project().IsModified());

        // Data > Design Settings... with the mouse: a new factor typed, another
        // passive method chosen, its wall friction typed, OK.
        bool seen = false;
        // The dialog must fit at its opening size before anything is typed.
        WhenModalOpens<TDlgDesignSettings>([&seen](TDlgDesignSettings& dialog) {
            seen = true;
            QCOMPARE(Unreadable(dialog), QString());
            QCOMPARE(dialog.Choice("tieback_capacity").currentText(), QString("Given force per tieback"));
            QCOMPARE(dialog.Field("tieback_force").text(), QString("300"));
            QVERIFY(dialog.SectionNote().text().startsWith("Section: AZ 26, steel grade S355GP"));
            // Wall friction stays disabled until a passive method that uses it is chosen.
            QVERIFY(!dialog.Field("wall_friction_ratio").isEnabled());
            TypeIntoField(dialog.Field("passive_factor"), "2");
            ChooseInDropDown(dialog.Choice("passive_method"), "Lower bound (Lancellotta)");
            QVERIFY(dialog.Field("wall_friction_ratio").isEnabled());
            TypeIntoField(dialog.Field("wall_friction_ratio"), "0.5");
            ClickOk(dialog);
        });
        ChooseMenuItem(f.window, Command::DataDesignSettings);
        QVERIFY(seen);
        // OK with a change marks the project modified, so Save has something to write.
        QVERIFY(f.Project().IsModified());

        // Ctrl+S writes the design file beside the project and clears the modified mark.
        PressInWindow(f.window, Qt::Key_S, Qt::ControlModifier);
        QVERIFY(!f.Project().IsModified());
        const DesignSettings saved = Parsed(Content(f.DesignFile()));
        QCOMPARE(saved.safety.factors.passive, 2.0);
        QCOMPARE(saved.passiveMethod, design::PassiveMethod::LowerBound);
        QCOMPARE(saved.wallFrictionRatio, 0.5);
        QCOMPARE(saved.section, std::string("AZ 26"));  // what the dialog does not edit stays
        QCOMPARE(saved.tiebackForce, 300.0);
        // The saved bytes, kept to compare with what Save As and the reopened files hold.
        const std::string savedText = Content(f.DesignFile());

        // A new project has the defaults; File Open brings the settings back,
        // and the dialog opened with the keyboard (Alt+T, G) shows them.
        PressInWindow(f.window, Qt::Key_N, Qt::ControlModifier);
        // A new project has as many assumed settings as the parser gives for text with no settings
        // in it.
        QCOMPARE(f.Settings().assumed.size(), design::parseDesignSettings("").assumed.size());
        // Registered before Ctrl+O, which opens the file dialog.
        ChooseFileNamed("wall.tx5d", QDialogButtonBox::Open);
        PressInWindow(f.window, Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(f.Project().FileName, f.project.string());
        // Opening the saved file reads its design file too and does not mark the project modified.
        QVERIFY(!f.Project().IsModified());
        seen = false;
        WhenModalOpens<TDlgDesignSettings>([&seen](TDlgDesignSettings& dialog) {
            seen = true;
            QCOMPARE(dialog.Field("passive_factor").text(), QString("2"));
            QCOMPARE(dialog.Choice("passive_method").currentText(), QString("Lower bound (Lancellotta)"));
            QCOMPARE(dialog.Field("wall_friction_ratio").text(), QString("0.5"));
            QTest::keyClick(&dialog, Qt::Key_Escape);
        });
        // Alt+T then G goes to the main window's menu bar, so the window is made active first.
        BackToWindow(f.window);
        ChooseMenuItem(Qt::Key_T, {Qt::Key_G});
        QVERIFY(seen);

        // Save As: the design file goes with the project to its new name;
        // the old one stays as it was.
        ChooseFileNamed("copy.tx5d", QDialogButtonBox::Save);
        // Ctrl+Shift+S is Save As; the file dialog registered above answers it with copy.tx5d.
        PressInWindow(f.window, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(f.Project().FileName, f.Beside("copy.tx5d").string());
        // The copy's design file holds the same bytes as the file saved earlier.
        QCOMPARE(Content(f.Beside("copy.tx5design")), savedText);
        QCOMPARE(Content(f.DesignFile()), savedText);

        // The recent files reopen a project with its settings: change the
        // copy's, then open wall.tx5d again from the File menu's list.
        WhenModalOpens<TDlgDesignSettings>([](TDlgDesignSettings& dialog) {
            // Only the copy's stages change, so the two design files now differ.
            ChooseInDropDown(dialog.Choice("stages"), "Every case");
            ClickOk(dialog);
        });
        ChooseMenuItem(f.window, Command::DataDesignSettings);
        PressInWindow(f.window, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(Parsed(Content(f.Beside("copy.tx5design"))).stages, design::StagesChecked::Every);
        BackToWindow(f.window);
        // After Save As, copy.tx5d is the latest file, so the second entry of the File menu's list
        // is wall.tx5d.
        ChooseMenuItem(Qt::Key_F, {Qt::Key_2});
        QCOMPARE(f.Project().FileName, f.project.string());
        // wall.tx5d's own design file is read again: stages still final, the lower bound method
        // kept from its earlier save.
        QCOMPARE(f.Settings().stages, design::StagesChecked::Final);
        QCOMPARE(f.Settings().passiveMethod, design::PassiveMethod::LowerBound);
        BackToWindow(f.window);
        // Opening wall.tx5d made copy.tx5d the second entry, so the same keys open the copy with
        // its stages set to every case.
        ChooseMenuItem(Qt::Key_F, {Qt::Key_2});
        QCOMPARE(f.Project().FileName, f.Beside("copy.tx5d").string());
        QCOMPARE(f.Settings().stages, design::StagesChecked::Every);
    }

    void aProjectWithoutADesignFileKeepsTheDefaults()
    {
        DesignFixture f(Cantilever);
        // A missing design file gives no message.
        QVERIFY(f.messages.isEmpty());
        QVERIFY(!f.window.Session().HasDesignFile());
        QVERIFY(!f.Project().IsModified());
        // Compared as file text, so every setting equals the defaults.
        QCOMPARE(design::designSettingsText(f.Settings()), design::designSettingsText(DesignSettings{}));

        // OK without a change and Cancel after one leave the project as it was.
        WhenModalOpens<TDlgDesignSettings>([](TDlgDesignSettings& dialog) { ClickOk(dialog); });
        // OK without a change must leave the project unmodified; that is checked after the Cancel
        // below.
        ChooseMenuItem(f.window, Command::DataDesignSettings);
        // Registered for the second opening of the dialog.
        WhenModalOpens<TDlgDesignSettings>([](TDlgDesignSettings& dialog) {
            TypeIntoField(dialog.Field("passive_factor"), "3");
            ChooseInDropDown(dialog.Choice("safety_format"), "Increased embedment");
            QTest::mouseClick(dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel), Qt::LeftButton);
        });
        ChooseMenuItem(f.window, Command::DataDesignSettings);
        QVERIFY(!f.Project().IsModified());
        // Cancel drops the 3 typed and the format chosen; the factor stays at the default 1.5.
        QCOMPARE(f.Settings().safety.factors.passive, 1.5);

        // Save writes the project only.
        PressInWindow(f.window, Qt::Key_S, Qt::ControlModifier);
        // Nothing was set, so no design file is written beside the project.
        QVERIFY(!fs::exists(f.DesignFile()));
    }

    void anEntryThatIsRefusedKeepsTheDialogOpenAndARunSavesTheFile()
    {
        DesignFixture f(Cantilever);
        int refusals = 0;
        WhenModalOpens<TDlgDesignSettings>([&f, &refusals](TDlgDesignSettings& dialog) {
            // Absolute length needs an absolute limit greater than 0, and the field holds none
            // yet, so the first OK is refused.
            ChooseInDropDown(dialog.Choice("deflection_limit"), "Absolute length");
            ClickOk(dialog);  // an absolute limit of 0
            // A refused entry leaves the dialog open for another try.
            QVERIFY(dialog.isVisible());
            // Counted while the dialog is still open: this refusal gives exactly one message.
            refusals = f.messages.size();
            // Focus goes to the field the message names.
            QVERIFY(dialog.Field("deflection_length").hasFocus());
            TypeIntoField(dialog.Field("deflection_length"), "0.05");
            ClickOk(dialog);
        });
        ChooseMenuItem(f.window, Command::DataDesignSettings);
        QCOMPARE(refusals, 1);
        QCOMPARE(f.messages.front(), QString("\"Deflection limit\" = absolute needs a \"Absolute limit\" greater than 0."));
        QCOMPARE(f.Settings().deflectionLimit, design::DeflectionLimit::Absolute);
        QCOMPARE(f.Settings().deflectionLength, 0.05);
        QVERIFY(f.Project().IsModified());

        // A run saves the project first, its design file with it.
        BackToWindow(f.window);
        // Running the analysis saves the modified project first, and its design file with it.
        ClickToolButton(f.window, Command::RunAnalysis);
        QVERIFY(!f.Project().IsModified());
        QCOMPARE(Parsed(Content(f.DesignFile())).deflectionLength, 0.05);
    }

    void aBadDesignFileGivesItsMessageAndTheDefaults()
    {
        const fs::path examples(TRUVEX_EXAMPLES_DIR);
        ShownWindow f;
        const fs::path project = fs::path(f.dir.path().toStdString()) / "wall.tx5d";
        fs::copy_file(examples / (std::string(Cantilever) + ".tx5d"), project);
        // A negative factor on passive resistance, which the parser refuses when the project
        // opens.
        const std::string bad = "passive_factor = -1\n";
        // Written beside the project before Start, so it is read as the project opens.
        std::ofstream(design::designFileFor(project)) << bad;
        f.window.resize(1024, 720);
        f.window.Start({"truvex", QString::fromStdString(project.string())});
        QVERIFY(QTest::qWaitForWindowActive(&f.window));

        // One message: it starts with the design file's path, gives the reason, and ends by saying
        // the defaults are used.
        QCOMPARE(f.messages.size(), 1);
        QVERIFY2(f.messages.front().startsWith(QString::fromStdString(design::designFileFor(project).string())),
                 qPrintable(f.messages.front()));
        QVERIFY(f.messages.front().contains("passive_factor must be a number greater than 0"));
        QVERIFY(f.messages.front().endsWith("The default design settings are used."));
        // Falling back to the defaults does not mark the project modified.
        QVERIFY(!f.Project().IsModified());
        QCOMPARE(f.window.Session().DesignSettings().safety.factors.passive, 1.5);

        // Saved without new settings, the file is left for the user to mend.
        PressInWindow(f.window, Qt::Key_S, Qt::ControlModifier);
        // Saving without new settings leaves the bad file exactly as it was.
        QCOMPARE(Content(design::designFileFor(project)), bad);
        WhenModalOpens<TDlgDesignSettings>([](TDlgDesignSettings& dialog) {
            TypeIntoField(dialog.Field("passive_factor"), "1.75");
            ClickOk(dialog);
        });
        ChooseMenuItem(f.window, Command::DataDesignSettings);
        PressInWindow(f.window, Qt::Key_S, Qt::ControlModifier);
        // Once the dialog sets a factor, Save replaces the bad file with one that parses.
        QCOMPARE(Parsed(Content(design::designFileFor(project))).safety.factors.passive, 1.75);
    }
};

}  // namespace truvex

// Creates the application and runs each private slot, feeding every _data slot's rows to the test
// of the same name.
QTEST_MAIN(truvex::DesignSettingsTest)
#include "main_design_settings_test.moc"
