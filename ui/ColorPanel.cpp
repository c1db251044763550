// SPDX-License-Identifier: MIT
#include "ui/ColorPanel.h"

#include "ui/FieldLabels.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace vk
{

namespace
{

// A panel as a screen reader meets it: a button (or a picture, when it only
// shows a colour) whose description is the colour.
class ColorPanelAccessible : public QAccessibleWidget
{
public:
    explicit ColorPanelAccessible(ColorPanel* panel)
        : QAccessibleWidget(panel,
                            panel->isClickable() ? QAccessible::Button : QAccessible::Graphic)
    {
    }

    // A description set on the widget wins; otherwise the colour is read anew at each request.
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Description && widget()->accessibleDescription().isEmpty())
            return colorDescription(panel()->color());
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override
    {
        return panel()->isClickable() ? QStringList{pressAction()} : QStringList{};
    }
    // Goes through activate(), so a panel that is not clickable emits nothing here either.
    void doAction(const QString& action) override
    {
        if (action == pressAction())
            panel()->activate();
    }

private:
    ColorPanel* panel() const { return static_cast<ColorPanel*>(widget()); }
};

// Returning null leaves other classes to the remaining factories. The name compared comes from the
// meta-object and so includes the namespace.
QAccessibleInterface* colorPanelAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String(ColorPanel::staticMetaObject.className()) && object &&
        object->isWidgetType())
        return new ColorPanelAccessible(static_cast<ColorPanel*>(object));
    return nullptr;
}

} // namespace

ColorPanel::ColorPanel(QWidget* parent) : QFrame(parent)
{
    // A function-local static, so the factory is installed once, with the first panel made.
    static const bool installed = [] {
        QAccessible::installFactory(colorPanelAccessible);
        return true;
    }();
    (void)installed;
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    setFocusPolicy(Qt::StrongFocus);
}

void ColorPanel::setColor(WinColor color)
{
    // An unchanged colour causes neither a repaint nor an announcement to screen readers.
    if (color == m_color)
        return;
    m_color = color;
    update();
    if (QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&event);
    }
}

void ColorPanel::setClickable(bool clickable)
{
    m_clickable = clickable;
    // A panel that only shows a colour also leaves the tab order.
    setFocusPolicy(clickable ? Qt::StrongFocus : Qt::NoFocus);
}

void ColorPanel::activate()
{
    if (m_clickable)
        emit clicked();
}

void ColorPanel::paintEvent(QPaintEvent* event)
{
    {
        // The enclosing block ends this painter before QFrame::paintEvent opens its own on the
        // same widget; two cannot be active at once.
        QPainter painter(this);
        // A colour from a hand-edited project may be no colour at all; the
        // panel then shows a neutral gray rather than the stray bits.
        const QRgb face = m_color > kWhite ? qRgb(0x80, 0x80, 0x80) : toQRgb(m_color);
        painter.fillRect(contentsRect(), QColor::fromRgb(face));
        if (hasFocus()) {
            // Dotted, in black or white, whichever stands out on the face.
            const bool light = qGray(face) >= 128;
            QPen pen(light ? Qt::black : Qt::white, 1, Qt::DotLine);
            painter.setPen(pen);
            // A one pixel pen draws one pixel beyond the rectangle's width and height. In contents
            // 20 wide, the adjusted width is 17 and the line covers pixels 1 to 18, a margin of
            // one on each side.
            painter.drawRect(contentsRect().adjusted(1, 1, -2, -2));
        }
    }
    QFrame::paintEvent(event);
}

void ColorPanel::mouseReleaseEvent(QMouseEvent* event)
{
    // Releasing outside the panel cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        activate();
    QFrame::mouseReleaseEvent(event);
}

void ColorPanel::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The keypad's Enter carries KeypadModifier, which is masked out; with Ctrl, Shift or Alt
        // the key goes to the base class.
        if (m_clickable && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            activate();
            // The event stays accepted, so Enter does not also reach a surrounding dialog's
            // default button.
            return;
        }
        break;
    default:
        break;
    }
    QFrame::keyPressEvent(event);
}

} // namespace vk
