// SPDX-License-Identifier: MIT
#pragma once

#include "database/ThemeBuild.h"

#include <QWidget>

class QLabel;

namespace vk
{

// The small window that shows what a theme build is doing. It is created at
// start-up and only shown, updated and hidden by the build.
class Tprogress : public QWidget, public TProgressSink
{
    Q_OBJECT
public:
    explicit Tprogress(QWidget* parent = nullptr);

    // Shows the text at once; the build runs on this thread and takes no
    // other input meanwhile, so the label is painted right away.
    void SetText(const QString& text) override;
    QString text() const;

private:
    QLabel* Label1;
};

} // namespace vk
