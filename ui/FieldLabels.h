// SPDX-License-Identifier: MIT
#pragma once

#include "platform/WinColor.h"

#include <QComboBox>
#include <QPoint>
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

// A label with `text` at `at` in `parent`, the label of `field` where there
// is one. It is sized once it has its field: only then is the '&' a
// mnemonic and not a character.
QLabel* placeLabel(const QString& text, QWidget* parent, QPoint at, QWidget* field = nullptr);

// Gives `field` the accessible name `name`.
void nameField(QWidget* field, const QString& name);

// The drop-down list of the pages and dialogs. To a screen reader it says
// its accessible name as its name and its choice as its value (Qt's own says
// the choice for both).
class ChoiceList : public QComboBox
{
    Q_OBJECT
public:
    explicit ChoiceList(QWidget* parent = nullptr);
};

// What a colour swatch shows, for a screen reader: "red 255, green 128,
// blue 0 (#FF8000)".
QString colorDescription(WinColor color);

} // namespace vk
