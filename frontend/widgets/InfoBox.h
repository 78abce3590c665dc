// The information box (information icon, one OK button) in which the front
// end shows entry, reading and loader errors. Controls that show it take an
// InformationHandler of their own, so that tests capture the text instead of
// blocking on a modal box.
#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace truvex {

using InformationHandler = std::function<void(QWidget* parent, const QString& text)>;

void ShowInformation(QWidget* parent, const QString& text);


}  // namespace truvex
