/*
 * Asks for a saved picture's height and width in inches, its pixels per inch and a colour depth,
 * prefilled from the attributes given. Each number field has a lower limit, and pixels per inch
 * accepts whole numbers only. OK accepts only when every field passes its exit check; Ask returns
 * the values read back, or nothing when cancelled.
 */
#include "SaveAttb.h"

#include "widgets/DataEdit.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace truvex {

namespace {

// The label is created here and handed back through the reference, so the caller can put it on the
// field's form row.
TDataEdit* numberField(const char* caption, long double minimum, bool whole, long double value, QLabel*& label)
{
    auto* field = new TDataEdit;
    label = new QLabel;
    field->SetEditLabel(label);
    field->SetCaption(QString::fromUtf8(caption));
    field->SetIntegerOnly(whole);
    field->SetMinVal(minimum);
    field->SetNumber(value);
    return field;
}

}  // namespace

TdlgFormat::TdlgFormat(const TSaveAttributes& attributes, QWidget* parent)
    : QDialog(parent), colors_(new QButtonGroup(this))
{
    setWindowTitle(QStringLiteral("Save Attributes"));
    QLabel* heightLabel = nullptr;
    QLabel* widthLabel = nullptr;
    QLabel* ppiLabel = nullptr;
    deHeight = numberField("&Height (in)", TSaveAttributes::kMinInches, false, attributes.Height, heightLabel);
    deWidth = numberField("&Width (in)", TSaveAttributes::kMinInches, false, attributes.Width, widthLabel);
    dePPI = numberField("&Pixels Per Inch", TSaveAttributes::kMinPpi, true, attributes.Ppi, ppiLabel);
    auto* fields = new QFormLayout;
    fields->addRow(heightLabel, deHeight);
    fields->addRow(widthLabel, deWidth);
    fields->addRow(ppiLabel, dePPI);

    auto* group = new QGroupBox(QStringLiteral("Colors"));
    auto* choices = new QVBoxLayout(group);
    const char* const captions[] = {"Black and White", "16 Colors", "256 Colors", "High Color (16 bit)",
                                    "True Color (24 bit)"};
    for (int i = 0; i < 5; ++i) {
        auto* choice = new QRadioButton(QString::fromUtf8(captions[i]));
        colors_->addButton(choice, i);
        choices->addWidget(choice);
    }
    // The radio buttons carry ids 0 to 4 in caption order. A stored value outside that range is
    // clamped, so 7 checks True Color and -1 checks Black and White.
    colors_->button(std::clamp(attributes.Colors, 0, 4))->setChecked(true);

    auto* ok = new QPushButton(QStringLiteral("OK"));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    ok->setDefault(true);
    // OK runs the field checks through Attributes; an invalid field keeps the dialog open instead
    // of accepting it.
    connect(ok, &QPushButton::clicked, this, [this] {
        if (Attributes())
            accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(group);
    layout->addLayout(buttons);
}

std::optional<TSaveAttributes> TdlgFormat::Attributes() const
{
    for (TDataEdit* field : {deHeight, deWidth, dePPI})
        if (!field->ExitCheck())
            return std::nullopt;
    TSaveAttributes attributes;
    attributes.Height = static_cast<double>(deHeight->Number());
    attributes.Width = static_cast<double>(deWidth->Number());
    attributes.Ppi = static_cast<int>(dePPI->Number());
    // checkedId returns the button's id given in the constructor, 0 to 4. The constructor checks
    // one button, and the group keeps one checked.
    attributes.Colors = colors_->checkedId();
    return attributes;
}

std::optional<TSaveAttributes> TdlgFormat::Ask(const TSaveAttributes& attributes, QWidget* parent)
{
    TdlgFormat dialog(attributes, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // The values are read again after exec. The OK handler accepted only after the same checks
    // passed.
    return dialog.Attributes();
}

}  // namespace truvex
