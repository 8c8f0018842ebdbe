// Icon glyphs: code points from the scss maps, the styled fonts when present,
// Regular when not, and never a crash or an empty tile for an unknown name.
#include "ui/common/icon_fonts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orvane::ui;

namespace {
// The default paths without the styled folder, so the fallback to Regular is tested even on a
// machine that has the styled fonts.
IconFontPaths systemRegularOnly()
{
    IconFontPaths paths = defaultIconFontPaths();
    paths.styledDir.clear();
    return paths;
}

// The length of 1 is needed because a lone code point has no terminator after it.
QString ch(char32_t c) { return QString::fromUcs4(&c, 1); }
} // namespace

TEST(IconFonts, ReadsScssCodepointMaps)
{
    QTemporaryDir dir;
    QFile file(dir.filePath("_codepoints.scss"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The entries vary on purpose: a name starting with a digit, a tab indent, no space after the
    // colon, and a value that is not hexadecimal. The last must be left out rather than stored as
    // zero.
    file.write("$material-icons-codepoints: () !default;\n"
               "$material-icons-codepoints: map-merge((\n"
               "  \"10k\": e951,\n"
               "\t\"play_arrow\": e037,\n"
               "  \"bolt\":ea0b,\n"
               "  \"broken\": zz12,\n"
               "), $material-icons-codepoints);\n");
    // Closing writes the buffered text to disk before the reader opens the file by its name.
    file.close();
    const auto map = readCodepointMap(file.fileName());
    EXPECT_EQ(map.value("play_arrow"), 0xe037u);
    EXPECT_EQ(map.value("bolt"), 0xea0bu);
    EXPECT_EQ(map.value("10k"), 0xe951u);
    EXPECT_FALSE(map.contains("broken"));
    // A file that cannot be opened gives an empty map, not an error.
    EXPECT_TRUE(readCodepointMap(dir.filePath("missing.scss")).isEmpty());
}

TEST(IconFonts, RegularDrawsEveryStyleWhenTheStyledFontsAreMissing)
{
    const IconFonts fonts(systemRegularOnly());
    if (!fonts.hasStyle("regular"))
        GTEST_SKIP() << "the system's Material Icons font is not installed";
    EXPECT_FALSE(fonts.hasStyle("rounded"));
    const IconGlyph play = fonts.glyph("play_arrow_rounded");
    EXPECT_EQ(play.family, "Material Icons");
    EXPECT_EQ(play.text, ch(0xe037));
    EXPECT_EQ(fonts.forIcon("play"), play);
    // Names whose ending only looks like a style are regular glyphs.
    EXPECT_EQ(fonts.glyph("mail_outline").text, ch(0xe0e1));
    // An unknown glyph draws the bolt rather than nothing.
    EXPECT_EQ(fonts.glyph("no_such_glyph").text, ch(0xea0b));
    EXPECT_EQ(fonts.forIcon("noSuchIcon").text, ch(0xea0b));
}

TEST(IconFonts, StyledFontsFromTheCacheFolder)
{
    const IconFontPaths paths = defaultIconFontPaths();
    if (paths.styledDir.isEmpty())
        GTEST_SKIP() << "the material-icons package is not in the cache (scripts/install-deps fetches it)";
    const IconFonts fonts(paths);
    // Later checks mean nothing without the styled fonts, so a failure here ends the test.
    ASSERT_TRUE(fonts.hasStyle("rounded"));
    ASSERT_TRUE(fonts.hasStyle("outlined"));
    EXPECT_EQ(fonts.glyph("play_arrow_rounded").family, "Material Icons Round");
    EXPECT_EQ(fonts.glyph("movie_creation_outlined").family, "Material Icons Outlined");
    // A name without a style ending stays with Regular even when the styled fonts are loaded.
    EXPECT_EQ(fonts.glyph("bolt").family, "Material Icons");
}

TEST(IconFonts, NothingToDrawWithWhenNoFontLoads)
{
    QTemporaryDir empty;
    // The folder exists but holds neither font nor map, so even the bolt has nothing to draw it
    // and the result is a default IconGlyph.
    const IconFonts fonts({empty.filePath("none.ttf"), empty.filePath("none.scss"), empty.path()});
    EXPECT_EQ(fonts.glyph("play_arrow_rounded"), IconGlyph{});
    EXPECT_EQ(fonts.forIcon("zap"), IconGlyph{});
}
