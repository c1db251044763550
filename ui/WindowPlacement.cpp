// SPDX-License-Identifier: MIT
#include "ui/WindowPlacement.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace vk
{

namespace
{

// One side: the start that puts [start, start + length) inside [low, high),
// or `low` when it is longer than that.
int placedStart(int start, int length, int low, int high)
{
    if (length >= high - low)
        return low;
    return std::clamp(start, low, high - length);
}

// What the desktop draws around the window: its own frame once it is on
// screen, else that of `like`.
QMargins frameMargins(const QWidget* window, const QWidget* like)
{
    const QWidget* measured = window->isVisible() ? window : like;
    if (!measured || !measured->isVisible())
        return {};
    const QRect frame = measured->frameGeometry();
    const QRect inner = measured->geometry();
    return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
            frame.bottom() - inner.bottom()};
}

} // namespace

QRect placedInside(const QRect& frame, const QRect& available)
{
    if (available.isEmpty())
        return frame;
    return {placedStart(frame.left(), frame.width(), available.left(), available.right() + 1),
            placedStart(frame.top(), frame.height(), available.top(), available.bottom() + 1),
            frame.width(), frame.height()};
}

QRect availableAreaAt(const QPoint& point)
{
    const QScreen* screen = QGuiApplication::screenAt(point);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

void placeWindow(QWidget* window, const QPoint& frameTopLeft, const QWidget* like)
{
    // A window never laid out yet has no size of its own.
    if (!window->isVisible() && !window->testAttribute(Qt::WA_Resized))
        window->adjustSize();
    const QMargins margins = frameMargins(window, like);
    const QSize extra(margins.left() + margins.right(), margins.top() + margins.bottom());
    const QRect available = availableAreaAt(frameTopLeft);
    if (available.isEmpty()) {
        window->move(frameTopLeft);
        return;
    }
    const QSize room = available.size() - extra;
    if (window->width() > room.width() || window->height() > room.height())
        window->resize(window->size().boundedTo(room).expandedTo(window->minimumSize()));
    const QRect frame = placedInside(QRect(frameTopLeft, window->size() + extra), available);
    window->move(frame.topLeft());
}

void centreWindowOver(QWidget* window, const QWidget* owner)
{
    if (!window->isVisible() && !window->testAttribute(Qt::WA_Resized))
        window->adjustSize();
    const QWidget* shownOwner = owner && owner->isVisible() ? owner->window() : nullptr;
    QPoint centre;
    if (shownOwner) {
        centre = shownOwner->frameGeometry().center();
    } else {
        const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
        if (!screen)
            return;
        centre = screen->availableGeometry().center();
    }
    const QMargins margins = frameMargins(window, shownOwner);
    const QSize frame =
        window->size() + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
    // On the screen under the owner's centre, where the window is meant to
    // open, even when centring would put a corner past its edge.
    const QPoint wanted(centre.x() - frame.width() / 2, centre.y() - frame.height() / 2);
    const QRect available = availableAreaAt(centre);
    placeWindow(window, placedInside(QRect(wanted, frame), available).topLeft(), shownOwner);
}

DialogsInsideScreen::DialogsInsideScreen()
{
    QCoreApplication::instance()->installEventFilter(this);
}

bool DialogsInsideScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Show || watched == m_showing)
        return false;
    auto* dialog = qobject_cast<QDialog*>(watched);
    if (!dialog || !dialog->isWindow())
        return false;
    // The dialog's own handling first: a message box takes its size there.
    // The desktop maps the window only after the event, so it appears where
    // it is placed here.
    QObject* const outer = std::exchange(m_showing, watched);
    QCoreApplication::sendEvent(dialog, event);
    m_showing = outer;
    const QWidget* owner = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
    placeWindow(dialog, dialog->frameGeometry().topLeft(), owner);
    return true;
}

} // namespace vk
