// SPDX-License-Identifier: MIT
#pragma once

#include "platform/ProgressSink.h"

#include <QElapsedTimer>
#include <QWidget>

class QLabel;

namespace vk
{

// The small window that shows what a theme build is doing. It is created at
// start-up and only shown, updated and hidden by the build.
class Tprogress : public QWidget, public ProgressSink
{
    Q_OBJECT
public:
    explicit Tprogress(QWidget* parent = nullptr);

    // Takes the text into the label and paints it, at most about 30 times a
    // second: a build of thousands of pictures would otherwise spend more
    // time painting than building. The first text after the window is shown
    // is painted at once, and so is any text after a pause. The build runs on
    // this thread and takes no other input meanwhile.
    void SetText(const QString& text) override;
    QString text() const;

    // The shortest time between two paints, in milliseconds.
    static constexpr int kFrameMilliseconds = 33;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* Label1;
    QElapsedTimer m_painted;
};

} // namespace vk
