// SPDX-License-Identifier: MIT
#pragma once

#include <QPushButton>
#include <QSize>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace vk
{

// Controls are placed where the window's design puts them, at the size it
// gives them, as long as their texts fit; with a larger font or a longer
// translation they take the room their texts need.

// The size a control needs to show its whole text. A push button needs its
// text and the style's margins, not the least width the style gives every
// button.
inline QSize textNeed(const QWidget* control)
{
    QSize need = control->sizeHint();
    if (const auto* button = qobject_cast<const QPushButton*>(control)) {
        const QStyle* style = button->style();
        const int text =
            button->fontMetrics().horizontalAdvance(QString(button->text()).remove(u'&'));
        need.setWidth(
            std::min(need.width(), text + 2 * style->pixelMetric(QStyle::PM_ButtonMargin) +
                                       2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth)));
    }
    return need;
}

// The design's size, or larger where the text needs it.
inline QSize sizeForText(const QWidget* control, QSize design)
{
    return design.expandedTo(textNeed(control));
}

// The design's left edge for a control beside a label, or further right
// where the label's text reaches past it.
inline int rightOf(const QWidget* label, int design, int gap = 6)
{
    return std::max(design, label->x() + textNeed(label).width() + gap);
}

} // namespace vk
