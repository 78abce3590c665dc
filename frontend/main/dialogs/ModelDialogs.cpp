/*
 * Implements the Data model dialogs. TModelDialog holds the shared links and the commit and close
 * rules: the entry with the focus must pass its check before Store writes anything. TFieldsDialog
 * binds each number field to a member of a value type, loading through read_ and storing through
 * write_, and the Wall Properties and Wall Configuration dialogs build their layouts on it.
 * TDlgTitle edits a single text line, and TDlgTableEntry wraps a button that opens one table,
 * optionally behind a switch.
 */
#include "ModelDialogs.h"

#include "entry/Units.h"
#include "widgets/DataEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

#include <limits>

namespace truvex {

namespace {

// Used as the min or max of a field that has no limit on that side.
constexpr long double NoLimit = std::numeric_limits<long double>::max();

void ShowAgain(QWidget* dialog)
{
    // Made active again once the activation that is under way is over.
    QMetaObject::invokeMethod(
        dialog,
        [dialog] {
            // Acts only when the dialog sits in an MDI subwindow that still belongs to an area;
            // otherwise it does nothing.
            if (auto* frame = qobject_cast<QMdiSubWindow*>(dialog->parentWidget()); frame && frame->mdiArea())
                frame->mdiArea()->setActiveSubWindow(frame);
        },
        Qt::QueuedConnection);
}

}  // namespace

// ---- Common behaviour --------------------------------------------------

TModelDialog::TModelDialog(const QString& title, TDialogLinks links, QWidget* parent)
    : QWidget(parent), links_(std::move(links))
{
    setWindowTitle(title);
}

// The public entry point; each subclass supplies its own Load.
void TModelDialog::LoadEntries() { Load(); }

bool TModelDialog::FocusedEntryValid()
{
    // Passes when the focus is not on a TDataEdit or the field is valid; otherwise ExitCheck
    // decides and its result is returned.
    auto* field = qobject_cast<TDataEdit*>(focusWidget());
    return !field || field->IsValid() || field->ExitCheck();
}

bool TModelDialog::CommitEntries()
{
    // On a bad entry nothing is stored, and the dialog is made active again after the current
    // window switch so the user comes back to it.
    if (!FocusedEntryValid()) {
        ShowAgain(this);
        return false;
    }
    Store();
    return true;
}

void TModelDialog::closeEvent(QCloseEvent* event)
{
    // A bad entry cancels the close, and the window stays open with nothing stored.
    if (!FocusedEntryValid()) {
        event->ignore();
        return;
    }
    Store();
    event->accept();
}

QPushButton* TModelDialog::TableButton(const QString& text, const char* table)
{
    auto* button = new QPushButton(text, this);
    // table is captured as a pointer, so the text it points to must outlive the button; the string
    // literals in the specs do.
    connect(button, &QPushButton::clicked, this, [this, table] { links_.OpenTable(table); });
    return button;
}

TFieldRow AddField(QGridLayout& grid, int row, const TFieldSpec& spec, const TDialogLinks& links)
{
    // The widgets start without a parent; adding them to the grid parents them to the widget that
    // the grid's layout belongs to.
    auto* label = new QLabel(spec.label);
    auto* edit = new TDataEdit;
    edit->OnInformation = links.ShowInformation;
    edit->SetIntegerOnly(spec.integerOnly);
    edit->SetMaxVal(spec.max);
    edit->SetMinVal(spec.min);
    edit->SetCaption(spec.caption);
    edit->SetUnitsString(spec.unitCode);
    auto* unitLabel = new QLabel;
    label->setBuddy(edit);
    grid.addWidget(label, row, 0);
    grid.addWidget(edit, row, 1);
    grid.addWidget(unitLabel, row, 2);
    // textEdited fires only on user edits and not on setText in Load, so loading never marks the
    // project as modified.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [changed = links.SetModified] { changed(); });
    return {edit, unitLabel};
}

template <class Values>
void TFieldsDialog<Values>::Load()
{
    const Values values = read_();
    const int units = Links().Units();
    for (Binding& field : fields_) {
        TDataEdit& edit = *field.row.edit;
        // The project's units are set before the number is written. The text that results is saved
        // in loaded, so Store can tell which fields the user changed.
        edit.SetUnits(units);
        edit.SetNumber(field.get(values));
        field.loaded = edit.text();
        const std::string unit = EntryUnitText(edit.UnitsString().toStdString(), units);
        // An empty unit text clears the unit label; any other text is shown in brackets.
        field.row.unit->setText(unit.empty() ? QString() : "(" + QString::fromStdString(unit) + ")");
    }
}

template <class Values>
void TFieldsDialog<Values>::Store()
{
    Values values = read_();
    for (const Binding& field : fields_) {
        // An untouched field is skipped, so the project's value goes back as it was read and never
        // through the displayed text.
        if (field.row.edit->text() == field.loaded)
            continue;
        try {
            field.set(values, field.row.edit->Number());
        } catch (const std::exception&) {
            // An entry that does not evaluate keeps the project's value.
        }
    }
    // write_ runs even when no field changed, with the values that were just read.
    write_(values);
}

// ---- Project Title -----------------------------------------------------

TDlgTitle::TDlgTitle(TDialogLinks links, std::function<std::string()> read,
                     std::function<void(const std::string&)> write)
    : TModelDialog("Project Title", std::move(links)),
      title_(new QLineEdit(this)),
      read_(std::move(read)),
      write_(std::move(write))
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Enter text line for project description:", this));
    // The entry is limited to MaxTitleLength characters, and the box is at least sixty characters
    // wide.
    title_->setMaxLength(MaxTitleLength);
    title_->setMinimumWidth(title_->fontMetrics().horizontalAdvance(QString(60, 'x')));
    layout->addWidget(title_);
    connect(title_, &QLineEdit::textEdited, this, [this] { Links().SetModified(); });
}

void TDlgTitle::Load() { title_->setText(QString::fromStdString(read_())); }
void TDlgTitle::Store() { write_(title_->text().toStdString()); }

// ---- Wall Properties ---------------------------------------------------

TDlgWallProperties::TDlgWallProperties(TDialogLinks links, std::function<TWallPropertiesData()> read,
                                       std::function<void(const TWallPropertiesData&)> write)
    : TFieldsDialog("Wall Properties", std::move(links), std::move(read), std::move(write))
{
    auto* grid = new QGridLayout(this);
    // The edits of every field call the same SetModified of these links.
    const TDialogLinks& changed = Links();
    using V = TWallPropertiesData;
    // Accepts only whole numbers from 1 to 300; the other fields in this dialog have no limits.
    Bind(AddField(*grid, 0, {"&Increments (nodes)", "&Increments (nodes)", "", 1, 300, true}, changed),
         &V::IncrementCount);
    Bind(AddField(*grid, 1, {"Increment Length (in)", "Increment Length", "L", -NoLimit, NoLimit}, changed),
         &V::IncrementLength);
    Bind(AddField(*grid, 2,
                  {"Maximum Allowable Deflection for computation iteration (in)",
                   "Maximum Allowable Deflection for computation iteration", "L", -NoLimit, NoLimit},
                  changed),
         &V::MaxDeflection);
    // A hint in a fourth column, beside the deflection field.
    grid->addWidget(new QLabel("(Approx.10% of the wall height)  ", this), 2, 3);
    Bind(AddField(*grid, 3,
                  {"Deflection Closure Tolerance (in)", "Deflection Closure Tolerance", "L", -NoLimit, NoLimit},
                  changed),
         &V::ClosureTolerance);
    Bind(AddField(*grid, 4, {"Free Height of Wall (ft)", "Free Height of Wall", "L2", -NoLimit, NoLimit}, changed),
         &V::FreeHeight);
    grid->addWidget(new QLabel("Wall Stiffness (EI)", this), 5, 0);
    auto* stiffness = new QHBoxLayout;
    stiffness->addWidget(TableButton("Enter Section Data", "PileSect"));
    // Alt+S belongs to the Stage Construction menu of the main window.
    section_ = new QPushButton("S&ection...", this);
    connect(section_, &QPushButton::clicked, this, [this] { Links().PickSection(); });
    summary_ = new QLabel(this);
    stiffness->addWidget(section_);
    stiffness->addWidget(summary_, 1);
    grid->addLayout(stiffness, 5, 1, 1, 3);
}

void TDlgWallProperties::Load()
{
    TFieldsDialog::Load();
    // The section summary is not a bound field, so it is refreshed from the links after the fields
    // are loaded.
    summary_->setText(QString::fromStdString(Links().SectionSummary()));
}

// ---- Wall Configuration ------------------------------------------------

TDlgWallConfiguration::TDlgWallConfiguration(TDialogLinks links, std::function<TWallConfigurationData()> read,
                                             std::function<void(const TWallConfigurationData&)> write)
    : TFieldsDialog("Wall Configuration", std::move(links), std::move(read), std::move(write))
{
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(new TModelPicture(PictureKind::WallConfiguration, this), 0, Qt::AlignTop);
    auto* right = new QVBoxLayout;
    layout->addLayout(right);
    auto* group = new QGroupBox("Wall Configuration", this);
    right->addWidget(group);
    auto* grid = new QGridLayout(group);
    const TDialogLinks& changed = Links();
    using V = TWallConfigurationData;
    int row = 0;
    // note adds a label across all three columns and moves row on, so notes and fields share one
    // running row count.
    auto note = [&](const char* text) { grid->addWidget(new QLabel(text), row++, 0, 1, 3); };
    Bind(AddField(*grid, row++, {"&Free Height of Wall, H (ft)", "&Free Height of Wall, H", "L2", -1000000, 1000000},
                  changed),
         &V::FreeHeight);
    Bind(AddField(*grid, row++,
                  {"&Width for Active Earth Press. Calculation, Wa (in)",
                   "&Width for Active Earth Press. Calculation, Wa", "L", -NoLimit, 1200},
                  changed),
         &V::ActiveWidth);
    note("Typically Wa is the center-to-center spacing of wall units.");
    Bind(AddField(*grid, row++,
                  {"&Depth to the Water Table in backfill side, DWb (ft)",
                   "&Depth to the Water Table in backfill side, DWb", "L2", -NoLimit, 1000000},
                  changed),
         &V::WaterDepthBackfill);
    Bind(AddField(*grid, row++,
                  {"Width for Generating &p-y Soil Resistance, Wp (in)",
                   "Width for Generating &p-y Soil Resistance, Wp", "L", -NoLimit, 120},
                  changed),
         &V::ResistanceWidth);
    note("Typically Wp is the selected width (diameter) of each wall unit.");
    note("TRUVEX automatically calculates soil resistance (p) multipliers");
    note("as group reduction factors when Wa<=3Wp.");
    Bind(AddField(*grid, row++,
                  {"&Depth to the Water Table in excavation side, DWe (ft)",
                   "&Depth to the Water Table in excavation side, DWe", "L2", -NoLimit, 1000000},
                  changed),
         &V::WaterDepthExcavation);
    // The remaining fields sit in a second grid below the group box.
    auto* fields = new QGridLayout;
    right->addLayout(fields);
    Bind(AddField(*fields, 0,
                  {"Modification Factor for Active Earth Pressure", "Modification Factor for Active Earth Pressure",
                   "", -NoLimit, 1000},
                  changed),
         &V::ActivePressureFactor);
    fields->addWidget(new QLabel("Note:  TRUVEX uses this factor as multiplier to the active earth pressure internally\n"
                                 "generated by TRUVEX from the soil behind the wall and from the surcharge."),
                      1, 0, 1, 3);
    // The slope is limited to -45 to 45 degrees.
    Bind(AddField(*fields, 2, {"Slope of the backfill, Beta (deg.)", "Slope of the backfill, Beta", "deg.", -45, 45},
                  changed),
         &V::BackfillSlope);
    Bind(AddField(*fields, 3,
                  {"Uniform Distributed Load at the top of backfill side  (lbs/ft^2)",
                   "Uniform Distributed Load at the top of backfill side ", "F/L2^2", -NoLimit, 10000000},
                  changed),
         &V::UniformSurcharge);
    right->addStretch();
}

// ---- Dialogs around one table ------------------------------------------

TDlgTableEntry::TDlgTableEntry(const TTableDialogSpec& spec, TDialogLinks links, std::function<bool()> read,
                               std::function<void(bool)> write)
    : TModelDialog(spec.title, std::move(links)),
      spec_(spec),
      button_(TableButton(spec.buttonText, spec.table)),
      read_(std::move(read)),
      write_(std::move(write))
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new TModelPicture(spec.picture, this));
    // Only a spec with switch text gets a checkbox; without one, Load and Store do nothing.
    if (spec.switchText) {
        switch_ = new QCheckBox(spec.switchText, this);
        layout->addWidget(switch_);
        // clicked fires on user clicks only, not on setChecked in Load. Turning the switch off
        // disables the table button and closes the table's window.
        connect(switch_, &QCheckBox::clicked, this, [this](bool on) {
            button_->setEnabled(on);
            if (!on)
                Links().CloseTable(spec_.table);
            Links().SetModified();
        });
    }
    layout->addWidget(button_);
}

void TDlgTableEntry::Load()
{
    if (!switch_)
        return;
    switch_->setChecked(read_());
    // The button's enabled state follows the switch as it was read.
    button_->setEnabled(switch_->isChecked());
}

void TDlgTableEntry::Store()
{
    // Only the switch is written back.
    if (switch_)
        write_(switch_->isChecked());
}

}  // namespace truvex
