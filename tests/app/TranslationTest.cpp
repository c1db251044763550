// SPDX-License-Identifier: MIT
#include "app/TForm1.h"
#include "app/Translations.h"
#include "platform/SafeFile.h"
#include "support/FakeDialogs.h"
#include "support/ProgramRun.h"

#include <QCoreApplication>
#include <QMenuBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>

using namespace vk;

namespace
{

QStringList menuTexts(const TForm1& form)
{
    QStringList texts;
    for (const QAction* action : form.menuBar()->actions())
        texts.append(action->text());
    return texts;
}

QStringList pageTexts(const TForm1& form)
{
    const auto* pages = form.findChild<QTabWidget*>("PageControl1");
    QStringList texts;
    for (int i = 0; i < pages->count(); ++i)
        texts.append(pages->tabText(i));
    return texts;
}

// Under a German locale the window, its error messages and Qt's own dialogs
// speak German; back under English they speak the texts of the code again.
class TranslationTest : public ::testing::Test
{
protected:
    void TearDown() override { installTranslations(QLocale(QLocale::English)); }

    QTemporaryDir dir;
    test::FakeDialogs dialogs;
};

TEST_F(TranslationTest, GermanLocaleShowsGermanMenusPagesAndErrors)
{
    installTranslations(QLocale(QLocale::German, QLocale::Germany));
    TForm1 form(dialogs);
    EXPECT_EQ(menuTexts(form).front(), "&Datei");
    EXPECT_TRUE(menuTexts(form).contains("&Ansicht"));
    const QList<QAction*> file = form.menuBar()->actions().front()->menu()->actions();
    ASSERT_FALSE(file.isEmpty());
    EXPECT_EQ(file.front()->text(), "&Neu");
    EXPECT_EQ(pageTexts(form), (QStringList{"Thema", "Hintergründe", "Ziffern", "Symbole"}));

    const QString missing = dir.filePath("missing.ovt");
    dialogs.fileReplies = {missing};
    form.Load1Click();
    EXPECT_EQ(dialogs.errors,
              QStringList{QStringLiteral("Die Datei %1 kann nicht geöffnet werden").arg(missing) +
                          ": " + systemReason(ENOENT)});

    // Qt's own dialogs: the buttons of a message box.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Abbrechen");
}

TEST_F(TranslationTest, EnglishAndUntranslatedLocalesKeepTheTextsOfTheCode)
{
    for (const QLocale& locale : {QLocale(QLocale::English), QLocale(QLocale::Finnish)}) {
        installTranslations(QLocale(QLocale::German));
        installTranslations(locale); // replaces the German
        TForm1 form(dialogs);
        EXPECT_EQ(menuTexts(form).front(), "&File") << locale.name().toStdString();
        EXPECT_TRUE(menuTexts(form).contains("&View"));
        EXPECT_EQ(pageTexts(form), (QStringList{"Theme", "Backgrounds", "Numbers", "Symbols"}));
    }
}

// The editor takes its language from the system's locale, before it has a
// window: its help is German, Qt's part of it too.
TEST(EditorLanguage, FollowsTheSystemLocale)
{
    const test::ProgramRun german = test::runProgram(
        QStringLiteral(VK_BINARY_DIR "/app/vesterkit"), {"--help"},
        test::withVariables(
            {{"LC_ALL", "de_DE.UTF-8"}, {"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "de"}}));
    EXPECT_EQ(german.exitCode, 0);
    EXPECT_TRUE(german.out.contains("Das zu öffnende Themenprojekt (.ovt)"))
        << german.out.toStdString();
    EXPECT_TRUE(german.out.contains("Optionen:")) << german.out.toStdString();

    // runProgram's own environment is the C locale.
    const test::ProgramRun english =
        test::runProgram(QStringLiteral(VK_BINARY_DIR "/app/vesterkit"), {"--help"});
    EXPECT_TRUE(english.out.contains("The theme project (.ovt) to open"))
        << english.out.toStdString();
}

} // namespace
