/*
 * Shows a read-only explanation of staged analysis above a check box and a stage-count field with
 * up and down buttons. The count field holds the only state: StageCount reads it back, and the
 * check box and arrow buttons compute a new count from it with StageCountForSwitch or
 * StageCountStepped and write that back through ShowCount. The constructor shows the given count,
 * ticks the box when the count is above 1, and enables the count controls only in that case.
 */
#include "StageDialog.h"

#include "commands/StageOptions.h"
#include "widgets/DataEdit.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace truvex {

const char* const TDlgStage::Explanation =
    "TRUVEX provides users with a convenient tool to study\n"
    "and to compare the predicted  deflection, bending moment, \n"
    "and shear at different stages of construction based on a\n"
    "simplified approach.\n"
    "\n"
    "The program will not trace the stress history of soil and\n"
    "structure at each stage.  Instead, the program will use the\n"
    "earth pressure, restrained boundary conditions, and soil\n"
    "resistance curves (p-y curves) at each stage as the initial\n"
    "condition to evaluate the behavior of the system without\n"
    "considering any effect due to the stress history.\n"
    "\n"
    "However, the p-y resistance curves will be generated based\n"
    "on the excavation depth, wall height, and water table at\n"
    "each new stage to reflect the change in soil resistance.\n"
    "\n"
    "This approach is not a rigorous procedure but it provides the\n"
    "user with general ideas about the possible pattern of\n"
    "deformation and stress in the system. It completely relies \n"
    "on the user's judgement to interpret the predicted results.";

TDlgStage::TDlgStage(int stageCount, InformationHandler showInformation, QWidget* parent)
    : QDialog(parent),
      staged_(new QCheckBox("Conduct &Staged-Construction Analysis", this)),
      count_(new TDataEdit(this)),
      up_(new QToolButton(this)),
      down_(new QToolButton(this))
{
    setWindowTitle("Staged Construction Options");
    auto* layout = new QVBoxLayout(this);
    auto* text = new QPlainTextEdit(Explanation, this);
    text->setReadOnly(true);
    text->setMinimumSize(text->fontMetrics().horizontalAdvance(QString(62, 'x')), text->fontMetrics().lineSpacing() * 21);
    layout->addWidget(text);
    layout->addWidget(staged_);

    // The field takes whole numbers from 1 to MaxStagedCount, and its entry messages go to the
    // given handler.
    count_->OnInformation = std::move(showInformation);
    count_->SetIntegerOnly(true);
    count_->SetMaxVal(MaxStagedCount);
    count_->SetMinVal(1);
    auto* label = new QLabel("Enter the total number of stages (Max. = 5, Min =2)", this);
    label->setBuddy(count_);
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    auto* row = new QGridLayout;
    // The label and the field span both grid rows, so the up and down arrows stack beside them.
    row->addWidget(label, 0, 0, 2, 1);
    row->addWidget(count_, 0, 1, 2, 1);
    row->addWidget(up_, 0, 2);
    row->addWidget(down_, 1, 2);
    layout->addLayout(row);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &TDlgStage::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TDlgStage::reject);
    // clicked is not emitted by setChecked, so ticking the box in the constructor does not
    // recompute the count.
    connect(staged_, &QCheckBox::clicked, this, [this](bool on) {
        ShowCount(StageCountForSwitch(StageCount(), on));
        EnableCount(on);
    });
    connect(up_, &QToolButton::clicked, this, [this] { ShowCount(StageCountStepped(StageCount(), true)); });
    connect(down_, &QToolButton::clicked, this, [this] { ShowCount(StageCountStepped(StageCount(), false)); });

    // The count is shown before the box is ticked, and both follow the same rule (a count above
    // 1).
    ShowCount(stageCount);
    staged_->setChecked(stageCount > 1);
    EnableCount(stageCount > 1);
}

int TDlgStage::StageCount() const
{
    try {
        // Example: an entry of 2.6 gives 3. An entry that does not evaluate gives 1, the value the
        // constructor treats as not staged.
        return static_cast<int>(std::lround(count_->Number()));
    } catch (const std::exception&) {
        return 1;
    }
}

void TDlgStage::ShowCount(int count) { count_->SetNumber(count); }

void TDlgStage::EnableCount(bool enabled)
{
    // The casts give the initializer list a single element type.
    for (QWidget* control : {static_cast<QWidget*>(count_), static_cast<QWidget*>(up_), static_cast<QWidget*>(down_)})
        control->setEnabled(enabled);
}

// The button box is connected to this override, so accepting from the buttons passes the field's
// check first.
void TDlgStage::accept()
{
    // A count that is not a whole number from 1 to 5 keeps the dialog open.
    if (count_->ExitCheck())
        QDialog::accept();
}

}  // namespace truvex
