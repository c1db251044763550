// SPDX-License-Identifier: MIT
// Showing a theme never changes it: an example opened in the shown window,
// looked at on every page, as the handheld gets it and in the theme
// preview, its first background opened in the background dialog and left
// with Ok, built with Create theme, is still the theme of its file. The
// window is not marked modified and Save writes what a save without the
// window writes.

#include "app/TForm1.h"
#include "app/ThemePreview.h"
#include "document/ProjectFile.h"
#include "support/FakeDialogs.h"
#include "support/TestSupport.h"

#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <utility>

using namespace vk;

namespace
{

// An example project, with text of it replaced.
struct ShownProject {
    const char* name;
    const char* example;
    QList<std::pair<QByteArray, QByteArray>> replaced;
    bool builds = true; // false: the preview shows the build's error
};

void PrintTo(const ShownProject& p, std::ostream* out)
{
    *out << p.name;
}

class ShowingChangesNothingTest : public ::testing::TestWithParam<ShownProject>
{
protected:
    QTemporaryDir dir; // a copy of the example folder
    test::FakeDialogs dialogs;
    TForm1 form{dialogs};

    void SetUp() override
    {
        ASSERT_EQ(test::copyFiles(QStringLiteral(VK_SOURCE_DIR "/examples/harbour"), dir.path())
                      .join(' ')
                      .toStdString(),
                  "");
        for (const char* format : {"png", "jpg"}) {
            for (const char* name : {"night", "symbols"}) {
                const QImage picture(dir.filePath(QString::fromLatin1(name) + ".bmp"));
                ASSERT_TRUE(picture.save(dir.filePath(QString::fromLatin1(name) + '.' + format)));
            }
        }
    }

    template <typename T> T* control(const char* name) { return test::namedChild<T>(form, name); }

    // Lets the window finish what an input left for later (its check of the
    // theme against the file runs on a single-shot timer), and, when
    // `previewLooks`, waits until the preview has looked at the theme again.
    void settle(bool previewLooks = false)
    {
        const auto timers = form.findChildren<QTimer*>(QString(), Qt::FindDirectChildrenOnly);
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return std::none_of(timers.begin(), timers.end(),
                                [](QTimer* t) { return t->isSingleShot() && t->isActive(); });
        }));
        if (!previewLooks)
            return;
        auto* preview = form.findChild<ThemePreview*>();
        ASSERT_NE(preview, nullptr);
        QTimer* follow = nullptr;
        for (QTimer* t : preview->findChildren<QTimer*>(QString(), Qt::FindDirectChildrenOnly))
            if (t->interval() == ThemePreview::kFollowInterval)
                follow = t;
        ASSERT_NE(follow, nullptr) << "the preview looks for changes on no timer";
        QSignalSpy looked(follow, &QTimer::timeout);
        EXPECT_TRUE(looked.wait(20 * ThemePreview::kFollowInterval));
    }

    void expectUnmodified(const char* after, bool previewLooks = false)
    {
        settle(previewLooks);
        EXPECT_FALSE(form.isThemeModified()) << after;
        EXPECT_FALSE(form.isWindowModified()) << after;
    }
};

TEST_P(ShowingChangesNothingTest, LookingAtEveryPageLeavesTheThemeAsItsFile)
{
    const QString project = dir.filePath(QStringLiteral("shown.ovt"));
    QByteArray original = test::readAll(dir.filePath(QString::fromLatin1(GetParam().example)));
    for (const auto& [from, to] : GetParam().replaced) {
        ASSERT_TRUE(original.contains(from)) << from.toStdString();
        original.replace(from, to);
    }
    ASSERT_TRUE(test::writeAll(project, original));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    dialogs.fileReplies = {project};
    form.Load1Click();
    ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join('\n').toStdString();
    expectUnmodified("Open");

    auto* pages = form.findChild<QTabWidget*>();
    ASSERT_NE(pages, nullptr);
    for (int i = 0; i < pages->count(); ++i) {
        pages->setCurrentIndex(i);
        expectUnmodified(qPrintable(pages->tabText(i)));
    }

    for (const char* name : {"numbershandheld", "symbolshandheld"}) {
        auto* box = control<QCheckBox>(name);
        ASSERT_NE(box, nullptr);
        pages->setCurrentWidget(box->parentWidget());
        QTest::mouseClick(box, Qt::LeftButton);
        ASSERT_TRUE(box->isChecked()) << name;
        expectUnmodified(name);
        QTest::mouseClick(box, Qt::LeftButton);
        expectUnmodified(name);
    }

    form.Previewtheme1Click();
    auto* preview = form.findChild<ThemePreview*>();
    ASSERT_NE(preview, nullptr);
    if (preview->building()) {
        QSignalSpy rebuilt(preview, &ThemePreview::rebuilt);
        ASSERT_TRUE(rebuilt.wait(20000));
    }
    EXPECT_EQ(preview->errorText().isEmpty(), GetParam().builds)
        << preview->errorText().toStdString();
    EXPECT_EQ(preview->shownRecords().isEmpty(), !GetParam().builds);
    expectUnmodified("preview", true);

    // The background dialog, opened on the first background and left with
    // Ok, stores what it was given.
    auto* edit = control<QPushButton>("Button3");
    ASSERT_NE(edit, nullptr);
    pages->setCurrentWidget(edit->parentWidget());
    int shown = 0;
    dialogs.modal = [&shown](QDialog&) {
        ++shown;
        return int(QDialog::Accepted);
    };
    QTest::mouseClick(edit, Qt::LeftButton);
    EXPECT_EQ(shown, 1);
    expectUnmodified("background dialog", true);

    // Create theme reads the theme and writes only its database.
    if (GetParam().builds) {
        form.Createtheme1Click();
        EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join('\n').toStdString();
        EXPECT_TRUE(QFile::exists(dir.filePath("shown.pdb")));
        expectUnmodified("Create theme");
    }

    // Save writes what the same file opened and saved without a window
    // becomes (a save in place moves the background list to the end).
    const QString plain = dir.filePath("plain.ovt");
    ASSERT_TRUE(test::writeAll(plain, original));
    TThemeDocument loaded;
    LoadProject(loaded, plain);
    SaveProject(loaded, plain);
    ASSERT_TRUE(form.Save1Click());
    EXPECT_EQ(test::readAll(project).toStdString(), test::readAll(plain).toStdString());
}

INSTANTIATE_TEST_SUITE_P(
    Projects, ShowingChangesNothingTest,
    ::testing::Values(ShownProject{"Harbour", "harbour.ovt", {}},
                      ShownProject{"HarbourHiRes", "harbour-hires.ovt", {}},
                      // Strips at one bit per pixel, where the transparency check box is
                      // disabled and only shows the flag; dithered backgrounds.
                      ShownProject{"OneBitStripsKeepTheirFlags",
                                   "harbour.ovt",
                                   {{"[numbers]\ncolor=1\n", "[numbers]\ncolor=-1\n"},
                                    {"[symbols]\ncolor=3\n", "[symbols]\ncolor=-1\n"}}},
                      // A name longer than typing allows; a picture that is
                      // not there, which only the build notices.
                      ShownProject{"LongNameAndAMissingPicture",
                                   "harbour.ovt",
                                   {{"name=Harbour\n",
                                     "name=The harbour at dawn, at noon, at dusk and at 3am\n"},
                                    {"0=night.bmp", "0=gone.bmp"}},
                                   false},
                      // Pictures that are no Windows bitmaps (written by SetUp).
                      ShownProject{"PngAndJpegPictures",
                                   "harbour.ovt",
                                   {{"0=night.bmp", "0=night.png"},
                                    {"symbolfile=symbols.bmp", "symbolfile=symbols.jpg"}}},
                      ShownProject{"DitheredBackgrounds",
                                   "harbour-hires.ovt",
                                   {{"backcolor=2\n", "backcolor=1\nbackdither=1\n"}}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
