// SPDX-License-Identifier: MIT
#include "ui/Tprogress.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QThread>

#include <gtest/gtest.h>

using namespace vk;

namespace
{

// Counts the paints of one widget.
class PaintCounter : public QObject
{
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

struct ProgressTest : ::testing::Test {
    Tprogress progress;
    PaintCounter counter;
    QLabel* label = nullptr;

    void SetUp() override
    {
        label = progress.findChild<QLabel*>("Label1");
        ASSERT_NE(label, nullptr);
        progress.show();
        QCoreApplication::processEvents();
        label->installEventFilter(&counter);
    }
};

} // namespace

// A small window of its own that says what is being made and keeps the
// rest of the editor from input until it is done.
TEST(Progress, IsAModalWindowThatSaysWhatIsMade)
{
    Tprogress progress;
    EXPECT_TRUE(progress.isWindow());
    EXPECT_EQ(progress.windowTitle(), "Creating theme....");
    EXPECT_EQ(progress.windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(progress.text(), "Start");
    EXPECT_EQ(progress.minimumSize(), progress.maximumSize());
}

TEST_F(ProgressTest, ManyTextsInQuickSuccessionArePaintedAtFrameRate)
{
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < 20000; ++i)
        progress.SetItemText(QString("Adding picture%1.bmp").arg(i));
    const qint64 elapsed = clock.elapsed();

    // The label holds the last text; it is painted at once and then at most
    // once a frame.
    EXPECT_EQ(progress.text(), "Adding picture19999.bmp");
    EXPECT_GE(counter.paints, 1);
    EXPECT_LE(counter.paints, 2 + elapsed / Tprogress::kFrameMilliseconds) << elapsed << " ms";
}

TEST_F(ProgressTest, StepTextsAndItemsAfterAPauseOrAfterShowingArePaintedAtOnce)
{
    progress.SetItemText("Adding first.bmp");
    const int first = counter.paints;
    EXPECT_GE(first, 1);

    // A step's text is painted at once even right after an item; the last
    // one ("Done") stays on screen while the file is written.
    progress.SetItemText("Adding second.bmp");
    progress.SetText("Done");
    EXPECT_GT(counter.paints, first);
    EXPECT_EQ(progress.text(), "Done");

    const int done = counter.paints;
    QThread::msleep(Tprogress::kFrameMilliseconds + 5);
    progress.SetItemText("Adding third.bmp");
    EXPECT_GT(counter.paints, done);

    progress.hide();
    progress.show();
    const int shown = counter.paints;
    progress.SetItemText("Adding fourth.bmp");
    EXPECT_GT(counter.paints, shown);
    EXPECT_EQ(progress.text(), "Adding fourth.bmp");
}
