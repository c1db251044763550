// SPDX-License-Identifier: MIT
#include "ui/TFilenameEdit.h"
#include "ui/Tbackdialog.h"

#include "database/PDBReader.h"
#include "database/ThemeBuild.h"
#include "database/ThemeReader.h"
#include "document/ThemeDocument.h"
#include "imaging/PalmBitmap.h"
#include "platform/PictureFile.h"
#include "support/CaseNames.h"
#include "support/FailingCalls.h"
#include "support/FakeDialogs.h"
#include "support/StripPageTest.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

// Readable failure messages for Qt strings.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
// GoogleTest finds PrintTo by argument-dependent lookup, so this overload stays in the global
// namespace with the Qt types; inside a namespace of its own it would not be picked up. The join
// puts quotes and a comma between the texts and the two outer quotes are added after it: a and b
// print as {"a", "b"}, and an empty list prints as {""}.
inline void PrintTo(const QStringList& texts, std::ostream* os)
{
    *os << '{' << texts.join("\", \"").prepend('"').append('"').toStdString() << '}';
}

using namespace vk;

namespace
{

// Shared fixture: the dialog is built on the fake file and message dialogs, so a test queues
// replies in them before it acts and reads the requests and messages afterwards. The order of the
// members matters: `dialogs` must exist before `dialog` is made from it, and is destroyed after
// it.
struct BackdialogTest : ::testing::Test {
    QTemporaryDir dir;
    test::FakeDialogs dialogs;
    Tbackdialog dialog{dialogs};

    // Runs also when an ASSERT has ended the test early, so the dialog is never still on show when
    // the members are destroyed.
    void TearDown() override { dialog.hide(); }

    // A picture of one colour, written as a bitmap file.
    QString writePicture(const QString& name, QSize size, QRgb colour = qRgb(255, 255, 255))
    {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(colour);
        const QString path = dir.filePath(name);
        // EXPECT and not ASSERT, since ASSERT returns without a value and so compiles only in void
        // functions. The format is named, so the file is a bitmap whatever extension `name` has.
        EXPECT_TRUE(picture.save(path, "BMP"));
        return path;
    }

    // Chooses `path` in the browse dialog of the file-name field.
    void browseTo(const std::optional<QString>& path)
    {
        // The reply has to be queued before the click, because the click runs the whole browse
        // action before it returns. An empty optional stands for a cancelled dialog.
        dialogs.fileReplies.push_back(path);
        QTest::mouseClick(dialog.FilenameEdit1->browseButton(), Qt::LeftButton);
    }

    // A label without a pixmap gives a null image, which is how the tests recognise a cleared
    // preview. That is a separate matter from whether Image1 is visible, so several tests check
    // both.
    QImage shownPicture() const { return dialog.Image1->pixmap().toImage(); }
};

} // namespace

TEST_F(BackdialogTest, FormHasItsControlsAndTexts)
{
    EXPECT_EQ(dialog.windowTitle(), "Background settings");
    EXPECT_EQ(dialog.size(), QSize(431, 288));
    // Equal smallest and largest sizes mean that the user cannot resize the window; the fixed
    // positions checked in later tests count on that.
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());

    const auto items = [](const QComboBox* list) {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts << list->itemText(i);
        return texts;
    };
    // 25 entries, since both 0 and 24 belong to the list: an entry for the whole day runs from 0
    // to 24.
    QStringList hours;
    for (int h = 0; h <= 24; ++h)
        hours << QString("%1 h").arg(h);
    EXPECT_EQ(items(dialog.findChild<QComboBox*>("ComboBox1")), QStringList({"1", "2", "both"}));
    EXPECT_EQ(items(dialog.findChild<QComboBox*>("ComboBox2")),
              QStringList({"1", "2", "3", "4", "all"}));
    EXPECT_EQ(items(dialog.findChild<QComboBox*>("ComboBox3")), hours);
    EXPECT_EQ(items(dialog.findChild<QComboBox*>("ComboBox4")), hours);
    for (const char* name : {"ComboBox1", "ComboBox2", "ComboBox3", "ComboBox4"})
        EXPECT_FALSE(dialog.findChild<QComboBox*>(name)->isEditable()) << name;

    EXPECT_EQ(dialog.findChild<QPushButton*>("Button1")->text(), "Ok");
    EXPECT_EQ(dialog.findChild<QPushButton*>("Button2")->text(), "Cancel");
    EXPECT_EQ(dialog.findChild<QLabel*>("Label5")->text(), "Calculating preview...");
    EXPECT_NE(dialog.findChild<TFilenameEdit*>("FilenameEdit1"), nullptr);
    EXPECT_EQ(dialog.FilenameEdit1->browseButton()->text(), "...");
    EXPECT_EQ(dialog.FilenameEdit1->browseButton()->toolTip(), "Browse");
    EXPECT_NE(dialog.findChild<QLabel*>("Image1"), nullptr);

    // The titles are compared as a list, so the order in which the groups are found counts as
    // well. The labels further down are only looked up one by one, and other labels may stand
    // among them.
    QStringList groups;
    for (const QGroupBox* group : dialog.findChildren<QGroupBox*>())
        groups << group->title();
    EXPECT_EQ(groups, QStringList({"Display on", "In the time between", "Preview"}));
    QStringList labels;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        labels << label->text();
    // With the mnemonics that lead to their fields.
    for (const char* text : {"&Filename:", "&Set:", "&Page:", "a&nd"})
        EXPECT_TRUE(labels.contains(text)) << text;
}

// The three buttons stand in a row below the groups, each whole inside the
// window and clear of the others: Fit at the left, Ok and Cancel at the right.
TEST_F(BackdialogTest, TheButtonsStandInARowAtTheBottom)
{
    dialog.show();
    // Finds the lowest edge of the groups. Their geometry and that of the buttons can be compared
    // directly only while both are direct children of the dialog, since geometry() is relative to
    // the parent.
    int groupsBottom = 0;
    for (const QGroupBox* group : dialog.findChildren<QGroupBox*>())
        groupsBottom = std::max(groupsBottom, group->geometry().bottom());
    const QList<QPushButton*> row{dialog.FitButton, dialog.Button1, dialog.Button2};
    for (int i = 0; i < row.size(); ++i) {
        const QRect r = row[i]->geometry();
        SCOPED_TRACE(row[i]->text().toStdString());
        EXPECT_TRUE(dialog.rect().contains(r));
        EXPECT_GT(r.top(), groupsBottom);
        // The button must be wider than its caption in its own font, or the text would be cut off.
        EXPECT_GT(r.width(), row[i]->fontMetrics().horizontalAdvance(row[i]->text()));
        if (i > 0) {
            EXPECT_EQ(r.top(), row[i - 1]->geometry().top());
            // right() is the last pixel column that belongs to a widget, so a left edge greater
            // than it means that the two do not share a column.
            EXPECT_GT(r.left(), row[i - 1]->geometry().right());
        }
    }
    // The window is 431 wide, so the middle is at 215: Fit has to end before it and Ok has to
    // begin after it.
    EXPECT_LT(dialog.FitButton->geometry().right(), dialog.width() / 2);
    EXPECT_GT(dialog.Button1->geometry().left(), dialog.width() / 2);
}

// Every control stands whole in the window or in its group, below the
// group's title, and none lies over another: each can be seen and clicked.
TEST_F(BackdialogTest, EveryControlStandsClearOfTheOthers)
{
    dialog.show();
    // Checks the direct children of `parent` only, because their geometry is in the coordinates of
    // `parent`, as `room` must be. Deeper children have other origins and naturally lie over the
    // widget that holds them.
    const auto standClear = [](const QWidget* parent, const QRect& room) {
        QList<const QWidget*> shown;
        for (const QWidget* w : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (w->isVisibleTo(parent) && !w->geometry().isEmpty())
                shown << w;
        for (int i = 0; i < shown.size(); ++i) {
            const QRect r = shown[i]->geometry();
            SCOPED_TRACE(shown[i]->objectName().toStdString());
            EXPECT_TRUE(room.contains(r))
                << r.x() << ',' << r.y() << ' ' << r.width() << 'x' << r.height();
            // Comparing with the earlier widgets only covers each pair once and never a widget
            // with itself.
            for (int j = 0; j < i; ++j)
                EXPECT_FALSE(r.intersects(shown[j]->geometry()))
                    << "over " << shown[j]->objectName().toStdString();
        }
    };
    standClear(&dialog, dialog.rect());
    for (const QGroupBox* group : dialog.findChildren<QGroupBox*>()) {
        SCOPED_TRACE(group->title().toStdString());
        // The contents rectangle of a group box leaves out its frame and title, so a control that
        // reaches into the title fails here.
        standClear(group, group->contentsRect());
    }
}

TEST_F(BackdialogTest, TabLeadsFromTheFileNameToTheButtons)
{
    dialog.show();
    // QApplication::focusWidget() is null while no window of the program is active, and the loop
    // below sends its keys to that widget.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    dialog.FilenameEdit1->setFocus();
    QList<QWidget*> chain;
    // Each round notes the focus first and then presses Tab, so the list starts with the field
    // itself and its ninth entry is Cancel. The first entry is the inner line edit: the file-name
    // control passes the focus it is given on to it.
    for (int i = 0; i < 9; ++i) {
        chain << QApplication::focusWidget();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(chain, QList<QWidget*>({dialog.FilenameEdit1->lineEdit(),
                                      dialog.FilenameEdit1->browseButton(), dialog.ComboBox1,
                                      dialog.ComboBox2, dialog.ComboBox3, dialog.ComboBox4,
                                      dialog.FitButton, dialog.Button1, dialog.Button2}));
}

// Follows one browse from the request to the preview: what the file dialog is asked for, then what
// the chosen picture changes in the form.
TEST_F(BackdialogTest, BrowseAsksForBitmapsPresetWithTheFieldAndTakesAGoodPicture)
{
    const QString before = writePicture("before.bmp", {160, 124});
    const QString chosen = writePicture("chosen.bmp", {160, 124});
    dialog.FilenameEdit1->setText(before);
    dialog.show();

    browseTo(chosen);
    // ASSERT, because constFirst() on an empty list is undefined.
    ASSERT_EQ(dialogs.fileRequests.size(), 1);
    const FileDialogRequest& request = dialogs.fileRequests.constFirst();
    EXPECT_EQ(request.dialog, "FilenameEdit1");
    EXPECT_EQ(request.title, "Browse");
    EXPECT_TRUE(request.mustExist);
    // The filters are separated by ";;", with all pictures first and bitmaps second. value(1)
    // gives an empty string where there is no second filter, so the test fails instead of reading
    // past the end.
    EXPECT_EQ(request.filter.split(";;").value(1), "Windows Bitmaps (*.bmp)");
    EXPECT_TRUE(request.filter.startsWith("Pictures ("));
    EXPECT_EQ(request.fileName, std::optional<QString>(before));

    EXPECT_EQ(dialog.FilenameEdit1->text(), chosen);
    EXPECT_TRUE(dialog.Image1->isVisible());
    EXPECT_FALSE(dialog.Label5->isVisible());
    EXPECT_EQ(dialog.Image1->size(), QSize(160, 124));
    EXPECT_EQ(shownPicture().size(), QSize(160, 124));
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

// After the browse dialog, chosen or cancelled, the keyboard is in the
// file name field, wherever it was before.
TEST_F(BackdialogTest, BrowseLeavesTheKeyboardInTheFileName)
{
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    for (const std::optional<QString>& chosen :
         {std::optional<QString>(writePicture("chosen.bmp", {160, 124})),
          std::optional<QString>()}) {
        // The focus is moved away in each round; otherwise the cancelled browse would pass merely
        // because the first one had left the focus in the field.
        dialog.ComboBox3->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), dialog.ComboBox3);
        browseTo(chosen);
        EXPECT_EQ(QApplication::focusWidget(), dialog.FilenameEdit1->lineEdit());
    }
}

TEST_F(BackdialogTest, BrowseToAMissingFileLeavesTheField)
{
    dialog.FilenameEdit1->setText("typed.bmp");
    dialog.show();
    // The fake can return a name that a real dialog with mustExist would not let through. The file
    // is never created, and the test expects the field to stay as it was without a message.
    browseTo(dir.filePath("gone.bmp"));
    EXPECT_EQ(dialog.FilenameEdit1->text(), "typed.bmp");
    EXPECT_TRUE(dialogs.errors.isEmpty());
    EXPECT_TRUE(dialogs.informations.isEmpty());
}

// One refusal: the size the theme needs, the size of the picture chosen, and the exact message,
// which names the needed size and not the picture's.
struct SizeCase {
    QSize required;
    QSize picture;
    const char* message;
};

// Adds only the parameter interface, since BackdialogTest already derives from ::testing::Test;
// TestWithParam would bring in that base a second time.
class BackdialogSizeTest : public BackdialogTest, public ::testing::WithParamInterface<SizeCase>
{
};

TEST_P(BackdialogSizeTest, PictureOfTheWrongSizeIsRefused)
{
    const SizeCase& c = GetParam();
    // Set before the dialog is shown, because showing already checks the picture named in the
    // field and would report `good` against the default size.
    dialog.RequiredWidth = c.required.width();
    dialog.RequiredHeight = c.required.height();
    const QString good = writePicture("good.bmp", c.required);
    const QString wrong = writePicture("wrong.bmp", c.picture);
    dialog.FilenameEdit1->setText(good);
    dialog.show();
    // Proves that there was a preview, so that the null picture at the end shows it was cleared
    // and not merely never made.
    ASSERT_FALSE(shownPicture().isNull());

    browseTo(wrong);
    EXPECT_EQ(dialogs.errors, QStringList({c.message}));
    EXPECT_EQ(dialog.FilenameEdit1->text(), good);
    EXPECT_FALSE(dialog.Image1->isVisible());
    EXPECT_TRUE(shownPicture().isNull());
}

// The first two cases swap the two screen sizes; the last two are off by one pixel in the width
// alone and in the height alone, so a check that looked at one side only would fail.
INSTANTIATE_TEST_SUITE_P(
    Resolutions, BackdialogSizeTest,
    ::testing::Values(SizeCase{{160, 124}, {240, 186}, "Image is not 160 * 124 pixels!"},
                      SizeCase{{240, 186}, {160, 124}, "Image is not 240 * 186 pixels!"},
                      SizeCase{{160, 124}, {161, 124}, "Image is not 160 * 124 pixels!"},
                      SizeCase{{160, 124}, {160, 125}, "Image is not 160 * 124 pixels!"}),
    test::namedBy([](const SizeCase& c) {
        // Names the case by both sizes, for example "picture 161x124 for 160x124". Names within a
        // suite must differ, which the pair of sizes ensures.
        return "picture " + std::to_string(c.picture.width()) + "x" +
               std::to_string(c.picture.height()) + " for " + std::to_string(c.required.width()) +
               "x" + std::to_string(c.required.height());
    }));

// A plain colour put into a picture and the colour the preview must show for it at `depth`.
struct ColourCase {
    int depth;
    QRgb input;
    QRgb shown;
};

class BackdialogPreviewTest : public BackdialogTest,
                              public ::testing::WithParamInterface<ColourCase>
{
};

TEST_P(BackdialogPreviewTest, PreviewShowsTheColourTheBuildEncodes)
{
    const ColourCase& c = GetParam();
    dialog.PreviewDepth = c.depth;
    dialog.show();
    browseTo(writePicture("plain.bmp", {160, 124}, c.input));
    const QImage shown = shownPicture();
    ASSERT_EQ(shown.size(), QSize(160, 124));
    // The mask drops the alpha byte, so only red, green and blue are compared. The opposite
    // corners, (0, 0) and (159, 123), stand for the whole plain picture.
    EXPECT_EQ(shown.pixel(0, 0) & 0xFFFFFF, c.shown & 0xFFFFFF);
    EXPECT_EQ(shown.pixel(159, 123) & 0xFFFFFF, c.shown & 0xFFFFFF);
}

// Depth 0 has four grays, 85 apart: 100 is nearest to 85. At depth 1 the grays are 17 apart: 128 /
// 17 is about 7.5, and the eighth step is 136, or 0x88. At depth 3 the gray 0x80 comes back
// slightly uneven, as five bits for red and blue and six for green give it: 16 of 31 is 0x84 and
// 32 of 63 is 0x82.
INSTANTIATE_TEST_SUITE_P(
    Depths, BackdialogPreviewTest,
    ::testing::Values(ColourCase{0, qRgb(255, 255, 255), qRgb(255, 255, 255)},
                      ColourCase{0, qRgb(0, 0, 0), qRgb(0, 0, 0)},
                      ColourCase{0, qRgb(100, 100, 100), qRgb(85, 85, 85)},
                      ColourCase{1, qRgb(0, 0, 0), qRgb(0, 0, 0)},
                      ColourCase{1, qRgb(0x80, 0x80, 0x80), qRgb(0x88, 0x88, 0x88)},
                      ColourCase{2, qRgb(0x80, 0x80, 0x80), qRgb(0x88, 0x88, 0x88)},
                      ColourCase{2, qRgb(255, 0, 255), qRgb(255, 0, 255)},
                      ColourCase{3, qRgb(0, 0, 0), qRgb(0, 0, 0)},
                      ColourCase{3, qRgb(0x80, 0x80, 0x80), qRgb(0x84, 0x82, 0x84)},
                      ColourCase{3, qRgb(255, 255, 255), qRgb(255, 255, 255)}),
    [](const auto& info) {
        // Gives names such as Depth0Colour000000. GoogleTest allows only letters, digits and
        // underscores here, and the padding keeps black from shrinking to a single 0.
        return "Depth" + std::to_string(info.param.depth) + "Colour" +
               QString::number(info.param.input & 0xFFFFFF, 16)
                   .rightJustified(6, QLatin1Char('0'))
                   .toStdString();
    });

// The preview group has room for the largest picture, 240 x 186; a smaller
// one is shown unscaled in the middle of that room.
TEST_F(BackdialogTest, PreviewStandsInTheMiddleOfItsRoom)
{
    auto* group = dialog.findChild<QGroupBox*>("GroupBox3");
    ASSERT_NE(group, nullptr);
    dialog.show();
    for (const QSize size : {QSize(160, 124), QSize(240, 186)}) {
        SCOPED_TRACE(size.width());
        dialog.RequiredWidth = size.width();
        dialog.RequiredHeight = size.height();
        browseTo(writePicture(QString("plain%1.bmp").arg(size.width()), size));
        const QRect shown = dialog.Image1->geometry();
        ASSERT_EQ(shown.size(), size);
        // The room in the coordinates of the group. For 160 x 124 there are 80 columns and 62 rows
        // to spare, so the picture must start at 4 + 40 = 44 and 18 + 31 = 49; for 240 x 186 all
        // four margins are 0.
        const QRect room(4, 18, 240, 186);
        EXPECT_EQ(shown.left() - room.left(), room.right() - shown.right());
        EXPECT_EQ(shown.top() - room.top(), room.bottom() - shown.bottom());
        EXPECT_TRUE(group->rect().contains(shown)) << "not clipped";
    }
}

TEST_F(BackdialogTest, PreviewReducesEachPixelOnItsOwn)
{
    QImage picture(160, 124, QImage::Format_RGB32);
    picture.fill(qRgb(255, 255, 255));
    // A single gray dot on white. Scaling or smoothing would mix it with its neighbours; reduced
    // alone it becomes 85, or 0x55, and the pixels to its right and below stay pure white.
    picture.setPixel(10, 20, qRgb(100, 100, 100));
    const QString path = dir.filePath("dot.bmp");
    ASSERT_TRUE(picture.save(path, "BMP"));
    dialog.PreviewDepth = 0;
    dialog.show();
    browseTo(path);
    const QImage shown = shownPicture();
    EXPECT_EQ(shown.pixel(10, 20) & 0xFFFFFF, 0x555555u);
    EXPECT_EQ(shown.pixel(11, 20) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(shown.pixel(10, 21) & 0xFFFFFF, 0xFFFFFFu);
}

namespace
{
// Notes whether a widget was painted.
struct PaintSpy : QObject {
    bool painted = false;
    // An event filter on the watched widget sees its events before the widget does.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        // False lets the event go on to the widget, which is then painted as usual.
        return false;
    }
};
} // namespace

TEST_F(BackdialogTest, NoteIsPaintedWhileThePreviewIsWorkedOut)
{
    dialog.show();
    // Waits until the window is on screen, since a widget in a window not yet exposed gets no
    // paint events.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    PaintSpy spy;
    dialog.Label5->installEventFilter(&spy);
    browseTo(writePicture("note.bmp", {160, 124}));
    // The note is hidden again by the time the click returns, so this holds only if it is painted
    // at once during the work. A repaint merely queued for later would find the label hidden.
    EXPECT_TRUE(spy.painted);
    EXPECT_FALSE(dialog.Label5->isVisible());
}

TEST_F(BackdialogTest, UnreadablePictureShowsTheReadingError)
{
    const QString good = writePicture("good.bmp", {160, 124});
    const QString broken = dir.filePath("broken.bmp");
    // The file begins with the "BM" of a bitmap, so a look at the first two bytes is not enough to
    // refuse it.
    ASSERT_TRUE(test::writeAll(broken, "BM this is no bitmap"));
    dialog.FilenameEdit1->setText(good);
    dialog.show();

    browseTo(broken);
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(dialogs.errors.constFirst().contains("broken.bmp"))
        << dialogs.errors.constFirst().toStdString();
    EXPECT_EQ(dialog.FilenameEdit1->text(), good);
    EXPECT_FALSE(dialog.Image1->isVisible());
    EXPECT_FALSE(dialog.Label5->isVisible());

    // A picture cut short by its last byte is no whole picture either.
    const QString cut = dir.filePath("cut.bmp");
    // Only the last byte of the pixel data is missing and the headers are whole, so the loss shows
    // only when the data is checked to its end.
    ASSERT_TRUE(test::writeAll(cut, test::readAll(good).chopped(1)));
    browseTo(cut);
    ASSERT_EQ(dialogs.errors.size(), 2);
    EXPECT_EQ(dialogs.errors[1], cut + " is not a valid bitmap file");
    EXPECT_EQ(dialog.FilenameEdit1->text(), good);
}

TEST_F(BackdialogTest, ShowingChecksTheNamedPictureAndKeepsTheField)
{
    // A picture of the wrong size: the message is shown as the dialog opens,
    // but the field keeps its text.
    const QString wrong = writePicture("wrong.bmp", {240, 186});
    dialog.FilenameEdit1->setText(wrong);
    dialog.show();
    EXPECT_EQ(dialogs.errors, QStringList({"Image is not 160 * 124 pixels!"}));
    EXPECT_EQ(dialog.FilenameEdit1->text(), wrong);
    dialog.hide();

    // A good picture gets its preview on showing ...
    const QString good = writePicture("good.bmp", {160, 124});
    dialog.FilenameEdit1->setText(good);
    dialog.show();
    EXPECT_EQ(shownPicture().size(), QSize(160, 124));
    dialog.hide();

    // ... which is cleared on the next showing when the file is gone.
    ASSERT_TRUE(QFile::remove(good));
    dialog.show();
    EXPECT_TRUE(shownPicture().isNull());
    EXPECT_EQ(dialog.FilenameEdit1->text(), good);
    // Still the one message about the wrong size: a file that has gone clears the preview on
    // showing without an error.
    EXPECT_EQ(dialogs.errors.size(), 1);
}

// Walks through the refusals with one dialog left open. The lists of messages are never cleared,
// so each count covers all steps so far and also shows that no step added a message of the other
// kind.
TEST_F(BackdialogTest, OkNeedsAnExistingPictureOfTheRequiredSize)
{
    dialog.FilenameEdit1->setText(dir.filePath("none.bmp"));
    dialog.show();
    dialog.Button1->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialogs.informations, QStringList({"You must select a valid image."}));

    // A folder is no picture file either.
    dialog.FilenameEdit1->setText(dir.path());
    dialog.Button1->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialogs.informations.size(), 2);

    // A typed name of a picture with the wrong size is refused too.
    dialog.FilenameEdit1->setText(writePicture("wrong.bmp", {240, 186}));
    dialog.Button1->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialogs.errors, QStringList({"Image is not 160 * 124 pixels!"}));

    dialog.FilenameEdit1->setText(writePicture("good.bmp", {160, 124}));
    dialog.Button1->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Unchanged counts: an accepted picture brings no message.
    EXPECT_EQ(dialogs.informations.size(), 2);
    EXPECT_EQ(dialogs.errors.size(), 1);
}

// A "|" in a picture's path could never be read back from the project file,
// so Ok refuses it with a message and the dialog stays.
TEST_F(BackdialogTest, OkRefusesAPictureWhosePathAProjectCannotHold)
{
    // Needs a file system that allows "|" in file names, as those of Unix do. The picture has the
    // right size, so the path is the only reason left to refuse it.
    const QString picture = writePicture("sun|set.bmp", {160, 124});
    dialog.FilenameEdit1->setText(picture);
    dialog.show();
    dialog.Button1->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialogs.errors, QStringList({"The picture " + picture +
                                           " has a \"|\" in its name or folder, which a "
                                           "project file cannot store; rename it first."}));
}

TEST_F(BackdialogTest, CancelAndTheCloseBoxAreNeverRefused)
{
    // With this name Ok would be refused, so every way out below shows that leaving without Ok
    // skips the check of the picture.
    dialog.FilenameEdit1->setText(dir.filePath("none.bmp"));
    dialog.show();
    dialog.Button2->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);

    dialog.show();
    dialog.close();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);

    dialog.show();
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(dialogs.informations.isEmpty());
}

TEST_F(BackdialogTest, TheCloseQueryAnswersForEveryResult)
{
    // The answer is the query's own, whatever the caller held before.
    dialog.FilenameEdit1->setText(dir.filePath("none.bmp"));
    bool canClose = false;
    // Called directly, without a window on show: the missing picture matters only when the result
    // is Accepted.
    dialog.FormCloseQuery(QDialog::Rejected, canClose);
    EXPECT_TRUE(canClose);
    canClose = true;
    dialog.FormCloseQuery(QDialog::Accepted, canClose);
    EXPECT_FALSE(canClose);
}

// --- Fit... -------------------------------------------------------------------

namespace
{

// A PNG of `size`: green in the middle, red in the outer `band` pixels on
// the sides that a fit to 160 x 124 cuts away (left and right for a wide
// picture, top and bottom for a tall one).
QString writeBandedPng(const QString& path, QSize size, int band)
{
    QImage picture(size, QImage::Format_RGB32);
    // Compares the proportions without division: the picture is wide when width / height is
    // greater than 160 / 124. 640 x 360 gives 79360 > 57600, so wide; 100 x 400 gives 12400
    // against 64000, so tall. Equal proportions count as tall, which makes no difference with a
    // band of 0.
    const bool wide = size.width() * 124 > size.height() * 160;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            // `p` runs along the side that is cut and `length` is the size of that side, so one
            // condition paints the band at both ends.
            const int p = wide ? x : y, length = wide ? size.width() : size.height();
            picture.setPixel(x, y,
                             p < band || p >= length - band ? qRgb(255, 0, 0) : qRgb(0, 160, 0));
        }
    EXPECT_TRUE(picture.save(path, "PNG"));
    return path;
}

} // namespace

TEST_F(BackdialogTest, FitMakesAnyPictureTheScreenSizeAndUsesIt)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir("photos"));
    ASSERT_TRUE(QDir(dir.path()).mkdir("project"));
    dialog.ProjectFolder = dir.filePath("project/");
    dialog.PreviewDepth = 2;
    auto* fit = dialog.findChild<QPushButton*>("FitButton");
    ASSERT_NE(fit, nullptr);
    EXPECT_EQ(fit->text(), QString::fromUtf8("Fit\u2026"));
    dialog.show();

    // The bands are narrower than what is cut, so that smoothing at the edge cannot draw red in.
    // Of 640 x 360 about 464 columns are kept and 88 go on each side, against a band of 80; of 100
    // x 400 about 78 rows are kept and 161 go on each side, against 120. The last two already have
    // the right proportions, and 80 x 62 is doubled.
    const struct {
        QSize size;
        int band; // red pixels on each cut side, all cut away
    } cases[] = {{{640, 360}, 80}, {{100, 400}, 120}, {{160, 124}, 0}, {{80, 62}, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size.width());
        // Cleared in each round, so that entries 0 and 1 below are the open and save requests of
        // this picture.
        dialogs.fileRequests.clear();
        const QString source = writeBandedPng(
            dir.filePath(QString("photos/shot%1.png").arg(c.size.width())), c.size, c.band);
        const QString offered =
            dir.filePath(QString("project/shot%1-160x124.bmp").arg(c.size.width()));
        // Used up in order: the first reply answers the open dialog, the second the save dialog.
        dialogs.fileReplies = {source, offered};
        fit->click();
        ASSERT_EQ(dialogs.fileRequests.size(), 2);
        EXPECT_EQ(dialogs.fileRequests[0].dialog, "FitOpenDialog");
        EXPECT_EQ(dialogs.fileRequests[0].title, "Picture to fit");
        EXPECT_TRUE(dialogs.fileRequests[0].mustExist);
        EXPECT_TRUE(dialogs.fileRequests[0].filter.startsWith("Pictures ("));
        EXPECT_EQ(dialogs.fileRequests[1].dialog, "FitSaveDialog");
        EXPECT_EQ(dialogs.fileRequests[1].title, "Save the fitted picture as");
        EXPECT_EQ(dialogs.fileRequests[1].defaultSuffix, "bmp");
        EXPECT_EQ(dialogs.fileRequests[1].fileName, std::optional<QString>(offered));
        EXPECT_EQ(dialogs.fileRequests[1].filter, "Windows Bitmaps (*.bmp)");
        EXPECT_TRUE(dialogs.fileRequests[1].confirmOverwrite);
        ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(", ").toStdString();

        // A 24-bit bitmap of the screen size, now the entry's picture.
        const QByteArray written = test::readAll(offered);
        // 54 bytes are the two headers of a plain bitmap, 14 and 40, so a longer file holds pixels
        // too; the check also guards the read of byte 28, the low byte of the bits per pixel.
        ASSERT_GT(written.size(), 54);
        EXPECT_EQ(written.left(2), "BM");
        EXPECT_EQ(int(quint8(written[28])), 24);
        const QImage fitted = loadPictureFile(offered);
        ASSERT_EQ(fitted.size(), QSize(160, 124));
        EXPECT_EQ(test::countColor(fitted, 0x0000FF), 0) << "the red sides are cut away";
        EXPECT_EQ(fromQRgb(fitted.pixel(80, 62)), 0x00A000u);
        EXPECT_EQ(dialog.FilenameEdit1->text(), offered);
        EXPECT_TRUE(dialog.Image1->isVisible());
        // Images of different formats never compare equal, so the pixmap's image is first brought
        // to the format of the reduced picture.
        EXPECT_EQ(shownPicture().convertToFormat(QImage::Format_RGB32),
                  reducedPicture(fitted, 2, false));

        // It builds into the record its pixels give.
        TThemeDocument doc;
        doc.Backgrounds = {
            {.SetIndex = 2, .PageIndex = 4, .StartHour = 0, .EndHour = 24, .ImageFile = offered}};
        // Builds the theme in memory and reads it back, so the comparison is with what the
        // finished database holds and not with what the dialog believes.
        const ThemeDatabase theme =
            readThemeDatabase(readPalmDatabase(buildThemeInMemory(doc), "t"), "t");
        ASSERT_EQ(theme.Pictures.size(), 1);
        EXPECT_EQ(theme.Pictures[0].Bitmap.picture, reducedPicture(fitted, doc.BackDepth, false));
    }

    // Unsaved theme: the fitted picture goes beside the original.
    dialog.ProjectFolder.clear();
    dialogs.fileRequests.clear();
    // Uses the picture written in the first round of the loop above. The save is cancelled, as
    // only the name offered matters here.
    dialogs.fileReplies = {dir.filePath("photos/shot640.png"), std::nullopt};
    fit->click();
    ASSERT_EQ(dialogs.fileRequests.size(), 2);
    EXPECT_EQ(dialogs.fileRequests[1].fileName,
              std::optional<QString>(dir.filePath("photos/shot640-160x124.bmp")));
}

// The name offered for a fitted picture: the picture's name without its
// extension, and the size, in the project's folder or else the picture's.
TEST_F(BackdialogTest, FitOffersANameAfterThePicture)
{
    // Only the last extension is dropped, so old.harbour.jpeg keeps its first dot, and a name that
    // is nothing but .png is kept whole. None of these files need exist: the name is worked out
    // from the text alone.
    const struct {
        const char* project;
        const char* picture;
        const char* offered;
    } cases[] = {
        {"", "/photos/harbour.png", "/photos/harbour-160x124.bmp"},
        {"", "/photos/a.jpg", "/photos/a-160x124.bmp"},
        {"", "/photos/old.harbour.jpeg", "/photos/old.harbour-160x124.bmp"},
        {"", "/photos/harbour", "/photos/harbour-160x124.bmp"},
        {"", "/photos/.png", "/photos/.png-160x124.bmp"},
        {"/themes/", "/photos/harbour.png", "/themes/harbour-160x124.bmp"},
    };
    for (const auto& c : cases) {
        dialog.ProjectFolder = c.project;
        EXPECT_EQ(dialog.fittedName(c.picture), c.offered) << c.picture;
    }
    // The project folder is still /themes/ from the last row above; only the size in the name
    // changes.
    dialog.RequiredWidth = 240;
    dialog.RequiredHeight = 186;
    EXPECT_EQ(dialog.fittedName("/photos/a.png"), "/themes/a-240x186.bmp");
}

// A dialog not told the theme's depth previews as a new theme builds.
TEST_F(BackdialogTest, ANewDialogPreviewsAsANewThemeBuilds)
{
    // Supplies the defaults of a new theme. The dialog's own depth and dithering are left
    // untouched, so this test fails when the defaults of one are changed without the other.
    const TThemeDocument fresh;
    QImage picture(160, 124, QImage::Format_RGB32);
    for (int y = 0; y < 124; ++y)
        for (int x = 0; x < 160; ++x)
            picture.setPixel(x, y, qRgb(x, y, 0x80));
    // The ramp has many different reds and greens, so another depth or dithering setting would
    // show, which a plain colour might hide.
    const QString path = dir.filePath("ramp.bmp");
    ASSERT_TRUE(picture.save(path, "BMP"));
    dialog.show();
    browseTo(path);
    EXPECT_EQ(shownPicture().convertToFormat(QImage::Format_RGB32),
              reducedPicture(picture, fresh.BackDepth, fresh.BackDither));
}

TEST_F(BackdialogTest, FitWritesNothingWhenCancelledOrThePictureIsDamaged)
{
    dialog.ProjectFolder = dir.path() + "/";
    const QString kept = writePicture("kept.bmp", {160, 124});
    dialog.FilenameEdit1->setText(kept);
    dialog.show();
    const QString source = writeBandedPng(dir.filePath("wide.png"), {320, 100}, 10);
    // Listed after the source picture is written, so any file that appears later comes from the
    // dialog.
    const QStringList before = QDir(dir.path()).entryList(QDir::Files);
    auto* fit = dialog.findChild<QPushButton*>("FitButton");

    // The first click is cancelled at the open dialog, the second gets a picture and is cancelled
    // at the save dialog.
    dialogs.fileReplies = {std::nullopt};
    fit->click();
    dialogs.fileReplies = {source, std::nullopt};
    fit->click();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), before);
    EXPECT_EQ(dialog.FilenameEdit1->text(), kept);

    // A picture cut short is refused with the reading error; no file is asked for.
    const QString cut = dir.filePath("cut.png");
    ASSERT_TRUE(test::writeAll(cut, test::readAll(source).chopped(20)));
    dialogs.fileRequests.clear();
    // A save name is ready although it should not be asked for: if the damaged picture got
    // through, never.bmp would appear and a second request would be counted.
    dialogs.fileReplies = {cut, dir.filePath("never.bmp")};
    fit->click();
    EXPECT_EQ(dialogs.errors, QStringList{cut + " is not a valid PNG file"});
    EXPECT_EQ(dialogs.fileRequests.size(), 1);
    EXPECT_FALSE(QFile::exists(dir.filePath("never.bmp")));
    EXPECT_EQ(dialog.FilenameEdit1->text(), kept);
}

// A fitted picture the disk does not take is an error, and the field keeps
// its name, even where an older picture of the name offered is kept.
TEST_F(BackdialogTest, FitOntoAFailingDiskLeavesTheField)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir("failing-disk"));
    const QString kept = writePicture("kept.bmp", {160, 124});
    const QString older = writePicture("failing-disk/wide-160x124.bmp", {160, 124});
    // Read before the failure, to prove that the new picture is not written straight over the old
    // one: a failed save has to leave these bytes as they are.
    const QByteArray olderBytes = test::readAll(older);
    dialog.FilenameEdit1->setText(kept);
    dialog.show();
    dialogs.fileReplies = {writeBandedPng(dir.filePath("wide.png"), {320, 100}, 10), older};
    // Makes fsync fail with EIO for the folder of this name, so the error comes when the data is
    // to be forced to disk and not when the file is opened.
    vkFailCalls("fsync", "failing-disk", EIO);
    dialog.FitButton->click();
    // Switched off straight after the click and before any ASSERT, which could leave the test
    // early and let the failure reach later tests.
    vkFailNoCalls();
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(dialogs.errors[0].startsWith("Cannot create file " + older))
        << dialogs.errors[0].toStdString();
    EXPECT_EQ(test::readAll(older), olderBytes);
    EXPECT_EQ(dialog.FilenameEdit1->text(), kept);
}

// On a screen of two device pixels per pixel the preview is enlarged pixel
// for pixel: each pixel of the picture becomes a block of four of its exact
// colour, never a blend with its neighbours.
TEST_F(BackdialogTest, PreviewStaysPixelExactAtTwiceTheResolution)
{
    QImage picture(160, 124, QImage::Format_RGB32);
    // Black and white alternate in both directions, so every pixel differs from its four direct
    // neighbours and any blending at all gives a gray.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    const QString path = dir.filePath("checks.bmp");
    ASSERT_TRUE(picture.save(path, "BMP"));
    dialog.PreviewDepth = 3;
    dialog.show();
    browseTo(path);
    const QImage shown = shownPicture();
    ASSERT_EQ(shown.size(), QSize(160, 124));

    // 320 x 248 real pixels that count as 160 x 124 once the ratio is set, so render() fills the
    // whole image. The ratio has to be set before rendering. Red occurs nowhere in the preview, so
    // a pixel left unpainted is counted as well.
    QImage screen(dialog.Image1->size() * 2, QImage::Format_RGB32);
    screen.setDevicePixelRatio(2);
    screen.fill(Qt::red);
    dialog.Image1->render(&screen);
    int blended = 0;
    // Halving maps each block of four screen pixels to one picture pixel: columns 0 and 1 to 0,
    // columns 318 and 319 to 159. Each mismatch adds 1.
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x)
            blended += screen.pixel(x, y) != shown.pixel(x / 2, y / 2);
    EXPECT_EQ(blended, 0);
}

TEST_F(BackdialogTest, EveryShowingStartsOnTheWholeFileName)
{
    const QString old = writePicture("old.bmp", {160, 124});
    dialog.FilenameEdit1->setText(old);
    // The second round is the real test: the first has left the focus on an hour list, and the new
    // showing must bring it back and select the name again.
    for (int showing = 0; showing < 2; ++showing) {
        dialog.show();
        // The dialog's own focusWidget() is known even while the window is not active, unlike that
        // of QApplication, which is used below once the window is.
        EXPECT_EQ(dialog.focusWidget(), dialog.FilenameEdit1->lineEdit()) << showing;
        EXPECT_EQ(dialog.FilenameEdit1->lineEdit()->selectedText(), old) << showing;
        // The user moves on to an hour list before the dialog closes.
        dialog.ComboBox3->setFocus();
        dialog.hide();
    }

    // So a name typed at once replaces the old one, and Return takes it.
    const QString typed = writePicture("typed.bmp", {160, 124}, qRgb(0, 0, 0));
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    ASSERT_EQ(QApplication::focusWidget(), dialog.FilenameEdit1->lineEdit());
    // No text is selected or cleared by the test itself: the field equals `typed` only if the
    // whole old name was selected on showing, otherwise the two would be joined.
    QTest::keyClicks(QApplication::focusWidget(), typed);
    EXPECT_EQ(dialog.FilenameEdit1->text(), typed);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(BackdialogTest, PreviewFollowsATypedName)
{
    const QString good = writePicture("sea.bmp", {160, 124}, qRgb(100, 100, 100));
    const QString wrongSize = writePicture("big.bmp", {240, 186});
    const QString wrongWidth = writePicture("wide.bmp", {161, 124});
    const QString wrongHeight = writePicture("tall.bmp", {160, 125});
    const QString damaged = dir.filePath("damaged.bmp");
    // 60 bytes keep the headers and only a few bytes of pixels, so the size can still be read and
    // is right, but the picture is not whole.
    ASSERT_TRUE(test::writeAll(damaged, test::readAll(good).left(60)));
    dialog.PreviewDepth = kDepth4Gray;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    QLineEdit* field = dialog.FilenameEdit1->lineEdit();

    // Halfway through the name there is nothing to show ...
    QTest::keyClicks(field, good.left(good.size() - 4));
    EXPECT_TRUE(shownPicture().isNull());
    EXPECT_FALSE(dialog.Image1->isVisible());
    // ... and the picture as soon as the name is whole, reduced as the
    // build will (gray 100 is the handheld's 85, the nearest of four grays).
    QTest::keyClicks(field, ".bmp");
    ASSERT_EQ(shownPicture().size(), QSize(160, 124));
    EXPECT_EQ(shownPicture().pixel(10, 10), qRgb(85, 85, 85));
    EXPECT_TRUE(dialog.Image1->isVisible());

    // A name typed on beyond it, a picture of the wrong size (or only the
    // wrong width or height) and a damaged file show nothing, and nothing is
    // said while the user types.
    QTest::keyClicks(field, "x");
    EXPECT_TRUE(shownPicture().isNull());
    EXPECT_FALSE(dialog.Image1->isVisible());
    // Each round first types the good name and checks that its preview is back, so the clearing
    // afterwards is due to this name and not left over from the one before.
    for (const QString& name : {wrongSize, wrongWidth, wrongHeight, damaged}) {
        field->selectAll();
        QTest::keyClicks(field, good);
        ASSERT_TRUE(dialog.Image1->isVisible());
        field->selectAll();
        QTest::keyClicks(field, name);
        EXPECT_TRUE(shownPicture().isNull()) << name.toStdString();
        EXPECT_FALSE(dialog.Image1->isVisible()) << name.toStdString();
    }
    EXPECT_TRUE(dialogs.errors.isEmpty());
    EXPECT_TRUE(dialogs.informations.isEmpty());
}
