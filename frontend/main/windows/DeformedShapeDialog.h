// TDlgDeformedShape ("Deformed Shape"): the 3D view's tool window that
// switches the deflected wall on and off and sets its magnification. It
// reports every change through optionsChanged; the factor's steps follow
// StepDeformedFactor.
#pragma once

#include <QWidget>

class QCheckBox;
class QLineEdit;
class QSpinBox;

namespace truvex {

struct TDeformedOptions {
    bool DeformedShape = false;
    bool UndeformedModel = false;
    double Factor = 1;
    bool operator==(const TDeformedOptions&) const = default;
};

class TDlgDeformedShape : public QWidget {
    Q_OBJECT
public:
    explicit TDlgDeformedShape(const TDeformedOptions& options, QWidget* parent = nullptr);

    const TDeformedOptions& Options() const { return options_; }
    QCheckBox* ShowDeformed() const { return showDeformed_; }
    QCheckBox* ShowUndeformed() const { return showUndeformed_; }
    QLineEdit* FactorEdit() const { return factorEdit_; }
    QSpinBox* UpDown() const { return upDown_; }

signals:
    void optionsChanged(const truvex::TDeformedOptions& options);

private:
    void ApplyEnabling();
    void FactorEdited(const QString& text);
    void UpDownChanged(int position);

    TDeformedOptions options_;
    QCheckBox* showDeformed_;
    QCheckBox* showUndeformed_;
    QLineEdit* factorEdit_;
    QSpinBox* upDown_;
};

}  // namespace truvex
