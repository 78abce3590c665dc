/*
 * Lets the user pick a wall section from a private copy of the library. chosen_ holds the name
 * that the tree's current item carries under SectionRole. FillTree rebuilds the tree from the
 * search text; ShowChoice derives the property table, the spacing row and the OK state from
 * chosen_, and ShowRigidity redoes the stiffness text whenever the section, grade or spacing
 * changes. Libraries added from files are merged into the copy and kept with their paths so the
 * caller can take them after the dialog closes. Choice reads the widgets at the moment it is
 * called.
 */
#include "SectionPicker.h"

#include "entry/Units.h"
#include "widgets/DataEdit.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <limits>
#include <stdexcept>

namespace truvex {

namespace {

// Only section items store a name under this role; range headings carry none, and the choice is
// read from here rather than from the display text.
constexpr int SectionRole = Qt::UserRole;

QString Text(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

TDlgSectionPicker::TDlgSectionPicker(design::SectionLibrary library, TPickerWall wall, const TSectionChoice& initial,
                                     InformationHandler showInformation, QWidget* parent)
    : QDialog(parent),
      library_(std::move(library)),
      wall_(wall),
      showInformation_(std::move(showInformation)),
      chosen_(initial.Section),
      search_(new QLineEdit(this)),
      tree_(new QTreeWidget(this)),
      properties_(new QTableWidget(0, 3, this)),
      grade_(new QComboBox(this)),
      spacingLabel_(new QLabel("Pile &spacing", this)),
      spacing_(new TDataEdit(this)),
      spacingUnit_(new QLabel(this)),
      rigidity_(new QLabel(this)),
      addLibrary_(new QPushButton("Add &Library...", this))
{
    setWindowTitle("Wall Section");

    auto* searchLabel = new QLabel("Sea&rch", this);
    searchLabel->setBuddy(search_);
    search_->setPlaceholderText("part of a name, e.g. AZ 26");
    search_->setClearButtonEnabled(true);
    auto* treeLabel = new QLabel("Se&ctions", this);
    treeLabel->setBuddy(tree_);
    tree_->setHeaderHidden(true);
    tree_->setMinimumWidth(tree_->fontMetrics().horizontalAdvance(QString(24, 'x')));

    properties_->setHorizontalHeaderLabels({"Property", "Value", "Unit"});
    properties_->verticalHeader()->hide();
    properties_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    properties_->setFocusPolicy(Qt::NoFocus);
    properties_->setSelectionMode(QAbstractItemView::NoSelection);
    properties_->setWordWrap(true);
    properties_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    properties_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    properties_->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    properties_->setMinimumWidth(properties_->fontMetrics().horizontalAdvance(QString(60, 'x')));

    auto* gradeLabel = new QLabel("Steel &grade", this);
    gradeLabel->setBuddy(grade_);
    for (const design::SteelGrade& grade : design::steelGrades())
        grade_->addItem(Text(grade.name));
    // When the initial grade is not in the list, the combo box keeps its first grade.
    grade_->setCurrentText(Text(initial.Grade));

    spacingLabel_->setBuddy(spacing_);
    spacing_->SetCaption("Pile Spacing");
    spacing_->SetUnitsString("L");
    spacing_->SetUnits(wall_.Units);
    spacing_->SetMinVal(0);
    // The upper bound is the largest long double, so only the lower bound of 0 limits the spacing.
    spacing_->SetMaxVal(std::numeric_limits<long double>::max());
    spacing_->OnInformation = showInformation_;
    spacing_->SetNumber(initial.PileSpacing);
    // The unit shown beside the field comes from the same "L" code and unit system that the field
    // itself uses.
    spacingUnit_->setText("(" + Text(EntryUnitText("L", wall_.Units)) + ")");

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(addLibrary_);
    bottom->addStretch(1);
    bottom->addWidget(buttons);

    auto* left = new QVBoxLayout;
    left->addWidget(searchLabel);
    left->addWidget(search_);
    left->addWidget(treeLabel);
    left->addWidget(tree_, 1);

    auto* choice = new QGridLayout;
    choice->addWidget(gradeLabel, 0, 0);
    choice->addWidget(grade_, 0, 1);
    choice->addWidget(spacingLabel_, 1, 0);
    choice->addWidget(spacing_, 1, 1);
    choice->addWidget(spacingUnit_, 1, 2);
    choice->setColumnStretch(3, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(properties_, 1);
    right->addLayout(choice);
    right->addWidget(rigidity_);

    auto* panes = new QHBoxLayout;
    panes->addLayout(left, 2);
    panes->addLayout(right, 5);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(panes, 1);
    layout->addLayout(bottom);

    // The tab order visits the search, the tree and the choice fields, then OK and Cancel, and Add
    // Library last, whatever the layout order is.
    setTabOrder(search_, tree_);
    setTabOrder(tree_, grade_);
    setTabOrder(grade_, spacing_);
    setTabOrder(spacing_, ok_);
    setTabOrder(ok_, buttons->button(QDialogButtonBox::Cancel));
    setTabOrder(buttons->button(QDialogButtonBox::Cancel), addLibrary_);

    connect(search_, &QLineEdit::textChanged, this, [this] { FillTree(); });
    // FillTree blocks this signal while it rebuilds, so this runs only when the user moves in the
    // tree. A null item empties chosen_.
    connect(tree_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        chosen_ = item ? item->data(0, SectionRole).toString().toStdString() : std::string();
        ShowChoice();
    });
    connect(grade_, &QComboBox::currentTextChanged, this, [this] { ShowRigidity(); });
    connect(spacing_, &QLineEdit::textChanged, this, [this] { ShowRigidity(); });
    connect(addLibrary_, &QPushButton::clicked, this, [this] { AddLibrary(); });
    // The spacing is checked only while its row is visible, so a section that is not per pile
    // ignores the hidden field. An entry that fails the check keeps the dialog open.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (spacing_->isVisible() && !spacing_->ExitCheck())
            return;
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    FillTree();
    ShowChoice();
    // The lists and the property table readable at once, sources included.
    resize(fontMetrics().horizontalAdvance(QString(110, 'x')), fontMetrics().height() * 34);
    // Focus starts in the tree so the arrow keys move through the sections at once.
    tree_->setFocus();
}

TSectionChoice TDlgSectionPicker::Choice() const
{
    // PileSpacing starts at 0 and stays 0 when Number throws; the grade is the combo box's text as
    // shown.
    TSectionChoice choice{chosen_, grade_->currentText().toStdString(), 0};
    try {
        choice.PileSpacing = static_cast<double>(spacing_->Number());
    } catch (const std::exception&) {
        // An entry that does not evaluate leaves no spacing: the choice is refused.
    }
    return choice;
}

void TDlgSectionPicker::FillTree()
{
    // Items are recreated, so the previous choice is found again by name. The blocker stops
    // clear() and setCurrentItem from emitting currentItemChanged, so chosen_ is set once below
    // and ShowChoice runs once.
    const std::string keep = chosen_;
    const QSignalBlocker quiet(tree_);
    tree_->clear();
    QTreeWidgetItem* current = nullptr;
    for (const TSectionRange& range : SectionRanges(library_, search_->text().toStdString())) {
        auto* rangeItem = new QTreeWidgetItem(tree_, {Text(range.Range)});
        // Range headings are enabled but not selectable.
        rangeItem->setFlags(Qt::ItemIsEnabled);
        for (const design::Section* section : range.Sections) {
            auto* item = new QTreeWidgetItem(rangeItem, {Text(section->name)});
            item->setData(0, SectionRole, Text(section->name));
            if (section->name == keep)
                current = item;
        }
    }
    tree_->expandAll();
    // Typing on narrows the list; a single match is the one meant.
    if (!current && !search_->text().isEmpty() && tree_->topLevelItemCount() == 1 &&
        tree_->topLevelItem(0)->childCount() == 1)
        current = tree_->topLevelItem(0)->child(0);
    // Example: a search that leaves one range holding one section selects that section even if
    // nothing was chosen before; two matches, or an empty search, select nothing new.
    if (current) {
        tree_->setCurrentItem(current);
        tree_->scrollToItem(current);
    }
    // If the old choice no longer matches and there is no single match, chosen_ becomes empty, and
    // ShowChoice then disables OK.
    chosen_ = current ? current->data(0, SectionRole).toString().toStdString() : std::string();
    ShowChoice();
}

void TDlgSectionPicker::ShowChoice()
{
    // With no section for chosen_, the table is emptied, the spacing row is hidden and OK is
    // disabled.
    const design::Section* section = library_.findSection(chosen_);
    const std::vector<TPropertyLine> lines =
        section ? SectionPropertyLines(*section, DesignUnitsOf(wall_.Units)) : std::vector<TPropertyLine>{};
    properties_->setRowCount(static_cast<int>(lines.size()));
    for (int row = 0; row < properties_->rowCount(); ++row) {
        const TPropertyLine& line = lines[static_cast<std::size_t>(row)];
        properties_->setItem(row, 0, new QTableWidgetItem(Text(line.Caption)));
        properties_->setItem(row, 1, new QTableWidgetItem(Text(line.Value)));
        properties_->setItem(row, 2, new QTableWidgetItem(Text(line.Unit)));
    }
    properties_->resizeRowsToContents();
    // The spacing row appears only for shapes that design::perPile accepts.
    const bool perPile = section && design::perPile(section->shape);
    spacingLabel_->setVisible(perPile);
    spacing_->setVisible(perPile);
    spacingUnit_->setVisible(perPile);
    ok_->setEnabled(section != nullptr);
    ShowRigidity();
}

void TDlgSectionPicker::ShowRigidity()
{
    // With no choice there is nothing to compute, so the label prompts for one.
    if (chosen_.empty()) {
        rigidity_->setText("Choose a section in the list.");
        return;
    }
    try {
        // Choice supplies a spacing of 0 when the field does not evaluate. If the calculation
        // refuses the choice with invalid_argument, its message takes the place of the stiffness.
        const double rigidity = ChoiceFlexuralRigidity(library_, Choice(), wall_.Units, wall_.ActiveWidth);
        rigidity_->setText("Wall stiffness EI per wall unit: " + Text(RigidityText(rigidity, wall_.Units)));
    } catch (const std::invalid_argument& refused) {
        rigidity_->setText("Wall stiffness EI: not available, " + Text(refused.what()) + ".");
    }
}

void TDlgSectionPicker::AddLibrary()
{
    QFileDialog dialog(this, "Add Section Library");
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({"Section libraries (*.csv)", "All files (*)"});
    // Cancelling, or confirming with no file, leaves the libraries unchanged.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const std::string path = dialog.selectedFiles().front().toStdString();
    try {
        // The file is read into a separate library first, so a read failure leaves library_ and
        // added_ as they were and only shows the error.
        design::SectionLibrary added = design::SectionLibrary::read(path);
        library_.add(added);
        // The library is merged into the working copy before it is moved into added_ along with
        // its path.
        added_.push_back({path, std::move(added)});
    } catch (const std::exception& error) {
        showInformation_(this, Text(error.what()));
        return;
    }
    // The tree is refilled so the new sections appear under the current search, and the choice is
    // kept if it still matches.
    FillTree();
}

}  // namespace truvex
