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

    // Shows the text in the label and paints it at once. The build runs on
    // this thread and takes no other input meanwhile.
    void SetText(const QString& text) override;
    // Takes the text into the label, but paints at most about 30 times a
    // second: a build of thousands of pictures would otherwise spend more time
    // painting than building. The first text after the window is shown, and
    // any text after a pause, are painted at once.
    void SetItemText(const QString& text) override;
    QString text() const;

    // The shortest time between two paints, in milliseconds.
    static constexpr int kFrameMilliseconds = 33;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void paintNow();

    QLabel* Label1;
    QElapsedTimer m_painted;
};

} // namespace vk
