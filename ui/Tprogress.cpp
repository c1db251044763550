// SPDX-License-Identifier: MIT
#include "ui/Tprogress.h"

#include <QCoreApplication>
#include <QLabel>

#include <algorithm>

namespace vk
{

Tprogress::Tprogress(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::CustomizeWindowHint)
{
    setObjectName("progress");
    setWindowTitle(tr("Creating theme...."));
    setWindowModality(Qt::ApplicationModal);
    Label1 = new QLabel(tr("Start"), this);
    Label1->setObjectName("Label1");
    // A long text is clipped, not wrapped. The client area is 231 x 30
    // while the desktop's font fits it; the label and the window grow with a
    // larger font, so that its text is never cut off at the bottom.
    const int height = std::max(13, Label1->sizeHint().height());
    Label1->setGeometry(8, 8, 217, height);
    setFixedSize(231, std::max(30, height + 16));
}

void Tprogress::SetText(const QString& text)
{
    Label1->setText(text);
    paintNow();
}

void Tprogress::SetItemText(const QString& text)
{
    Label1->setText(text);
    if (!m_painted.isValid() || m_painted.elapsed() >= kFrameMilliseconds)
        paintNow();
}

void Tprogress::paintNow()
{
    Label1->repaint();
    // Let the window system map and paint the window, but take no input:
    // the build goes on as soon as the text is on screen.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    m_painted.start();
}

void Tprogress::showEvent(QShowEvent* event)
{
    m_painted.invalidate();
    QWidget::showEvent(event);
}

QString Tprogress::text() const
{
    return Label1->text();
}

} // namespace vk
