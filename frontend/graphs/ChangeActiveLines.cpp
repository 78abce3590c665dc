/*
 * Lists one row per curve with its active mark and lets the user flip the selected rows or set
 * them all. The dialog edits its own copy of the marks. refreshRows rewrites every row's text
 * after each change, and Choose returns the marks only when the dialog is accepted.
 */
#include "ChangeActiveLines.h"

#include "results/GraphWindowRules.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace truvex {

TfrmActiveLines::TfrmActiveLines(const std::vector<std::string>& names, const std::vector<bool>& active,
                                 QWidget* parent)
    : QDialog(parent), list_(new QListWidget), names_(names), marks_(active)
{
    setWindowTitle(QStringLiteral("Active Curves"));
    setMinimumSize(190, 234);
    // Pads missing marks with true and drops extra marks. For example, 3 names with 1 mark gives
    // [mark, true, true].
    marks_.resize(names_.size(), true);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The marks line up in a fixed-pitch font.
    list_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Empty rows are created first, one per name; refreshRows then fills their text and assumes a
    // row exists for every name.
    for (std::size_t i = 0; i < names_.size(); ++i)
        list_->addItem(QString());
    refreshRows();
    connect(list_, &QListWidget::itemDoubleClicked, this, &TfrmActiveLines::FlipSelected);

    const auto button = [this](const char* caption, auto action) {
        auto* b = new QPushButton(QString::fromUtf8(caption));
        // Not auto-default, so Enter does not fire the focused button.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, action);
        return b;
    };
    auto* heading = new QHBoxLayout;
    heading->addWidget(new QLabel(QStringLiteral("Active :")));
    heading->addWidget(new QLabel(QStringLiteral("Curve")), 1);
    auto* buttons = new QGridLayout;
    buttons->addWidget(button("Activate/Deactivate Selected", [this] { FlipSelected(); }), 0, 0, 1, 2);
    buttons->addWidget(button("Activate All", [this] { SetAll(true); }), 1, 0);
    buttons->addWidget(button("Deactivate All", [this] { SetAll(false); }), 1, 1);
    buttons->addWidget(button("&OK", [this] { accept(); }), 2, 0);
    buttons->addWidget(button("&Cancel", [this] { reject(); }), 2, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Select Curve to Active/Desactive")));
    layout->addLayout(heading);
    layout->addWidget(list_);
    layout->addLayout(buttons);
}

void TfrmActiveLines::refreshRows()
{
    for (std::size_t i = 0; i < names_.size(); ++i)
        list_->item(static_cast<int>(i))->setText(QString::fromStdString(ActiveCurveRowText(marks_[i], names_[i])));
}

void TfrmActiveLines::FlipSelected()
{
    std::vector<int> selected;
    for (int row = 0; row < list_->count(); ++row)
        if (list_->item(row)->isSelected())
            selected.push_back(row);
    // Passes both the selected rows and the current row; FlipActiveMarks decides which marks
    // change.
    FlipActiveMarks(marks_, selected, list_->currentRow());
    refreshRows();
}

void TfrmActiveLines::SetAll(bool active)
{
    // Keeps the mark count and sets every mark to the same value.
    marks_.assign(marks_.size(), active);
    refreshRows();
}

std::optional<std::vector<bool>> TfrmActiveLines::Choose(const std::vector<std::string>& names,
                                                         const std::vector<bool>& active, QWidget* parent)
{
    TfrmActiveLines dialog(names, active, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Marks();
}

}  // namespace truvex
