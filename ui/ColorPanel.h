// SPDX-License-Identifier: MIT
#pragma once

#include "platform/WinColor.h"

#include <QFrame>

namespace vk
{

// A small sunken panel whose face shows a colour; clicking it emits clicked().
class ColorPanel : public QFrame
{
    Q_OBJECT
public:
    explicit ColorPanel(QWidget* parent = nullptr);

    WinColor color() const { return m_color; }
    void setColor(WinColor color);

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    WinColor m_color = kWhite;
};

} // namespace vk
