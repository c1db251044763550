// SPDX-License-Identifier: MIT
#include "document/ThemeDocument.h"

#include <gtest/gtest.h>

using namespace vk;

// Pins down what a TThemeDocument holds when new, when it counts as having content, and what
// ResetToDefaults clears or keeps. The first test fixes the starting values that the other two
// lean on. The second changes a new document in one way per case, asks HasContent, then resets and
// expects no content. The last fills a document with values unlike the defaults, resets it, and
// compares it with a fresh one that has been given just the settings meant to survive.
TEST(ThemeDocument, StartsAsANewThemeWithoutContent)
{
    TThemeDocument doc;
    EXPECT_FALSE(doc.HasContent());
    EXPECT_FALSE(doc.HighResolution);
    EXPECT_EQ(doc.ColorB, kWhite);
    EXPECT_EQ(doc.ColorF, kBlack);
    EXPECT_EQ(doc.ColorBI, kBlack);
    EXPECT_EQ(doc.ColorFI, kWhite);
    EXPECT_EQ(doc.BackDepth, 2);
    EXPECT_EQ(doc.NumbersDepth, 2);
    EXPECT_EQ(doc.SymbolsDepth, 2);
    EXPECT_EQ(doc.NumbersSize, 40);
    EXPECT_FALSE(doc.NumbersTransparent);
    EXPECT_EQ(doc.NumbersTransColor, kWhite);
    EXPECT_FALSE(doc.SymbolsTransparent);
    EXPECT_EQ(doc.SymbolsTransColor, kWhite);
    EXPECT_FALSE(doc.NumbersImagePresent);
    // The strip has its size even though NumbersImagePresent is false, so a size alone does not
    // show that digits exist.
    EXPECT_EQ(doc.NumbersImage.size(), QSize(240, 40));
}

TEST(ThemeDocument, ContentIsFileBackgroundsDigitsOrSymbols)
{
    struct Case {
        const char* what;
        // A plain function pointer: the lambdas below convert to it only as long as they capture
        // nothing.
        void (*change)(TThemeDocument&);
        bool content;
    };
    const Case cases[] = {
        {"name, info, colours, depths",
         [](TThemeDocument& d) {
             // Edits to these fields alone must leave HasContent false, even though the document
             // then differs from a new one.
             d.Name = "Night";
             d.Description = "Dark";
             d.ColorB = 0x123456;
             d.BackDepth = 3;
         },
         false},
        {"file name", [](TThemeDocument& d) { d.FileName = "/t/a.ovt"; }, true},
        {"background", [](TThemeDocument& d) { d.Backgrounds.append(BackgroundData{}); }, true},
        {"digits flag", [](TThemeDocument& d) { d.HasNumbers = true; }, true},
        {"symbols only", [](TThemeDocument& d) { d.SetDefaultSymbols(); }, true},
    };
    for (const Case& c : cases) {
        // A new document for each case, so that one change cannot make a later case pass.
        TThemeDocument doc;
        c.change(doc);
        EXPECT_EQ(doc.HasContent(), c.content) << c.what;
        doc.ResetToDefaults();
        EXPECT_FALSE(doc.HasContent()) << c.what;
    }
}

TEST(ThemeDocument, ResetKeepsResolutionAndTransparency)
{
    TThemeDocument doc;
    doc.SetHighResolution(true);
    doc.SetDefaultSymbols(); // sets the symbols' transparency, so first
    doc.NumbersTransparent = true;
    doc.NumbersTransColor = 0x00FF00;
    doc.SymbolsTransparent = true;
    doc.SymbolsTransColor = 0x0000FF;
    doc.NumbersFont = "DejaVu Sans";
    doc.RenderNumbersImage();
    // Set after the strip is rendered, so the 99 plays no part in that drawing and only tests that
    // the reset brings back 40.
    doc.NumbersSize = 99;
    doc.NumbersXMove = 5;
    doc.Backgrounds.append(BackgroundData{
        .SetIndex = 0, .PageIndex = 1, .StartHour = 20, .EndHour = 3, .ImageFile = "/x/y.bmp"});
    doc.Name = "Night";
    doc.Description = "Dark";
    doc.ColorB = 0x010203;
    doc.ColorF = 0x040506;
    doc.ColorBI = 0x070809;
    doc.ColorFI = 0x0A0B0C;
    doc.BackDepth = 3;
    doc.BackDither = true;
    doc.HasNumbers = true;
    doc.NumbersDepth = 1;
    doc.NumbersYMove = -7;
    doc.NumbersFrontColor = 0x112233;
    doc.NumbersBackColor = 0x445566;
    doc.NumbersImageFile = "/x/digits.bmp";
    doc.NumbersImagePresent = true;
    doc.SymbolsDepth = 0;
    doc.SymbolsFile = "/x/symbols.bmp";
    doc.FileName = "/x/night.ovt";
    doc.ResetToDefaults();

    // Every other field is as in a new document; the pictures are kept, not
    // present.
    TThemeDocument fresh;
    fresh.HighResolution = true;
    fresh.NumbersTransparent = true;
    fresh.NumbersTransColor = 0x00FF00;
    fresh.SymbolsTransparent = true;
    fresh.SymbolsTransColor = 0x0000FF;
    // Taken from doc after its reset, so the pictures cannot make the comparison fail; what is
    // checked of the digit strip is its size, at the end.
    fresh.NumbersImage = doc.NumbersImage;
    fresh.SymbolsImage = doc.SymbolsImage;
    EXPECT_TRUE(doc == fresh);

    // The comparison above reports only true or false; these checks name the field that went
    // wrong.
    EXPECT_TRUE(doc.HighResolution);
    EXPECT_TRUE(doc.NumbersTransparent);
    EXPECT_EQ(doc.NumbersTransColor, 0x00FF00u);
    EXPECT_TRUE(doc.SymbolsTransparent);
    EXPECT_EQ(doc.SymbolsTransColor, 0x0000FFu);
    // SetDefaultSymbols gave the document symbols earlier, so this shows that the reset drops them
    // while their transparency stays.
    EXPECT_FALSE(doc.HasSymbols);
    EXPECT_FALSE(doc.NumbersImagePresent);
    EXPECT_FALSE(doc.HasNumbers);
    EXPECT_TRUE(doc.NumbersFont.isEmpty());
    EXPECT_EQ(doc.NumbersSize, 40);
    EXPECT_EQ(doc.NumbersXMove, 0);
    EXPECT_EQ(doc.BackDepth, 2);
    EXPECT_TRUE(doc.Backgrounds.isEmpty());
    // The strip, not present, has the size of the current resolution.
    EXPECT_EQ(doc.NumbersImage.size(), QSize(360, 60));
}
