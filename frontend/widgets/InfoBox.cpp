/*
 * Shows a message in a modal Qt information box with one OK button.
 */
#include "InfoBox.h"

#include <QMessageBox>

namespace truvex {

void ShowInformation(QWidget* parent, const QString& text)
{
    QMessageBox::information(parent, QStringLiteral("Information"), text, QMessageBox::Ok);
}

}  // namespace truvex
