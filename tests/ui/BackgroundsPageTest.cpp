// SPDX-License-Identifier: MIT
#include "ui/BackgroundsPage.h"

#include "document/ThemeDocument.h"
#include "ui/TFilenameEdit.h"
#include "ui/Tbackdialog.h"

#include "imaging/PalmBitmap.h"
#include "support/TestPictures.h"

#include "support/CaseNames.h"
#include "support/FakeDialogs.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

// Readable failure messages for Qt strings.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
// An empty list prints as {""}, the same as a list holding one empty string, because the outer
// quotes are added after the join. Two names print as {"a.bmp", "b.bmp"}.
inline void PrintTo(const QStringList& texts, std::ostream* os)
{
    *os << '{' << texts.join("\", \"").prepend('"').append('"').toStdString() << '}';
}

using namespace vk;

namespace
{

// Each test drives a real BackgroundsPage over its own document. A button that opens the dialog
// ends up in `dialogs.modal`, which runs the test's `operate` in place of a modal loop, so the
// click returns only after the dialog is finished and the results can be checked on the next line.
// The page holds on to `doc` and `dialogs`, so both are declared before it: they are built first
// and destroyed last.
struct BackgroundsPageTest : ::testing::Test {
    QTemporaryDir dir;
    test::FakeDialogs dialogs;
    TThemeDocument doc;
    BackgroundsPage page{doc, dialogs};

    // What the person does while the dialog is open; it ends by pressing a
    // button. The dialog counts as cancelled when it is still open after it.
    std::function<void(Tbackdialog&)> operate;
    // Counts the runs of the modal hook, so a test can also prove that no dialog opened.
    int showings = 0;

    void SetUp() override
    {
        // The hook shows the dialog without blocking, lets `operate` press its buttons, and hands
        // back the result code that the page would get from a modal run.
        dialogs.modal = [this](QDialog& shown) {
            // The cast is unchecked: every dialog that comes through this hook has to be a
            // Tbackdialog.
            auto& dialog = static_cast<Tbackdialog&>(shown);
            ++showings;
            dialog.show();
            if (operate)
                operate(dialog);
            // With no `operate` set nothing closes the dialog, so a dialog that a test did not
            // expect is reported here too. ADD_FAILURE does not return, which leaves room for the
            // reject that gives the page a result to go on with.
            if (dialog.isVisible()) {
                ADD_FAILURE() << "the dialog was left open";
                dialog.reject();
            }
            return dialog.result();
        };
    }

    // The default size is the one a standard theme accepts. The file lies in the temporary folder
    // and goes away with the fixture.
    QString writePicture(const QString& name, QSize size = {160, 124})
    {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(qRgb(20, 40, 60));
        const QString path = dir.filePath(name);
        EXPECT_TRUE(picture.save(path, "BMP"));
        return path;
    }

    // Picks a file with the browse button of the dialog's file-name field.
    void choose(Tbackdialog& dialog, const QString& path)
    {
        // The reply has to be queued before the click, since the browse button asks for a file
        // while click() is still running.
        dialogs.fileReplies.push_back(path);
        dialog.FilenameEdit1->browseButton()->click();
    }

    // Adds an entry for `path` through the dialog with its presets.
    void add(const QString& path)
    {
        // `path` is captured by value, and an `operate` set earlier by the test is replaced.
        operate = [this, path](Tbackdialog& dialog) {
            choose(dialog, path);
            dialog.Button1->click();
        };
        page.Button2->click();
        // Cleared so that a dialog opened later without its own `operate` fails as left open and
        // does not quietly add this picture again.
        operate = nullptr;
    }

    QTableWidget* grid() const { return page.findChild<QTableWidget*>("backGrid"); }
    QLabel* noBackgrounds() const { return page.findChild<QLabel*>("Label3"); }

    QStringList header() const
    {
        QStringList texts;
        for (int c = 0; c < grid()->columnCount(); ++c)
            texts << grid()->horizontalHeaderItem(c)->text();
        return texts;
    }
    QStringList row(int r) const
    {
        QStringList texts;
        for (int c = 0; c < grid()->columnCount(); ++c)
            texts << (grid()->item(r, c) ? grid()->item(r, c)->text() : QString("<none>"));
        return texts;
    }
    // Qt lists a row here only when all its columns are selected, so a single selected cell would
    // give an empty list.
    QList<int> selectedRows() const
    {
        QList<int> rows;
        for (const QModelIndex& index : grid()->selectionModel()->selectedRows())
            rows << index.row();
        return rows;
    }
    void select(int r) { grid()->selectRow(r); }

    // Takes plain ints and narrows them to bytes, so arguments must stay within 0 to 255; 256
    // would become 0. Set and page are zero-based indexes, not the numbers shown in the grid.
    static BackgroundData entry(int set, int page, int start, int end, const QString& file)
    {
        return BackgroundData{.SetIndex = std::uint8_t(set),
                              .PageIndex = std::uint8_t(page),
                              .StartHour = std::uint8_t(start),
                              .EndHour = std::uint8_t(end),
                              .ImageFile = file};
    }
    QStringList files() const
    {
        QStringList names;
        for (const BackgroundData& e : doc.Backgrounds)
            names << e.ImageFile;
        return names;
    }
};

} // namespace

TEST_F(BackgroundsPageTest, EmptyListShowsNoBackgrounds)
{
    // The page itself is not shown here, so isVisible() would be false for both widgets.
    // isVisibleTo() tells whether each would appear if the page did.
    EXPECT_FALSE(grid()->isVisibleTo(&page));
    EXPECT_TRUE(noBackgrounds()->isVisibleTo(&page));
    EXPECT_EQ(noBackgrounds()->text(), "No backgrounds");
    EXPECT_EQ(page.findChild<QPushButton*>("Button2")->text(), "Add");
    EXPECT_EQ(page.findChild<QPushButton*>("Button3")->text(), "Edit");
    EXPECT_EQ(page.findChild<QPushButton*>("Button4")->text(), "Delete");
}

// "No backgrounds" stands in the middle of the place of the grid.
TEST_F(BackgroundsPageTest, TheNoteOfAnEmptyListStandsInTheMiddle)
{
    // grab() renders the label without a window on screen. The corner pixel is taken as the ground
    // colour, and the rectangles of all pixels that differ are united into the bounds of the text.
    const QImage shown = noBackgrounds()->grab().toImage();
    const QRgb ground = shown.pixel(0, 0);
    QRect text;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (shown.pixel(x, y) != ground)
                text |= QRect(x, y, 1, 1);
    // Without this check a blank label would go on to be measured with an empty rectangle.
    ASSERT_FALSE(text.isEmpty());
    // QRect::right() is the last column inside the rectangle, hence the 1. In a label 100 wide
    // with text from column 30 to 69, the margins are 30 and 100 - 1 - 69 = 30. A difference of up
    // to 2 pixels passes.
    EXPECT_LE(std::abs(text.left() - (shown.width() - 1 - text.right())), 2)
        << text.left() << " to " << text.right() << " of " << shown.width();
    EXPECT_LE(std::abs(text.top() - (shown.height() - 1 - text.bottom())), 2)
        << text.top() << " to " << text.bottom() << " of " << shown.height();
}

TEST_F(BackgroundsPageTest, AddOnEmptyListMakesOneSelectedEntry)
{
    const QString path = writePicture("harbour.bmp");
    add(path);

    ASSERT_EQ(doc.Backgrounds.size(), 1);
    // These are the dialog's presets: set index 2 is "both", page index 4 is "all", and the hours
    // run from 0 to 24. The document keeps the full path while the grid shows only the file name.
    EXPECT_EQ(doc.Backgrounds[0], entry(2, 4, 0, 24, path));
    EXPECT_TRUE(grid()->isVisibleTo(&page));
    EXPECT_FALSE(noBackgrounds()->isVisibleTo(&page));
    EXPECT_EQ(header(), QStringList({"Image", "Set", "Page", "Start", "End"}));
    EXPECT_TRUE(grid()->horizontalHeader()->isVisibleTo(&page));
    ASSERT_EQ(grid()->rowCount(), 1);
    EXPECT_EQ(row(0), QStringList({"harbour.bmp", "both", "all", "0", "24"}));
    EXPECT_EQ(selectedRows(), QList<int>({0}));

    // A second entry becomes the selected last row.
    add(path);
    // The same picture is added twice on purpose; repeats are kept as entries of their own.
    ASSERT_EQ(doc.Backgrounds.size(), 2);
    EXPECT_EQ(selectedRows(), QList<int>({1}));
}

TEST_F(BackgroundsPageTest, GridShowsEachEntry)
{
    // The grid shows set and page as index plus one, so page index 3 reads "4". Set index 2 reads
    // "both" and page index 4 reads "all", and so do the larger values 7 and 9 in the last entry.
    // Hours appear as stored, even 255.
    doc.Backgrounds = {entry(0, 3, 0, 24, dir.filePath("a.bmp")), entry(1, 0, 23, 5, "b.bmp"),
                       entry(2, 4, 12, 12, "/pictures/c.bmp"), entry(7, 9, 255, 30, "d.bmp")};
    // The tests write to the document directly, so the page has to be told to rebuild its rows.
    page.RefreshBackgroundGrid();
    ASSERT_EQ(grid()->rowCount(), 4);
    EXPECT_EQ(row(0), QStringList({"a.bmp", "1", "4", "0", "24"}));
    EXPECT_EQ(row(1), QStringList({"b.bmp", "2", "1", "23", "5"}));
    EXPECT_EQ(row(2), QStringList({"c.bmp", "both", "all", "12", "12"}));
    EXPECT_EQ(row(3), QStringList({"d.bmp", "both", "all", "255", "30"}));

    QList<int> widths;
    for (int c = 0; c < 5; ++c)
        widths << grid()->columnWidth(c);
    EXPECT_EQ(widths, QList<int>({101, 50, 53, 52, 47}));
    EXPECT_EQ(grid()->rowHeight(0), 18);
    EXPECT_EQ(grid()->editTriggers(), QAbstractItemView::NoEditTriggers);

    // A click anywhere in a row selects the whole row, and only one.
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      grid()->visualRect(grid()->model()->index(1, 3)).center());
    EXPECT_EQ(selectedRows(), QList<int>({1}));
    // One row of five cells; a second selected row would make it ten.
    EXPECT_EQ(grid()->selectionModel()->selectedIndexes().size(), 5);
    // With Ctrl held, a grid that allows several rows would add row 2 to row 1. Here row 2
    // replaces it.
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      grid()->visualRect(grid()->model()->index(2, 0)).center());
    EXPECT_EQ(selectedRows(), QList<int>({2}));
}

TEST_F(BackgroundsPageTest, DeleteClosesTheGapWithoutAsking)
{
    doc.Backgrounds = {entry(0, 0, 1, 2, "a.bmp"), entry(1, 1, 3, 4, "b.bmp"),
                       entry(2, 2, 5, 6, "c.bmp")};
    page.RefreshBackgroundGrid();
    select(1);
    // Removes the middle of three entries, so both the shift of the later one and the new
    // selection can be seen.
    page.Button4->click();
    EXPECT_EQ(doc.Backgrounds,
              QList<BackgroundData>({entry(0, 0, 1, 2, "a.bmp"), entry(2, 2, 5, 6, "c.bmp")}));
    EXPECT_EQ(row(0)[0], "a.bmp");
    EXPECT_EQ(row(1)[0], "c.bmp");
    EXPECT_EQ(grid()->rowCount(), 2);
    EXPECT_TRUE(dialogs.confirmations.isEmpty());
    // The selection moves to the entry that took the deleted one's place.
    EXPECT_EQ(selectedRows(), QList<int>({1}));

    page.Button4->click(); // c, the last row: the selection moves up
    EXPECT_EQ(files(), QStringList({"a.bmp"}));
    EXPECT_EQ(selectedRows(), QList<int>({0}));

    // Deleting the last entry brings back the note in place of the grid, as for a list that was
    // empty from the start.
    page.Button4->click();
    EXPECT_TRUE(doc.Backgrounds.isEmpty());
    EXPECT_FALSE(grid()->isVisibleTo(&page));
    EXPECT_TRUE(noBackgrounds()->isVisibleTo(&page));
    EXPECT_EQ(showings, 0);
}

TEST_F(BackgroundsPageTest, EditAndDeleteWithoutASelectedEntryDoNothing)
{
    // Empty list.
    page.Button3->click();
    page.Button4->click();
    EXPECT_EQ(showings, 0);
    EXPECT_TRUE(doc.Backgrounds.isEmpty());

    doc.Backgrounds = {entry(0, 0, 1, 2, "a.bmp"), entry(1, 1, 3, 4, "b.bmp")};
    page.RefreshBackgroundGrid();
    // Cleared explicitly, so the test does not depend on which row a refresh leaves selected.
    grid()->clearSelection();
    page.Button3->click();
    page.Button4->click();
    EXPECT_EQ(showings, 0);
    EXPECT_EQ(files(), QStringList({"a.bmp", "b.bmp"}));
    // Both buttons also stay silent: the click gives no message of either kind.
    EXPECT_TRUE(dialogs.errors.isEmpty());
    EXPECT_TRUE(dialogs.informations.isEmpty());
}

TEST_F(BackgroundsPageTest, EditStoresInPlaceAndKeepsTheSelection)
{
    const QString a = writePicture("a.bmp");
    const QString b = writePicture("b.bmp");
    // All three entries share one picture, so a change written to the wrong row would show up in
    // the comparison.
    doc.Backgrounds = {entry(0, 0, 1, 2, a), entry(1, 3, 22, 4, a), entry(2, 4, 0, 24, a)};
    page.RefreshBackgroundGrid();
    select(1);

    // Capturing by reference is fine because the lambda runs inside the click below, while the
    // test's locals are alive.
    operate = [&](Tbackdialog& dialog) {
        // The dialog shows the entry.
        EXPECT_EQ(dialog.FilenameEdit1->text(), a);
        EXPECT_EQ(dialog.ComboBox1->currentText(), "2");
        EXPECT_EQ(dialog.ComboBox2->currentText(), "4");
        EXPECT_EQ(dialog.ComboBox3->currentText(), "22 h");
        EXPECT_EQ(dialog.ComboBox4->currentText(), "4 h");
        choose(dialog, b);
        // Only set, start hour and picture are changed. The lists for page and end hour stay
        // untouched, so page index 3 and end hour 4 must come through Ok unchanged.
        dialog.ComboBox1->setCurrentIndex(0);
        dialog.ComboBox3->setCurrentIndex(20);
        dialog.Button1->click();
    };
    page.Button3->click();
    EXPECT_EQ(doc.Backgrounds, QList<BackgroundData>({entry(0, 0, 1, 2, a), entry(0, 3, 20, 4, b),
                                                      entry(2, 4, 0, 24, a)}));
    EXPECT_EQ(row(1), QStringList({"b.bmp", "1", "4", "20", "4"}));
    EXPECT_EQ(selectedRows(), QList<int>({1}));
}

TEST_F(BackgroundsPageTest, CancelKeepsTheEntryButTheDialogKeepsItsChanges)
{
    const QString a = writePicture("a.bmp");
    const QString b = writePicture("b.bmp");
    doc.Backgrounds = {entry(0, 1, 2, 3, a)};
    page.RefreshBackgroundGrid();
    select(0);

    // Every field is changed before the cancel, so any value that leaked into the document would
    // be noticed.
    operate = [&](Tbackdialog& dialog) {
        choose(dialog, b);
        dialog.ComboBox1->setCurrentIndex(1);
        dialog.ComboBox2->setCurrentIndex(2);
        dialog.ComboBox3->setCurrentIndex(5);
        dialog.ComboBox4->setCurrentIndex(6);
        // A failing ASSERT returns from this lambda only, not from the test. The dialog would then
        // stay open and the hook would reject it.
        ASSERT_EQ(dialog.FilenameEdit1->text(), b);
        dialog.Button2->click();
    };
    page.Button3->click();
    EXPECT_EQ(doc.Backgrounds, QList<BackgroundData>({entry(0, 1, 2, 3, a)}));
    EXPECT_EQ(row(0), QStringList({"a.bmp", "1", "2", "2", "3"}));

    // The next Add opens with the changed file name and the four presets.
    operate = [&](Tbackdialog& dialog) {
        // The page uses one dialog for all showings, so the file name chosen before the cancel is
        // still there. Add resets the four lists but not this field.
        EXPECT_EQ(dialog.FilenameEdit1->text(), b);
        EXPECT_EQ(dialog.ComboBox1->currentText(), "both");
        EXPECT_EQ(dialog.ComboBox2->currentText(), "all");
        EXPECT_EQ(dialog.ComboBox3->currentText(), "0 h");
        EXPECT_EQ(dialog.ComboBox4->currentText(), "24 h");
        // Closing a QDialog rejects it, so this takes the same path as the cancel button and adds
        // no entry.
        dialog.close(); // the close box
    };
    page.Button2->click();
    EXPECT_EQ(showings, 2);
    EXPECT_EQ(doc.Backgrounds.size(), 1);
}

TEST_F(BackgroundsPageTest, EditOfAnEntryWhoseFileIsGoneNeedsANewPicture)
{
    const QString good = writePicture("good.bmp");
    const QString gone = writePicture("gone.bmp");
    add(good); // leaves a preview in the dialog
    ASSERT_FALSE(page.backdialog().preview().isNull());
    // The file is removed only after the grid is filled, so what is tested is opening the dialog
    // on a missing picture.
    doc.Backgrounds.append(entry(0, 0, 6, 18, gone));
    page.RefreshBackgroundGrid();
    ASSERT_TRUE(QFile::remove(gone));
    select(1);

    operate = [&](Tbackdialog& dialog) {
        // The preview left by the earlier Add must be gone. If it stayed, Ok would find a picture
        // and accept an entry whose file does not exist.
        EXPECT_TRUE(dialog.preview().isNull());
        EXPECT_TRUE(dialog.Image1->pixmap().isNull());
        dialog.Button1->click();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialogs.informations, QStringList({"You must select a valid image."}));
        // A second Ok is refused as well, so the first refusal has not changed what counts as
        // valid. This makes the second of the two messages counted below.
        dialog.Button1->click();
        EXPECT_TRUE(dialog.isVisible());
        choose(dialog, good);
        dialog.Button1->click();
    };
    page.Button3->click();
    EXPECT_EQ(dialogs.informations.size(), 2);
    ASSERT_EQ(doc.Backgrounds.size(), 2);
    // Only the file is replaced; set, page and the hours 6 to 18 stay as they were in the entry.
    EXPECT_EQ(doc.Backgrounds[1], entry(0, 0, 6, 18, good));
}

// The wrong picture of each case has the right size for the other one, so a check that accepted
// either size would fail.
struct ResolutionCase {
    bool highResolution;
    QSize wrongPicture;
    QSize rightPicture;
    const char* message;
};

class BackgroundsPageResolutionTest : public BackgroundsPageTest,
                                      public ::testing::WithParamInterface<ResolutionCase>
{
};

TEST_P(BackgroundsPageResolutionTest, DialogAcceptsOnlyTheThemesScreenSize)
{
    const ResolutionCase& c = GetParam();
    // Set before the dialog opens, because the page hands over the required size at that point.
    doc.HighResolution = c.highResolution;
    const QString wrong = writePicture("wrong.bmp", c.wrongPicture);
    const QString right = writePicture("right.bmp", c.rightPicture);
    operate = [&](Tbackdialog& dialog) {
        choose(dialog, wrong);
        EXPECT_EQ(dialogs.errors, QStringList({c.message}));
        // A refused picture leaves no name behind, so the field is as empty as when the dialog
        // opened.
        EXPECT_TRUE(dialog.FilenameEdit1->text().isEmpty());
        choose(dialog, right);
        EXPECT_EQ(dialog.FilenameEdit1->text(), right);
        // The image widget takes the size of the accepted picture.
        EXPECT_EQ(dialog.Image1->size(), c.rightPicture);
        dialog.Button1->click();
    };
    page.Button2->click();
    EXPECT_EQ(files(), QStringList({right}));
    // Still the one error from the wrong picture; the right one adds none.
    EXPECT_EQ(dialogs.errors.size(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, BackgroundsPageResolutionTest,
    ::testing::Values(
        ResolutionCase{false, {240, 186}, {160, 124}, "Image is not 160 * 124 pixels!"},
        ResolutionCase{true, {160, 124}, {240, 186}, "Image is not 240 * 186 pixels!"}),
    test::namedBy([](const ResolutionCase& c) {
        return c.highResolution ? "high resolution" : "standard resolution";
    }));

TEST_F(BackgroundsPageTest, ColorsListHoldsTheBackgroundDepth)
{
    // The index in this list is the value of BackDepth: 0 for "4 Grayscale" up to 3 for "65k
    // Colors". Reordering the items would change the meaning of stored depths.
    QComboBox* colors = page.findChild<QComboBox*>("ComboBox1");
    ASSERT_NE(colors, nullptr);
    QStringList items;
    for (int i = 0; i < colors->count(); ++i)
        items << colors->itemText(i);
    EXPECT_EQ(items, QStringList({"4 Grayscale", "16 Grayscale", "256 Colors", "65k Colors"}));
    EXPECT_EQ(colors->currentIndex(), 2);
    // A screen reader hears the list's name and its choice.
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(colors);
    ASSERT_NE(spoken, nullptr);
    EXPECT_EQ(spoken->text(QAccessible::Name), "Colors");
    EXPECT_EQ(spoken->text(QAccessible::Value), "256 Colors");

    doc.BackDepth = 0;
    page.showDocument();
    EXPECT_EQ(colors->currentIndex(), 0);
    EXPECT_EQ(spoken->text(QAccessible::Value), "4 Grayscale");
    // A depth the list does not hold chooses nothing and stays as it is.
    doc.BackDepth = 7;
    page.showDocument();
    // Showing the document must not write back to it: the list goes to -1 while the depth stays 7.
    EXPECT_EQ(colors->currentIndex(), -1);
    EXPECT_EQ(doc.BackDepth, 7);

    doc.BackDepth = 1;
    page.showDocument();
    QTest::keyClick(colors, Qt::Key_Up); // the first item too
    EXPECT_EQ(doc.BackDepth, 0);
    QTest::keyClick(colors, Qt::Key_Down);
    QTest::keyClick(colors, Qt::Key_Down);
    EXPECT_EQ(colors->currentIndex(), 2);
    EXPECT_EQ(doc.BackDepth, 2);
    // From index 1, one Up gives 0 and two Downs give 2; this last Down reaches 3, the depth used
    // for the preview below.
    QTest::keyClick(colors, Qt::Key_Down);
    EXPECT_EQ(doc.BackDepth, 3);
    EXPECT_TRUE(doc.Backgrounds.isEmpty());

    // The dialog previews at the chosen depth: a gray cut to 5-6-5 at 65k
    // colours.
    QImage gray(160, 124, QImage::Format_RGB32);
    gray.fill(qRgb(0x80, 0x80, 0x80));
    const QString path = dir.filePath("gray.bmp");
    ASSERT_TRUE(gray.save(path, "BMP"));
    operate = [&](Tbackdialog& dialog) {
        EXPECT_EQ(dialog.PreviewDepth, 3);
        choose(dialog, path);
        // 0x80 is 128. Five bits keep 128 >> 3 = 16, which widens to (16 << 3) | (16 >> 2) = 132 =
        // 0x84 for red and blue. Six bits keep 128 >> 2 = 32, which widens to (32 << 2) | (32 >>
        // 4) = 130 = 0x82 for green. The mask drops the alpha byte.
        EXPECT_EQ(dialog.preview().pixel(5, 5) & 0xFFFFFF, 0x848284u);
        dialog.Button2->click();
    };
    page.Button2->click();
    EXPECT_EQ(showings, 1);
}

TEST_F(BackgroundsPageTest, DitherBoxHoldsTheChoiceAndTheDialogPreviewsIt)
{
    auto* dither = page.findChild<QCheckBox*>("backdither");
    ASSERT_NE(dither, nullptr);
    EXPECT_EQ(dither->text(), "Dither");
    EXPECT_FALSE(dither->isChecked());

    doc.BackDither = true;
    page.showDocument();
    EXPECT_TRUE(dither->isChecked());
    // The box starts checked from the document, so the first click clears BackDither and the
    // second sets it again. It is left on for the preview that follows.
    QTest::mouseClick(dither, Qt::LeftButton);
    EXPECT_FALSE(doc.BackDither);
    QTest::mouseClick(dither, Qt::LeftButton);
    EXPECT_TRUE(doc.BackDither);

    // The dialog shows the picture dithered as the build will encode it, or
    // reduced colour by colour once the box is cleared again.
    const QImage photo = test::photoLikePicture(160, 124);
    const QString path = dir.filePath("photo.bmp");
    ASSERT_TRUE(photo.save(path, "BMP"));
    // At four grays the dithered and the plain reduction of a photo differ clearly, which the last
    // check of this test relies on.
    doc.BackDepth = 0;
    page.showDocument();
    QImage shown;
    operate = [&](Tbackdialog& dialog) {
        choose(dialog, path);
        // Copied out before the cancel, so the comparison can be made after the dialog has closed.
        shown = dialog.preview();
        dialog.Button2->click();
    };
    page.Button2->click();
    EXPECT_EQ(shown, reducedPicture(photo, 0, true));

    QTest::mouseClick(dither, Qt::LeftButton);
    // The same `operate` runs again and overwrites `shown`, this time with dithering off.
    page.Button2->click();
    EXPECT_EQ(shown, reducedPicture(photo, 0, false));
    // Guards the two comparisons above: if both reductions were equal, they would pass whatever
    // the box did.
    EXPECT_NE(reducedPicture(photo, 0, false), reducedPicture(photo, 0, true));
}

TEST_F(BackgroundsPageTest, FitOffersTheProjectsFolder)
{
    QString folder;
    operate = [&](Tbackdialog& dialog) {
        folder = dialog.ProjectFolder;
        dialog.Button2->click();
    };
    page.Button2->click();
    // A theme that has no file name yet gives no folder.
    EXPECT_EQ(folder, QString());
    doc.FileName = dir.filePath("theme.ovt");
    page.Button2->click();
    // The folder ends in a slash, and it is worked out anew each time the dialog opens, since the
    // file name changed between the two clicks.
    EXPECT_EQ(folder, dir.path() + "/");
}

TEST_F(BackgroundsPageTest, EditKeepsValuesTheListsDoNotHold)
{
    // Values from a hand-edited project file: the lists show no item for
    // them, and an Ok that does not touch them keeps them.
    const QString a = writePicture("a.bmp");
    doc.Backgrounds = {entry(5, 9, 30, 255, a)};
    page.RefreshBackgroundGrid();
    select(0);
    operate = [&](Tbackdialog& dialog) {
        // An index of -1 means that no item is chosen, and Ok must not store it. Set 5 and start
        // hour 30 have to survive while the page, the one list touched, becomes 1.
        EXPECT_EQ(dialog.ComboBox1->currentIndex(), -1);
        EXPECT_EQ(dialog.ComboBox4->currentIndex(), -1);
        dialog.ComboBox2->setCurrentIndex(1);
        dialog.Button1->click();
    };
    page.Button3->click();
    EXPECT_EQ(doc.Backgrounds, QList<BackgroundData>({entry(5, 1, 30, 255, a)}));
}

TEST_F(BackgroundsPageTest, AcceptsReversedHoursAndRepeatedPictures)
{
    const QString a = writePicture("a.bmp");
    for (int i = 0; i < 2; ++i) {
        operate = [&](Tbackdialog& dialog) {
            choose(dialog, a);
            dialog.ComboBox1->setCurrentIndex(0);
            dialog.ComboBox2->setCurrentIndex(0);
            // Start 20 with end 5 is stored as given, with no swap and no message. The second pass
            // stores an identical entry beside the first.
            dialog.ComboBox3->setCurrentIndex(20);
            dialog.ComboBox4->setCurrentIndex(5);
            dialog.Button1->click();
        };
        page.Button2->click();
    }
    EXPECT_EQ(doc.Backgrounds,
              QList<BackgroundData>({entry(0, 0, 20, 5, a), entry(0, 0, 20, 5, a)}));
}

TEST_F(BackgroundsPageTest, DoubleClickEditsThatEntry)
{
    const QString a = writePicture("a.bmp");
    doc.Backgrounds = {entry(0, 0, 1, 2, a), entry(1, 3, 22, 4, a)};
    page.resize(400, 250);
    // The page is really shown and given a size here, so that the cells are laid out and the mouse
    // events land on them.
    page.show();
    page.RefreshBackgroundGrid();

    QString shownStart;
    operate = [&](Tbackdialog& dialog) {
        shownStart = dialog.ComboBox3->currentText();
        dialog.ComboBox4->setCurrentIndex(23);
        dialog.Button1->click();
    };
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    QWidget* cells = grid()->viewport();
    const QPoint second = grid()->visualItemRect(grid()->item(1, 2)).center();
    // A point outside the viewport would hit no cell, and the test would then fail for a reason
    // that has nothing to do with editing.
    ASSERT_TRUE(cells->rect().contains(second));
    // An item view emits doubleClicked only for the cell that was pressed last, so a plain click
    // goes first, as it does with a real mouse.
    QTest::mouseClick(cells, Qt::LeftButton, {}, second);
    QTest::mouseDClick(cells, Qt::LeftButton, {}, second);
    // The single click must not open the dialog, and the double click opens it just once.
    EXPECT_EQ(showings, 1);
    EXPECT_EQ(shownStart, "22 h");
    EXPECT_EQ(doc.Backgrounds[1].EndHour, 23);
    EXPECT_EQ(doc.Backgrounds[0].EndHour, 2);
}

TEST_F(BackgroundsPageTest, AThemeShownAnewStartsOnItsFirstEntryAnUndoOnTheSelectedOne)
{
    // Both themes have three entries, so row 2 exists in the second one too. The selection returns
    // to row 0 because the theme is shown anew, not because the old row is missing.
    doc.Backgrounds = {entry(0, 0, 1, 2, "a.bmp"), entry(1, 1, 3, 4, "b.bmp"),
                       entry(2, 2, 5, 6, "c.bmp")};
    page.showDocument();
    EXPECT_EQ(selectedRows(), QList<int>({0}));
    select(2);
    // Another theme opened (or New): its first entry.
    doc.Backgrounds = {entry(0, 0, 7, 8, "d.bmp"), entry(1, 1, 9, 10, "e.bmp"),
                       entry(2, 2, 11, 12, "f.bmp")};
    page.showDocument();
    EXPECT_EQ(selectedRows(), QList<int>({0}));

    // A step undone or redone stays on the entry selected, or comes to the
    // first one when none is.
    select(2);
    // The argument asks the page to keep the selected row; without it the first row is selected,
    // as above.
    page.showDocument(true);
    EXPECT_EQ(selectedRows(), QList<int>({2}));
    grid()->clearSelection();
    page.showDocument(true);
    EXPECT_EQ(selectedRows(), QList<int>({0}));
}

TEST_F(BackgroundsPageTest, EditOpensTheDialogForTheThemeAsItIsNow)
{
    // The dialog was last opened for a standard theme of 256 colours.
    const QString small = writePicture("small.bmp");
    // This first showing leaves the dialog set up for 160 by 124 pixels at depth 2, values that
    // must not carry over to the edit.
    add(small);
    const QString large = writePicture("large.bmp", {240, 186});
    doc.SetHighResolution(true);
    doc.Backgrounds = {entry(2, 4, 0, 24, large)};
    doc.BackDepth = 0;
    doc.BackDither = true;
    doc.FileName = dir.filePath("theme.ovt");
    page.showDocument();

    operate = [&](Tbackdialog& dialog) {
        // Size, depth, dithering and folder all differ from the first showing, so any of them not
        // renewed on opening is caught here.
        EXPECT_EQ(QSize(dialog.RequiredWidth, dialog.RequiredHeight), QSize(240, 186));
        EXPECT_EQ(dialog.PreviewDepth, 0);
        EXPECT_TRUE(dialog.PreviewDither);
        EXPECT_EQ(dialog.ProjectFolder, dir.path() + "/");
        // Ok without a change must accept the 240 by 186 picture. Under the earlier size it would
        // not fit the theme, so the absence of messages below shows that the new size was in force
        // when the entry was loaded.
        dialog.Button1->click();
    };
    page.Button3->click();
    EXPECT_EQ(showings, 2);
    EXPECT_TRUE(dialogs.informations.isEmpty());
    EXPECT_TRUE(dialogs.errors.isEmpty());
    EXPECT_EQ(doc.Backgrounds, QList<BackgroundData>({entry(2, 4, 0, 24, large)}));
}
