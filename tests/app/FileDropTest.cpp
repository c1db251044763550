// SPDX-License-Identifier: MIT
#include "app/TForm1.h"
#include "database/ThemeBuild.h"
#include "document/ProjectFile.h"
#include "platform/PictureFile.h"
#include "support/FakeDialogs.h"
#include "support/TestSupport.h"
#include "ui/BackgroundsPage.h"
#include "ui/TFilenameEdit.h"
#include "ui/Tbackdialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

using namespace vk;

namespace
{

const QString kExamples = QStringLiteral(VK_SOURCE_DIR "/examples/harbour");

// Files dragged from a file manager onto the window, at a point of it: the
// enter, a move and the drop, as the window system delivers them.
class FileDropTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    test::FakeDialogs dialogs;
    TForm1 form{dialogs};
    QTabWidget* pages = test::namedChild<QTabWidget>(form, "PageControl1");

    void SetUp() override
    {
        ASSERT_EQ(test::copyFiles(kExamples, dir.path()).join(' ').toStdString(), "");
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }

    // The centre of the current page, in the window.
    QPoint onPage() const
    {
        QWidget* page = pages->currentWidget();
        return page->mapTo(&form, page->rect().center());
    }

    // Whether the window takes the drag; when it does, drops it. With Shift
    // held the file manager proposes to move the files; the window copies
    // them whatever is proposed, and says so while the drag moves, so that
    // the pointer shows a copy.
    bool drop(const QStringList& files, const QPoint& at,
              Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& file : files)
            urls.append(QUrl::fromLocalFile(file));
        data.setUrls(urls);
        const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
        QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, modifiers);
        QCoreApplication::sendEvent(&form, &enter);
        if (!enter.isAccepted())
            return false;
        EXPECT_EQ(enter.dropAction(), Qt::CopyAction);
        QDragMoveEvent move(at, actions, &data, Qt::LeftButton, modifiers);
        QCoreApplication::sendEvent(&form, &move);
        if (!move.isAccepted())
            return false;
        EXPECT_EQ(move.dropAction(), Qt::CopyAction);
        QDropEvent dropped(at, actions, &data, Qt::LeftButton, modifiers);
        QCoreApplication::sendEvent(&form, &dropped);
        EXPECT_EQ(dropped.dropAction(), Qt::CopyAction); // the files stay where they are
        return dropped.isAccepted();
    }
};

TEST_F(FileDropTest, PicturesOnTheBackgroundsPageOpenTheDialogForEach)
{
    pages->setCurrentWidget(&form.backgroundsPage());
    savePictureFile(QImage(40, 30, QImage::Format_RGB32), dir.filePath("small.bmp"));
    ASSERT_TRUE(test::writeAll(dir.filePath("notes.txt"), "not a picture"));
    const QStringList files{dir.filePath("day.bmp"), dir.filePath("notes.txt"),
                            dir.filePath("night.bmp"), dir.filePath("small.bmp")};

    // Each dialog opens with its picture in the field and the presets of
    // Add; the first and the third are confirmed.
    QStringList shown;
    dialogs.modal = [&](QDialog& dialog) {
        auto& back = static_cast<Tbackdialog&>(dialog);
        shown.append(back.FilenameEdit1->text());
        EXPECT_EQ(back.ComboBox1->currentIndex(), 2);
        EXPECT_EQ(back.ComboBox4->currentIndex(), 24);
        return int(shown.size() == 2 ? QDialog::Rejected : QDialog::Accepted);
    };
    // The window system hands a drag to the nearest widget that takes drops;
    // nothing on the page does, so anywhere on it the drag reaches the window.
    for (const QWidget* w : form.backgroundsPage().findChildren<QWidget*>())
        EXPECT_FALSE(w->acceptDrops()) << w->metaObject()->className();
    ASSERT_TRUE(drop(files, onPage()));
    QTRY_COMPARE(shown.size(), 3);
    EXPECT_EQ(shown, (QStringList{files[0], files[2], files[3]}));
    const QList<BackgroundData>& backgrounds = form.document().Backgrounds;
    ASSERT_EQ(backgrounds.size(), 2);
    EXPECT_EQ(backgrounds[0].ImageFile, files[0]);
    EXPECT_EQ(backgrounds[1].ImageFile, files[3]);
    QTRY_VERIFY(form.isWindowModified());
}

TEST_F(FileDropTest, PicturesElsewhereAreNotTaken)
{
    const QStringList pictures{dir.filePath("day.bmp")};
    pages->setCurrentIndex(0); // the Theme page
    EXPECT_FALSE(drop(pictures, onPage()));
    pages->setCurrentWidget(&form.backgroundsPage());
    EXPECT_FALSE(drop(pictures, QPoint(2, 2))); // beside the pages
    EXPECT_FALSE(drop({dir.filePath("missing.bmp")}, onPage()));
    QTest::qWait(0);
    EXPECT_TRUE(form.document().Backgrounds.isEmpty());
}

TEST_F(FileDropTest, AProjectOpensAfterTheQuestionAboutUnsavedWork)
{
    // A change the window sees, as typed into the Name field.
    auto* name = form.findChild<QLineEdit*>("Edit1");
    ASSERT_NE(name, nullptr);
    name->selectAll();
    QTest::keyClicks(name, "Unsaved");
    const QString project = dir.filePath("harbour.ovt");

    dialogs.saveReplies = {Dialogs::SaveChoice::Cancel};
    ASSERT_TRUE(drop({project}, QPoint(2, 2)));
    QTRY_COMPARE(dialogs.saveQuestions.size(), 1);
    EXPECT_EQ(form.document().Name, "Unsaved");

    dialogs.saveReplies = {Dialogs::SaveChoice::Discard};
    ASSERT_TRUE(drop({project}, onPage()));
    QTRY_COMPARE(form.document().FileName, project);
    EXPECT_EQ(dialogs.saveQuestions.size(), 2);
    EXPECT_EQ(form.document().Name, "Harbour");
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join('\n').toStdString();

    // Two projects at once: which one? Neither.
    EXPECT_FALSE(drop({project, dir.filePath("harbour-hires.ovt")}, onPage()));
}

TEST_F(FileDropTest, AThemeDatabaseIsImported)
{
    TThemeDocument theme;
    LoadProject(theme, dir.filePath("harbour.ovt"));
    const QString database = dir.filePath("built.pdb");
    CreateThemeDatabase(theme, database, nullptr);

    // Whatever page is in front, pictures' page too; dragged to be moved,
    // the database stays where it is.
    pages->setCurrentWidget(&form.backgroundsPage());
    dialogs.fileReplies = {dir.filePath("Imported")};
    ASSERT_TRUE(drop({database}, onPage(), Qt::ShiftModifier));
    QTRY_COMPARE(form.document().FileName, dir.filePath("Imported/Harbour.ovt"));
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join('\n').toStdString();
    EXPECT_EQ(buildThemeInMemory(form.document()), test::readAll(database));
}

} // namespace

TEST_F(FileDropTest, ADragWithoutDataIsRefused)
{
    pages->setCurrentWidget(&form.backgroundsPage());
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    QDragEnterEvent enter(onPage(), actions, nullptr, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&form, &enter);
    EXPECT_FALSE(enter.isAccepted());
    QDropEvent dropped(onPage(), actions, nullptr, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&form, &dropped);
    EXPECT_TRUE(form.document().Backgrounds.isEmpty());
    EXPECT_TRUE(dialogs.fileRequests.isEmpty());
}

// The window system hands each move of a drag over with the answer to the
// last one: pictures taken on the Backgrounds page are refused once the
// pointer leaves the page.
TEST_F(FileDropTest, PicturesMovedOffThePageAreRefusedThere)
{
    pages->setCurrentWidget(&form.backgroundsPage());
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(dir.filePath("day.bmp"))});
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    QDragEnterEvent enter(onPage(), actions, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&form, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDragMoveEvent move(QPoint(2, 2), actions, &data, Qt::LeftButton, Qt::NoModifier);
    move.setDropAction(Qt::CopyAction);
    move.accept();
    QCoreApplication::sendEvent(&form, &move);
    EXPECT_FALSE(move.isAccepted());

    // Dropped there all the same, they are refused too: the file manager
    // is told so, and nothing is added.
    int dialogsShown = 0;
    dialogs.modal = [&dialogsShown](QDialog&) {
        ++dialogsShown;
        return int(QDialog::Accepted);
    };
    QDropEvent dropped(QPoint(2, 2), actions, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&form, &dropped);
    EXPECT_FALSE(dropped.isAccepted());
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogsShown, 0);
    EXPECT_TRUE(form.document().Backgrounds.isEmpty());
}
