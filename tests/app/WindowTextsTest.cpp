// SPDX-License-Identifier: MIT
#include "app/TForm1.h"
#include "app/Translations.h"
#include "support/FakeDialogs.h"
#include "support/TestSupport.h"
#include "ui/BackgroundsPage.h"
#include "ui/EditorSettings.h"
#include "ui/Tbackdialog.h"
#include "ui/Tprogress.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWindow>
#include <gtest/gtest.h>

using namespace vk;

namespace
{

// Checks the texts of the windows: that none is cut off or covered in two languages and four font
// sizes, that the title follows the project file and the unsaved mark, which file name the save
// dialog proposes, and that the progress window stays on the screen. The clipping test sets font
// and language before it builds the form, then collects findings as lines of text, so a failure
// lists every clipped control found, not just the first. The helpers word those lines by class,
// text, object name and rectangle.
QString describe(const QWidget* w)
{
    QString text;
    if (const auto* label = qobject_cast<const QLabel*>(w))
        text = label->text();
    else if (const auto* button = qobject_cast<const QAbstractButton*>(w))
        text = button->text();
    else if (const auto* group = qobject_cast<const QGroupBox*>(w))
        text = group->title();
    return QStringLiteral("%1 \"%2\" (%3)")
        .arg(QString::fromLatin1(w->metaObject()->className()), text, w->objectName());
}

// Position, then size: QRect(8, 32, 401, 273) gives "8,32 401x273".
QString rectText(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Every text control placed by hand shows its whole text: it is at least as
// large as its text needs, lies inside its parent, and no other control
// shown beside it covers it.
QStringList clippedTexts(const QWidget& window)
{
    QStringList found;
    const QList<QWidget*> all = window.findChildren<QWidget*>();
    for (QWidget* w : all) {
        // Controls on a tab page that isn't current don't count as visible, so the caller has to
        // bring up each page in turn. Child windows are skipped, as their geometry isn't relative
        // to the parent's area; the caller passes them in separately.
        if (!w->isVisibleTo(&window) || w->isWindow())
            continue;
        const bool hasText = qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w) ||
                             qobject_cast<QGroupBox*>(w);
        if (!hasText)
            continue;
        const auto* label = qobject_cast<QLabel*>(w);
        if (label && label->text().isEmpty())
            continue; // a picture
        const auto* tool = qobject_cast<QToolButton*>(w);
        if (tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly && !tool->icon().isNull())
            continue; // a picture, with its text as the hint
        QSize need = w->sizeHint();
        // A wrapped label fits any width, so just the height its text takes at the present width
        // is required.
        if (label && label->wordWrap())
            need = QSize(0, label->heightForWidth(w->width()));
        if (const auto* push = qobject_cast<QPushButton*>(w)) {
            // The style's least width for a button is no text's need.
            const QStyle* style = push->style();
            // The ampersand marks the shortcut letter and isn't drawn, so it must not add to the
            // width.
            const int text = push->fontMetrics().horizontalAdvance(
                QString(push->text()).remove(QLatin1Char('&')));
            // The minimum can lower the need but not raise it. With a hint 80 wide, a text of 30,
            // a margin of 6 and a frame of 2, the need is min(80, 30 + 12 + 4) = 46.
            need.setWidth(
                std::min(need.width(), text + 2 * style->pixelMetric(QStyle::PM_ButtonMargin) +
                                           2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth)));
        }
        if (w->width() < need.width() || w->height() < need.height())
            found.append(QStringLiteral("%1 is %2, needs %3x%4")
                             .arg(describe(w), rectText(w->geometry()))
                             .arg(need.width())
                             .arg(need.height()));
        QWidget* parent = w->parentWidget();
        if (!parent)
            continue;
        if (!parent->rect().contains(w->geometry()))
            found.append(QStringLiteral("%1 at %2 reaches out of its parent %3 (%4)")
                             .arg(describe(w), rectText(w->geometry()), parent->objectName(),
                                  rectText(parent->rect())));
        // Siblings share the parent's coordinates, so their rectangles can be compared directly. A
        // sibling without text counts too, and two text controls that overlap are reported once
        // from each side.
        for (QObject* o : parent->children()) {
            auto* sibling = qobject_cast<QWidget*>(o);
            if (!sibling || sibling == w || !sibling->isVisibleTo(&window) || sibling->isWindow())
                continue;
            if (sibling->geometry().intersects(w->geometry()))
                found.append(QStringLiteral("%1 at %2 is covered by %3 at %4")
                                 .arg(describe(w), rectText(w->geometry()), describe(sibling),
                                      rectText(sibling->geometry())));
        }
    }
    return found;
}

// The name goes into the name of the test case, the locale selects the translations.
struct Language {
    const char* name;
    QLocale locale;
};

// The parameter pairs a language with a font size in points.
class WindowTextsTest : public ::testing::TestWithParam<std::tuple<Language, int>>
{
protected:
    // Runs before the test body builds the form, so its controls are created with this font and
    // language.
    void SetUp() override
    {
        m_font = QApplication::font();
        QFont font = m_font;
        font.setPointSize(std::get<1>(GetParam()));
        QApplication::setFont(font);
        installTranslations(std::get<0>(GetParam()).locale);
    }
    // Font and translations belong to the whole application; left as they are, they would change
    // the tests that run after this one.
    void TearDown() override
    {
        QApplication::setFont(m_font);
        installTranslations(QLocale(QLocale::English));
    }

private:
    QFont m_font;
};

TEST_P(WindowTextsTest, NoTextIsClipped)
{
    test::FakeDialogs dialogs;
    TForm1 form(dialogs);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // With the example open, as a user sees the window.
    dialogs.fileReplies = {QStringLiteral(VK_SOURCE_DIR "/examples/harbour/harbour.ovt")};
    form.Load1Click();
    ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join('\n').toStdString();
    auto* pages = test::namedChild<QTabWidget>(form, "PageControl1");
    QStringList found;
    for (int i = 0; i < pages->count(); ++i) {
        pages->setCurrentIndex(i);
        // Lets the page just shown finish its layout before it is measured.
        QCoreApplication::processEvents();
        // Controls outside the pages are measured again with every page, so a line already found
        // is not added twice.
        for (const QString& f : clippedTexts(form))
            if (!found.contains(f))
                found.append(f);
    }
    Tbackdialog& dialog = form.backgroundsPage().backdialog();
    dialog.show();
    found += clippedTexts(dialog);
    dialog.hide();
    form.progress().show();
    found += clippedTexts(form.progress());
    form.progress().hide();
    EXPECT_TRUE(found.isEmpty()) << found.join('\n').toStdString();
}

// Two languages times four sizes make eight cases, with names such as "GermanAt13Points".
// GoogleTest needs these names unique and without spaces.
INSTANTIATE_TEST_SUITE_P(
    LanguagesAndSizes, WindowTextsTest,
    ::testing::Combine(::testing::Values(Language{"English", QLocale(QLocale::English)},
                                         Language{"German", QLocale(QLocale::German)}),
                       ::testing::Values(9, 10, 11, 13)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + "At" +
               std::to_string(std::get<1>(info.param)) + "Points";
    });

// The title names the project's file and marks unsaved work.
TEST(WindowTitle, NamesTheProjectFileOrTheProgramAlone)
{
    QTemporaryDir dir;
    test::FakeDialogs dialogs;
    TForm1 form(dialogs);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // What the desktop shows, with Qt's mark resolved.
    const auto shown = [&form] { return form.windowHandle()->title(); };
    EXPECT_EQ(shown(), "Orvella Vesterkit");

    auto* name = form.findChild<QLineEdit*>("Edit1");
    auto* info = form.findChild<QLineEdit*>("Edit2");
    ASSERT_NE(name, nullptr);
    ASSERT_NE(info, nullptr);
    QTest::keyClicks(name, "Harbour"); // a change the window sees
    EXPECT_EQ(shown(), "Orvella Vesterkit*");

    dialogs.fileReplies = {dir.filePath("harbour.ovt")};
    ASSERT_TRUE(form.Saveas1Click());
    // windowTitle() returns the text with the placeholder "[*]" still in it; the native title has
    // it replaced by a star or by nothing.
    EXPECT_EQ(form.windowTitle(), "harbour.ovt[*] \u2014 Orvella Vesterkit");
    EXPECT_EQ(shown(), "harbour.ovt \u2014 Orvella Vesterkit");
    QTest::keyClicks(info, "changed");
    EXPECT_EQ(shown(), "harbour.ovt* \u2014 Orvella Vesterkit");
    ASSERT_TRUE(form.Save1Click());
    EXPECT_EQ(shown(), "harbour.ovt \u2014 Orvella Vesterkit");

    // A file name with Qt's mark in it is shown as it is.
    dialogs.fileReplies = {dir.filePath("odd[*].ovt")};
    ASSERT_TRUE(form.Saveas1Click());
    EXPECT_EQ(shown(), "odd[*].ovt \u2014 Orvella Vesterkit");

    // A file that cannot be opened leaves the project open, and its name.
    dialogs.fileReplies = {dir.filePath("missing.ovt")};
    // The theme was saved just before, so no save question comes up and no reply is queued for
    // one.
    form.Load1Click();
    EXPECT_EQ(dialogs.errors.size(), 1);
    EXPECT_EQ(shown(), "odd[*].ovt \u2014 Orvella Vesterkit");

    dialogs.confirmReplies = {true};
    form.New1Click();
    EXPECT_EQ(shown(), "Orvella Vesterkit");
}

TEST(WindowTitle, TheSaveDialogProposesTheThemesName)
{
    QTemporaryDir dir;
    test::FakeDialogs dialogs;
    TForm1 form(dialogs);
    // A theme without a name: the dialog keeps what it had.
    EXPECT_FALSE(form.Saveas1Click());
    ASSERT_EQ(dialogs.fileRequests.size(), 1);
    EXPECT_FALSE(dialogs.fileRequests[0].fileName.has_value());

    // The name made a safe file name: in the working folder while the
    // dialogs have shown none, then in the folder they showed last, and in
    // the project's folder once saved.
    form.document().Name = "Night/Day: v2";
    // The slash and the colon each become an underscore and the spaces stay, so "Night/Day: v2" is
    // proposed as "Night_Day_ v2.ovt".
    EXPECT_FALSE(form.Saveas1Click());
    EXPECT_EQ(dialogs.fileRequests[1].fileName, QDir::current().filePath("Night_Day_ v2.ovt"));
    QTemporaryDir last;
    setLastDialogFolder(last.path());
    dialogs.fileReplies = {dir.filePath("first.ovt")};
    ASSERT_TRUE(form.Saveas1Click());
    // Cleared again because the folder is kept outside the form and would carry over into later
    // tests.
    setLastDialogFolder(QString());
    EXPECT_EQ(dialogs.fileRequests[2].fileName, QDir(last.path()).filePath("Night_Day_ v2.ovt"));
    // The save above gave the theme a file in dir, and that folder is now proposed. The result of
    // this call doesn't matter, just the request.
    form.Saveas1Click();
    EXPECT_EQ(dialogs.fileRequests[3].fileName, dir.filePath("Night_Day_ v2.ovt"));
}

// The progress window of a build opens inside the screen, wherever the
// editor's window is.
TEST(EditorOnASmallScreen, TheProgressWindowOpensInsideTheScreen)
{
    QTemporaryDir dir;
    test::FakeDialogs dialogs;
    TForm1 form(dialogs);
    const QRect available = form.screen()->availableGeometry();
    // Puts the editor's corner near the bottom right. On an area of 1920 x 1080 at the origin this
    // is (1819, 999), so a window placed relative to the editor could easily reach past the edge.
    form.move(available.right() - 100, available.bottom() - 80);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.CreateThemeDatabase(dir.filePath("t.pdb"));
    ASSERT_TRUE(QFileInfo::exists(dir.filePath("t.pdb")));
    // The frame is measured, not the client area, so a title bar or border outside the screen
    // would fail as well.
    const QRect frame = form.progress().frameGeometry();
    EXPECT_TRUE(available.contains(frame))
        << frame.x() << ',' << frame.y() << ' ' << frame.width() << 'x' << frame.height();
}

} // namespace
