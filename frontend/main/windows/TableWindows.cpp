/*
 * Opens table windows either in the MDI area or as modal dialogs, with one window per table. Show
 * reuses the form a table already names; otherwise it makes one through Create. Create sends
 * sub-table requests back to Show and file-edit requests to the editFile callback, so sub-tables
 * open the same way as their parent tables.
 */
#include "TableWindows.h"

#include "TableForm.h"
#include "widgets/ChildFrames.h"

#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QVBoxLayout>

namespace truvex {

TTableWindows::TTableWindows(QMdiArea& area, std::function<void(const QString&)> editFile,
                             InformationHandler showInformation)
    : area_(&area), editFile_(std::move(editFile)), showInformation_(std::move(showInformation))
{
}

TTableForm* TTableWindows::Create(TGridTable& table, bool modal)
{
    TTableForm* form = CreateTableForm(table, modal, showInformation_);
    QObject::connect(form, &TTableForm::subTableRequested, form,
                     [this](TGridTable& subTable, bool subModal) { Show(subTable, subModal); });
    QObject::connect(form, &TTableForm::editFileRequested, form, [this](const QString& name) { editFile_(name); });
    return form;
}

TTableForm* TTableWindows::Show(TGridTable& table, bool modal)
{
    // A table with no visible columns gets no window, and its row count is left unchanged.
    if (table.VisibleColumnCount() == 0)
        return nullptr;
    // Tables are padded up to their minimum number of rows before they are shown.
    if (table.RowCount() < table.MinRows())
        table.SetRowCount(table.MinRows());
    if (auto* open = dynamic_cast<TTableForm*>(table.Window())) {
        if (auto* frame = qobject_cast<QMdiSubWindow*>(open->parentWidget()))
            area_->setActiveSubWindow(frame);
        else
            open->window()->raise();
        return open;
    }
    TTableForm* form = Create(table, modal);
    if (modal) {
        QDialog dialog(QApplication::activeWindow());
        dialog.setWindowTitle(form->windowTitle());
        auto* layout = new QVBoxLayout(&dialog);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(form);
        dialog.resize(form->sizeHint());
        dialog.exec();
        // exec blocks until the dialog closes; the form is the dialog's child and is destroyed
        // along with it, so no form is returned.
        return nullptr;
    }
    QMdiSubWindow* frame = AddChildFrame(*area_, form, ChildKind::Dialog);
    // When rows are added in the form, the frame grows to show them.
    QObject::connect(form, &TTableForm::rowsAdded, frame, [frame] { GrowChildFrame(*frame); });
    frame->show();
    area_->setActiveSubWindow(frame);
    return form;
}

}  // namespace truvex
