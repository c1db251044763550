// SPDX-License-Identifier: MIT
#pragma once

#include "platform/WinColor.h"

#include <QFrame>

namespace vk
{

// A small sunken panel whose face shows a colour. A clickable panel (the
// default) takes the keyboard focus, shows it with a frame, and emits
// clicked() on a click, on Space and on Enter; a screen reader hears it as a
// button named after its label, described by its colour.
class ColorPanel : public QFrame
{
    Q_OBJECT
public:
    explicit ColorPanel(QWidget* parent = nullptr);

    WinColor color() const { return m_color; }
    void setColor(WinColor color);

    // A panel that only shows a colour takes no focus and emits nothing.
    bool isClickable() const { return m_clickable; }
    void setClickable(bool clickable);

    // What a click does: emits clicked() when the panel is clickable.
    void activate();

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    WinColor m_color = kWhite;
    bool m_clickable = true;
};

} // namespace vk
