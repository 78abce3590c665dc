// "Graph Caption": the graph's title and whether it goes at the top. The
// values are taken however the dialog closes.
#pragma once

#include <QDialog>

#include <string>

class QLineEdit;
class QRadioButton;

namespace truvex {

struct TGraphCaption {
    std::string Title;
    bool AtTop = false;
};

class TfrmGraphCaption : public QDialog {
    Q_OBJECT

public:
    TfrmGraphCaption(const TGraphCaption& caption, QWidget* parent = nullptr);
    TGraphCaption Caption() const;

    // Shows the dialog and returns what it holds when it closes.
    static TGraphCaption Edit(const TGraphCaption& caption, QWidget* parent);

private:
    QLineEdit* title_;
    QRadioButton* top_;
};

}  // namespace truvex
