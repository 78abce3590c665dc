// "Staged Construction Options": whether the project is staged and how
// many stages it has. The dialog only returns the number; the main window
// applies it to the project.
#pragma once

#include "widgets/InfoBox.h"

#include <QDialog>

class QCheckBox;
class QPlainTextEdit;
class QToolButton;

namespace truvex {

class TDataEdit;

class TDlgStage : public QDialog {
    Q_OBJECT
public:
    TDlgStage(int stageCount, InformationHandler showInformation, QWidget* parent = nullptr);

    // The number of stages the dialog shows, rounded.
    int StageCount() const;
    QCheckBox& StagedBox() const { return *staged_; }
    TDataEdit& CountField() const { return *count_; }
    QToolButton& UpButton() const { return *up_; }
    QToolButton& DownButton() const { return *down_; }

    static const char* const Explanation;

public slots:
    void accept() override;

private:
    void ShowCount(int count);
    void EnableCount(bool enabled);

    QCheckBox* staged_;
    TDataEdit* count_;
    QToolButton* up_;
    QToolButton* down_;
};

}  // namespace truvex
