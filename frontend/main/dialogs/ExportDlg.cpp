/*
 * Shows the export entries as a checkable list, while the entries vector holds the state that
 * counts. A click updates the matching entry; ShowChecks then redraws every check mark from the
 * entries and enables Generate by the list rule. Choose runs the dialog modally and returns the
 * edited entries only when Generate closed it.
 */
#include "ExportDlg.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace truvex {

// list_ and generate_ are created without a parent; adding them to layouts installed on this
// dialog gives them one.
TDlgExport::TDlgExport(std::vector<TExportEntry> entries, QWidget* parent)
    : QDialog(parent), entries_(std::move(entries)), list_(new QListWidget),
      generate_(new QPushButton(QStringLiteral("Generate Excel File")))
{
    setWindowTitle(QStringLiteral("Export to Excel"));
    auto* plots = new QGroupBox(QStringLiteral("Available Plots"));
    auto* plotsLayout = new QVBoxLayout(plots);
    plotsLayout->addWidget(list_);

    auto* selectAll = new QPushButton(QStringLiteral("Select All"));
    auto* unselectAll = new QPushButton(QStringLiteral("Unselect All"));
    auto* close = new QPushButton(QStringLiteral("Close Window"));
    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {selectAll, unselectAll, generate_, close})
        buttons->addWidget(button);
    buttons->addStretch();

    auto* top = new QHBoxLayout;
    top->addWidget(plots, 1);
    top->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    for (const char* note : {"The chosen plots are written to an Excel workbook (.xlsx) under a name you choose.",
                             "The workbook is then handed to your spreadsheet program, if one is installed."})
        layout->addWidget(new QLabel(QString::fromLatin1(note)));

    connect(selectAll, &QPushButton::clicked, this, [this] { CheckAll(true); });
    connect(unselectAll, &QPushButton::clicked, this, [this] { CheckAll(false); });
    connect(generate_, &QPushButton::clicked, this, &QDialog::accept);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(list_, &QListWidget::itemChanged, this, &TDlgExport::ItemChanged);
    FillList();
}

void TDlgExport::FillList()
{
    // Signals are blocked so that building the items does not call ItemChanged. Rows are appended
    // in entry order, so row i matches entry i, which ItemChanged relies on.
    const QSignalBlocker blocker(list_);
    for (const TExportEntry& entry : entries_) {
        auto* item = new QListWidgetItem(QString::fromStdString(entry.Caption), list_);
        // An entry that is not enabled gets no ItemIsEnabled flag, so its row is greyed out and
        // cannot be toggled.
        item->setFlags(entry.Enabled ? Qt::ItemIsEnabled | Qt::ItemIsUserCheckable : Qt::ItemIsUserCheckable);
    }
    ShowChecks();
}

void TDlgExport::ShowChecks()
{
    // setCheckState emits itemChanged; blocking it stops ItemChanged from running again for each
    // redrawn mark.
    const QSignalBlocker blocker(list_);
    for (std::size_t i = 0; i < entries_.size(); ++i)
        list_->item(static_cast<int>(i))->setCheckState(entries_[i].Checked ? Qt::Checked : Qt::Unchecked);
    generate_->setEnabled(CheckGenerateBtn(entries_));
}

void TDlgExport::ItemChanged(QListWidgetItem* item)
{
    TExportEntry& entry = entries_.at(static_cast<std::size_t>(list_->row(item)));
    // A change reported for a disabled entry is not stored, and ShowChecks then restores its mark
    // from the entry.
    if (entry.Enabled)
        entry.Checked = item->checkState() == Qt::Checked;
    ShowChecks();
}

void TDlgExport::CheckAll(bool checked)
{
    CheckEnabledEntries(entries_, checked);
    ShowChecks();
}

std::optional<std::vector<TExportEntry>> TDlgExport::Choose(std::vector<TExportEntry> entries, QWidget* parent)
{
    TDlgExport dialog(std::move(entries), parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // The entries are copied out before the local dialog is destroyed.
    return dialog.Entries();
}

}  // namespace truvex
