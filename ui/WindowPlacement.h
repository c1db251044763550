// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>

class QWidget;

namespace vk
{

// Where the editor's windows open: always inside the available area of a
// screen (the desktop without its panels and docks), however small the
// screen, however large the font.

// `frame` moved the least distance that puts it inside `available`. A frame
// wider or higher than the area keeps its left or top edge on the area's, so
// that its title bar stays in reach.
QRect placedInside(const QRect& frame, const QRect& available);

// The available area of the screen that holds `point`; of the primary screen
// when none does.
QRect availableAreaAt(const QPoint& point);

// Moves the top-level `window` as near as it can to having its frame's
// top-left corner at `frameTopLeft`, inside the available area of the screen
// there. A window larger than the area that may be resized is first made as
// small as the area. For a window that has not been shown yet, whose frame
// the desktop has not drawn, the frame of `like` (a window already on
// screen, usually the owner) stands in for its own.
void placeWindow(QWidget* window, const QPoint& frameTopLeft, const QWidget* like = nullptr);

// Centres `window` over the frame of `owner` (over the centre of `owner`'s
// screen when there is no owner or it is not shown), inside the available
// area.
void centreWindowOver(QWidget* window, const QWidget* owner);

// While it lives, every dialog of the program (message boxes and the file
// and colour dialogs too, which Qt centres over their parent even where
// that is past the edge of the screen) is moved inside the available area
// as it is shown, once it knows its size.
class DialogsInsideScreen : public QObject
{
public:
    // Qt forgets a filter that is destroyed: there is nothing to undo.
    DialogsInsideScreen();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QObject* m_showing = nullptr;
};

} // namespace vk
