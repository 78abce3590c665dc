// "Control Options": the text editor the program opens text files with. A
// child window that hands its entry back when it loses the focus.
#pragma once

#include "main/ChildWindow.h"

#include <QWidget>

class QLineEdit;

namespace truvex {

class TDlgControlOptions : public QWidget, public TChildWindow {
    Q_OBJECT
public:
    explicit TDlgControlOptions(const QString& editorPath, QWidget* parent = nullptr);

    bool CommitEntries() override;
    QLineEdit& EditorField() const { return *editor_; }

signals:
    void editorPathChanged(const QString& path);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BtnBrowseClick();

    QLineEdit* editor_;
};

}  // namespace truvex
