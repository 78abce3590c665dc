/*
 * Lists the curve names. Picking a row copies its name into the field below, with the text drawn
 * in that curve's colour. Leaving the field or pressing OK writes the field back to the current
 * row; an unacceptable name is refused and the row's name restored. Rename returns all names only
 * if the dialog is accepted.
 */
#include "ChangeLineNames.h"

#include "results/GraphDraw.h"
#include "results/GraphWindowRules.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace truvex {

TfrmLineNames::TfrmLineNames(const std::vector<std::string>& names, QWidget* parent)
    : QDialog(parent), list_(new QListWidget), edit_(new QLineEdit)
{
    setWindowTitle(QStringLiteral("Legend"));
    setMinimumSize(195, 167);
    for (const std::string& name : names)
        list_->addItem(QString::fromStdString(name));
    connect(list_, &QListWidget::currentRowChanged, this, &TfrmLineNames::SelectRow);
    // A double click reloads the field even when the row is already current, since
    // currentRowChanged does not fire in that case.
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { SelectRow(list_->currentRow()); });
    // The dialog watches the field so that losing focus commits the text.
    edit_->installEventFilter(this);

    auto* ok = new QPushButton(QStringLiteral("&OK"));
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"));
    // Enter in the name field is OK: the new name is taken and applied.
    ok->setDefault(true);
    cancel->setAutoDefault(false);
    // OK closes the dialog only if the commit is accepted; after a refusal the dialog stays open.
    connect(ok, &QPushButton::clicked, this, [this] {
        if (CommitEdit())
            accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(10, 0, 10, 0);
    buttons->addWidget(ok);
    buttons->addStretch();
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 5, 10, 5);
    layout->setSpacing(5);
    layout->addWidget(new QLabel(QStringLiteral("Select line to modify:")));
    layout->addWidget(list_);
    layout->addWidget(new QLabel(QStringLiteral("Type new legend below:")));
    layout->addWidget(edit_);
    layout->addLayout(buttons);
}

void TfrmLineNames::SelectRow(int row)
{
    // Ignores rows out of range, such as -1 from an emptied list.
    if (row < 0 || row >= list_->count())
        return;
    if (list_->currentRow() != row)
        list_->setCurrentRow(row);
    edit_->setText(list_->item(row)->text());
    QPalette colours = edit_->palette();
    colours.setColor(QPalette::Text, CurveColor(row));
    edit_->setPalette(colours);
}

bool TfrmLineNames::CommitEdit()
{
    QListWidgetItem* item = list_->currentItem();
    // With no current row there is nothing to write, which counts as success.
    if (!item)
        return true;
    if (!AcceptableLineName(edit_->text().toStdString())) {
        // Restored first: the message takes the focus from the field.
        edit_->setText(item->text());
        QMessageBox::information(this, windowTitle(), QString::fromUtf8(kEmptyLineNameMessage));
        return false;
    }
    item->setText(edit_->text());
    return true;
}

bool TfrmLineNames::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edit_ && event->type() == QEvent::FocusOut)
        CommitEdit();
    // The focus-out event is passed on, not consumed.
    return QDialog::eventFilter(watched, event);
}

std::vector<std::string> TfrmLineNames::Names() const
{
    std::vector<std::string> names;
    for (int row = 0; row < list_->count(); ++row)
        names.push_back(list_->item(row)->text().toStdString());
    return names;
}

std::optional<std::vector<std::string>> TfrmLineNames::Rename(const std::vector<std::string>& names,
                                                              QWidget* parent)
{
    TfrmLineNames dialog(names, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Names();
}

}  // namespace truvex
