/*
 * Builds a modal dialog with a field for the graph title and a pair of Top/Bottom radio buttons.
 * Caption() reads the field and the Top button back. Edit shows the dialog and returns those
 * values whichever way it closed.
 */
#include "Caption.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace truvex {

TfrmGraphCaption::TfrmGraphCaption(const TGraphCaption& caption, QWidget* parent)
    : QDialog(parent), title_(new QLineEdit(QString::fromStdString(caption.Title))),
      top_(new QRadioButton(QStringLiteral("Top")))
{
    setWindowTitle(QStringLiteral("Graph Caption"));
    auto* bottom = new QRadioButton(QStringLiteral("Bottom"));
    (caption.AtTop ? top_ : bottom)->setChecked(true);
    auto* location = new QGroupBox(QStringLiteral("Caption Location"));
    auto* radios = new QHBoxLayout(location);
    radios->addWidget(top_);
    radios->addWidget(bottom);
    auto* ok = new QPushButton(QStringLiteral("&OK"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Enter Graph Caption")));
    layout->addWidget(title_);
    layout->addWidget(location);
    layout->addWidget(ok, 0, Qt::AlignRight);
}

TGraphCaption TfrmGraphCaption::Caption() const
{
    return {title_->text().toStdString(), top_->isChecked()};
}

TGraphCaption TfrmGraphCaption::Edit(const TGraphCaption& caption, QWidget* parent)
{
    TfrmGraphCaption dialog(caption, parent);
    // The exec result is ignored: even a closed window returns the edited values.
    dialog.exec();
    return dialog.Caption();
}

}  // namespace truvex
