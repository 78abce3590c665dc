/*
 * Opens the printer's page setup with the margins held in Values, then writes the chosen margins
 * and paper size back into Values. Values converts between its own units and inches. Values is
 * changed only when a valid printer exists and the dialog is accepted.
 */
#include "PageSet.h"

#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrinter>

namespace truvex {

void TPageSetupDialog::ApplyTo(QPrinter& printer) const
{
    // Inches times 25.4 gives millimetres; for example, 1 inch is 25.4 mm.
    const auto mm = [&](int value) { return Values.ToInches(value) * 25.4; };
    printer.setPageMargins(QMarginsF(mm(Values.MarginLeft()), mm(Values.MarginTop()), mm(Values.MarginRight()),
                                     mm(Values.MarginBottom())),
                           QPageLayout::Millimeter);
}

bool TPageSetupDialog::Execute(QWidget* parent)
{
    QPrinter printer(QPrinter::HighResolution);
    // Without a valid printer, the user gets a message and Values stays as it was.
    if (!printer.isValid()) {
        QMessageBox::information(parent, QStringLiteral("Page Setup"),
                                 QString::fromStdString(PageSetupError("GetPrinter", "Printer not Assigned")));
        return false;
    }
    ApplyTo(printer);
    QPageSetupDialog dialog(&printer, parent);
    // Cancel leaves Values unchanged.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const QPageLayout layout = printer.pageLayout();
    const QMarginsF margins = layout.margins(QPageLayout::Inch);
    Values.SetMarginLeft(Values.FromInches(margins.left()));
    Values.SetMarginTop(Values.FromInches(margins.top()));
    Values.SetMarginRight(Values.FromInches(margins.right()));
    Values.SetMarginBottom(Values.FromInches(margins.bottom()));
    // fullRect is the whole sheet, margins included, measured in inches.
    const QSizeF paper = layout.fullRect(QPageLayout::Inch).size();
    Values.PaperWidth = Values.FromInches(paper.width());
    Values.PaperLength = Values.FromInches(paper.height());
    return true;
}

}  // namespace truvex
