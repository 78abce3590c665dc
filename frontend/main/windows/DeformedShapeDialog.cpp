/*
 * Builds the Deformed Shape tool window and keeps its own copy of the options in step with its
 * controls. Each checkbox toggle and each accepted factor text updates options_ and emits
 * optionsChanged with the whole set. The spin box serves only as an up/down stepper and is reset
 * to zero after every step, so its arrows never build up a position. A step writes the new factor
 * into the edit field, and the field's textChanged then runs FactorEdited, so the factor is parsed
 * and reported in one place.
 */
#include "DeformedShapeDialog.h"

#include "util/MorString.h"
#include "views/DeformedFactor.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>

#include <cmath>

namespace truvex {

TDlgDeformedShape::TDlgDeformedShape(const TDeformedOptions& options, QWidget* parent)
    : QWidget(parent),
      options_(options),
      showDeformed_(new QCheckBox("Show Deformed Shape", this)),
      showUndeformed_(new QCheckBox("Show Undeformed Model", this)),
      factorEdit_(new QLineEdit(this)),
      upDown_(new QSpinBox(this))
{
    setWindowTitle("Deformed Shape");
    auto* close = new QPushButton("Close", this);
    upDown_->setRange(-100, 100);
    upDown_->setValue(0);
    auto* layout = new QGridLayout(this);
    layout->addWidget(showDeformed_, 0, 0, 1, 3);
    layout->addWidget(showUndeformed_, 1, 0, 1, 3);
    layout->addWidget(new QLabel("Deformed Shape Factor", this), 2, 0);
    layout->addWidget(factorEdit_, 2, 1);
    layout->addWidget(upDown_, 2, 2);
    layout->addWidget(close, 3, 0, 1, 3, Qt::AlignRight);

    // The controls take the initial options before the connections below are made, so loading them
    // emits no optionsChanged.
    showDeformed_->setChecked(options_.DeformedShape);
    showUndeformed_->setChecked(options_.UndeformedModel);
    factorEdit_->setText(QString::fromStdString(FormatNumber(options_.Factor)));
    ApplyEnabling();

    connect(showDeformed_, &QCheckBox::toggled, this, [this](bool on) {
        options_.DeformedShape = on;
        ApplyEnabling();
        emit optionsChanged(options_);
    });
    connect(showUndeformed_, &QCheckBox::toggled, this, [this](bool on) {
        options_.UndeformedModel = on;
        emit optionsChanged(options_);
    });
    connect(factorEdit_, &QLineEdit::textChanged, this, &TDlgDeformedShape::FactorEdited);
    connect(upDown_, &QSpinBox::valueChanged, this, &TDlgDeformedShape::UpDownChanged);
    // Closes this dialog's own frame (in the main window, its child frame),
    // never the window that holds it.
    connect(close, &QPushButton::clicked, this, [this] { (parentWidget() ? parentWidget() : this)->close(); });
}

// Called at construction and on each toggle of the deformed checkbox, so the three dependent
// controls follow it.
void TDlgDeformedShape::ApplyEnabling()
{
    // The undeformed flag keeps its value while it cannot be changed.
    for (QWidget* control : {static_cast<QWidget*>(showUndeformed_), static_cast<QWidget*>(factorEdit_),
                             static_cast<QWidget*>(upDown_)})
        control->setEnabled(options_.DeformedShape);
}

void TDlgDeformedShape::FactorEdited(const QString& text)
{
    // An empty field or a text that is no number leaves the factor as it
    // was; the next number typed applies.
    if (text.trimmed().isEmpty())
        return;
    bool ok = false;
    // The C locale always reads a point as the decimal separator, e.g. "2.5" gives 2.5 whatever
    // the system locale; a text that parses to infinity or NaN is refused.
    const double factor = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(factor))
        return;
    options_.Factor = factor;
    emit optionsChanged(options_);
}

void TDlgDeformedShape::UpDownChanged(int position)
{
    // Zero is the stepper's rest position, so a change back to it is no step.
    if (position == 0)
        return;
    // A positive position means the up arrow: one step up or down from the current factor,
    // whatever the spin box's value was.
    const double factor = StepDeformedFactor(options_.Factor, position > 0);
    {
        // The blocker keeps the reset to zero from calling this method again and leaves the spin
        // box ready for the next arrow press.
        const QSignalBlocker blocker(upDown_);
        upDown_->setValue(0);
    }
    // The stepped factor reaches options_ and optionsChanged only through the field's textChanged
    // and FactorEdited.
    factorEdit_->setText(QString::fromStdString(FormatNumber(factor)));
}

}  // namespace truvex
