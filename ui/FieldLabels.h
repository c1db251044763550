// SPDX-License-Identifier: MIT
#pragma once

#include "platform/WinColor.h"

#include <QString>

class QLabel;
class QWidget;

namespace vk
{

// A label's text as a screen reader says it: without the mnemonic's '&' and
// without the closing colon ("&Name:" is "Name").
QString spokenLabel(const QString& text);

// Makes `label` the label of `field`: its mnemonic leads to the field, and
// the field's accessible name is the label's text.
void labelField(QLabel* label, QWidget* field);

// What a colour swatch shows, for a screen reader: "red 255, green 128,
// blue 0 (#FF8000)".
QString colorDescription(WinColor color);

} // namespace vk
