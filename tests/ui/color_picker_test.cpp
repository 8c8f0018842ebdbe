// The custom colour dialog's model: which hex texts it takes, the "#RRGGBB" a tile
// stores, the read-outs, and starting from a tile's colour.
#include "ui/desktop/inspector/color_picker.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using orvane::ui::ColorPicker;

namespace {

// Drives a ColorPicker through its public calls and compares the texts, numbers and signals that
// come back. Two ways in are told apart: applyHex, which leaves a message in hexError when it
// refuses a text, and startFrom, which also takes a QColor and answers with a bool. Table rows get
// a picker of their own, so no row depends on the one before it, and the text or name streamed
// after a check tells which row failed.
constexpr const char *kHexError = "Use #RGB, #RRGGBB or #AARRGGBB";

// Holds the three read-outs as one value, so a row is checked with a single comparison and a
// mismatch shows all of them together.
struct Readouts {
    QString rgb, hsv, hsl;
    bool operator==(const Readouts &) const = default;
};

Readouts readouts(const ColorPicker &p) { return {p.rgbText(), p.hsvText(), p.hslText()}; }

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Readouts. Without it a failed comparison would print the struct as raw bytes.
void PrintTo(const Readouts &r, std::ostream *os) { *os << qPrintable(r.rgb + " | " + r.hsv + " | " + r.hsl); }

} // namespace

TEST(ColorPicker, TakesTheThreeHexForms)
{
    struct Case {
        QString text;
        QString selected; // alpha dropped
        QString hex;      // what the field shows afterwards
        int alpha;
    };
    // Short forms double each digit: "#F80" becomes FF, 88, 00. With eight digits the first pair
    // is the alpha, so "#80FF8000" has alpha 0x80 and stores "#FF8000". The field shows eight
    // digits only when the colour is not opaque.
    const QList<Case> cases = {
        {"#F80", "#FF8800", "#FF8800", 255},         {"#f80", "#FF8800", "#FF8800", 255},
        {"#1e90ff", "#1E90FF", "#1E90FF", 255},      {"#1E90FF", "#1E90FF", "#1E90FF", 255},
        {"#80FF8000", "#FF8000", "#80FF8000", 0x80}, {"#00aBcDeF", "#ABCDEF", "#00ABCDEF", 0},
        {"  #000  ", "#000000", "#000000", 255}, // pasted with spaces around
    };
    for (const Case &c : cases) {
        ColorPicker p;
        // No row ends at this colour, so each accepted text is a real change. The spy is attached
        // afterwards and does not count the start itself.
        p.startFrom(QStringLiteral("#123456"));
        QSignalSpy changed(&p, &ColorPicker::colorChanged);
        EXPECT_TRUE(p.applyHex(c.text)) << qPrintable(c.text);
        EXPECT_EQ(p.selectedText(), c.selected) << qPrintable(c.text);
        EXPECT_EQ(p.hexText(), c.hex) << qPrintable(c.text);
        EXPECT_EQ(p.color().alpha(), c.alpha) << qPrintable(c.text);
        EXPECT_EQ(p.hexError(), QString()) << qPrintable(c.text);
        // One signal for the whole colour, not one for each component that changed.
        EXPECT_EQ(changed.count(), 1) << qPrintable(c.text);
    }
}

TEST(ColorPicker, RefusesOtherTextsAndKeepsTheColour)
{
    // Near misses: 4, 5, 7 and 9 digits, letters past F, a sign or a space that a lenient number
    // parser might swallow, letters outside ASCII, and a valid text followed by more. Spaces
    // around a text are accepted, spaces inside it are not.
    const QStringList refused = {"",           "#",          "FF8000",   "#FF80",    "#FF800",  "#FF80000",
                                 "#FF8000FF0", "#GG8000",    "#FF 8000", "# FF8000", "#+F8000", "red",
                                 "0x00FF00",   "rgb(1,2,3)", "#FF8000;", "##FF8000", "#ÄÄÄ",    "#FF8000\n#000"};
    for (const QString &text : refused) {
        ColorPicker p;
        // A colour with an alpha below 255, so the check on hexText also shows that a refusal
        // leaves the alpha alone.
        p.startFrom(QStringLiteral("#40336699"));
        QSignalSpy changed(&p, &ColorPicker::colorChanged);
        EXPECT_FALSE(p.applyHex(text)) << qPrintable(text);
        EXPECT_EQ(p.hexError(), kHexError) << qPrintable(text);
        EXPECT_EQ(p.hexText(), "#40336699") << qPrintable(text);
        EXPECT_EQ(changed.count(), 0) << qPrintable(text);
    }
}

TEST(ColorPicker, HexErrorLastsUntilAColourIsTaken)
{
    struct Case {
        const char *name;
        std::function<void(ColorPicker &)> next;
        QString error;
    };
    // "#12" has too few digits and is refused again; "#123" is taken as #112233. Any route that
    // sets a colour clears the message, not just the hex field.
    const QList<Case> cases = {
        {"another refusal", [](ColorPicker &p) { p.applyHex("#12"); }, kHexError},
        {"a hex text taken", [](ColorPicker &p) { p.applyHex("#123"); }, ""},
        {"the area moved", [](ColorPicker &p) { p.setSaturationValue(0.2, 0.3); }, ""},
        {"the hue moved", [](ColorPicker &p) { p.setHue(0.4); }, ""},
        {"started again", [](ColorPicker &p) { p.startFrom(QVariant::fromValue(QColor(Qt::blue))); }, ""},
    };
    for (const Case &c : cases) {
        ColorPicker p;
        // Puts the error in place before the spy exists, so only what the next step does is
        // counted.
        p.applyHex("nope");
        QSignalSpy errorChanged(&p, &ColorPicker::hexErrorChanged);
        c.next(p);
        EXPECT_EQ(p.hexError(), c.error) << c.name;
        // Clearing the message signals once. A second refusal leaves the same text standing, so it
        // signals nothing.
        EXPECT_EQ(errorChanged.count(), c.error.isEmpty() ? 1 : 0) << c.name;
    }
}

TEST(ColorPicker, SelectedTextIsSixUpperCaseDigitsRounded)
{
    struct Case {
        qreal hue, saturation, value, alpha;
        QString selected;
    };
    // A component is scaled by 255 and rounded to the nearest whole number. In the fourth row the
    // lowest one is 0.5 * (1 - 0.5) = 0.25, so 63.75 becomes 64, which is 0x40, and the other two
    // are 127.5, so 128 or 0x80.
    const QList<Case> cases = {
        {0, 0, 0.5, 1, "#808080"},             // 127.5 rounds up
        {0, 0, 0.498, 1, "#7F7F7F"},           // 126.99
        {1 / 3.0, 1, 1, 1, "#00FF00"},         //
        {0.5, 0.5, 0.5, 1, "#408080"},         // 63.75 and 127.5
        {209.6 / 360, 0.882, 1, 1, "#1E90FF"}, // hex letters upper case
        {0, 1, 1, 0.3, "#FF0000"},             // alpha dropped
        {1, 1, 1, 1, "#FF0000"},               // the hue slider's right end is red again
        {0.7, 0.2, 0, 1, "#000000"},
    };
    for (const Case &c : cases) {
        ColorPicker p;
        // The hue is set while the fresh picker is still white, a colour without a hue. The rows
        // pass only if the hue is remembered by itself until saturation and value give it
        // something to show.
        p.setHue(c.hue);
        p.setSaturation(c.saturation);
        p.setValue(c.value);
        p.setAlpha(c.alpha);
        EXPECT_EQ(p.selectedText(), c.selected) << c.hue << " " << c.saturation << " " << c.value;
    }
}

TEST(ColorPicker, ReadoutsInRgbHsvAndHsl)
{
    struct Case {
        QString start;
        Readouts expected;
    };
    // For #336699 the largest component is 153 and the smallest 51. HSV value is 153/255 = 60% and
    // saturation 102/153 = 67%; HSL lightness is 204/510 = 40% and saturation 102/204 = 50%. Greys
    // have no hue, and a fresh picker shows 0° for them.
    const QList<Case> cases = {
        {"#FF8000", {"RGB 255, 128, 0", "HSV 30°, 100%, 100%", "HSL 30°, 100%, 50%"}},
        {"#1E90FF", {"RGB 30, 144, 255", "HSV 210°, 88%, 100%", "HSL 210°, 100%, 56%"}},
        {"#336699", {"RGB 51, 102, 153", "HSV 210°, 67%, 60%", "HSL 210°, 50%, 40%"}},
        {"#000000", {"RGB 0, 0, 0", "HSV 0°, 0%, 0%", "HSL 0°, 0%, 0%"}},
        {"#FFFFFF", {"RGB 255, 255, 255", "HSV 0°, 0%, 100%", "HSL 0°, 0%, 100%"}},
        {"#80FF00FF", {"RGB 255, 0, 255", "HSV 300°, 100%, 100%", "HSL 300°, 100%, 50%"}}, // alpha not shown
    };
    for (const Case &c : cases) {
        ColorPicker p;
        ASSERT_TRUE(p.startFrom(c.start)) << qPrintable(c.start);
        EXPECT_EQ(readouts(p), c.expected) << qPrintable(c.start);
    }
}

TEST(ColorPicker, StartsFromTextOrResolvedColourExactly)
{
    // Every colour on a grid comes back unchanged, however it went through HSV.
    for (int r = 0; r < 256; r += 15) {
        // The steps 15, 17 and 5 all divide 255, so both ends of each channel are covered: 18 * 16
        // * 52 = 14976 colours. The ASSERT forms end the test at the first mismatch instead of
        // repeating it thousands of times.
        for (int g = 0; g < 256; g += 17) {
            for (int b = 0; b < 256; b += 5) {
                const QColor colour(r, g, b);
                const QString text = colour.name().toUpper();
                ColorPicker fromText, fromColour;
                // QColor::name gives lower-case digits, so this also shows that the stored text is
                // upper case whatever came in.
                ASSERT_TRUE(fromText.startFrom(colour.name()));
                ASSERT_TRUE(fromColour.startFrom(QVariant::fromValue(colour)));
                ASSERT_EQ(fromText.selectedText(), text);
                ASSERT_EQ(fromColour.selectedText(), text);
                // Moving the alpha slider keeps the colour itself.
                fromText.setAlpha(0.5);
                ASSERT_EQ(fromText.selectedText(), text);
            }
        }
    }

    struct Case {
        QVariant start;
        bool taken;
        QString hex;
    };
    // The fourth argument of QColor is the alpha, which moves to the front of the hex text: 0x40
    // gives "#4022A094". A refused start leaves the fresh picker at opaque white. A trailing line
    // break is enough for a refusal here.
    const QList<Case> cases = {
        {QStringLiteral("#CC22A094"), true, "#CC22A094"},
        {QVariant::fromValue(QColor(0x22, 0xA0, 0x94, 0x40)), true, "#4022A094"},
        {QStringLiteral("teal"), false, "#FFFFFF"}, // a tile's colour name, not resolved
        {QStringLiteral(""), false, "#FFFFFF"},
        {QStringLiteral("#FF8000\n"), false, "#FFFFFF"},
        {QVariant(), false, "#FFFFFF"},
        {QVariant::fromValue(QColor()), false, "#FFFFFF"},
    };
    for (const Case &c : cases) {
        ColorPicker p;
        EXPECT_EQ(p.startFrom(c.start), c.taken) << qPrintable(c.start.toString());
        EXPECT_EQ(p.hexText(), c.hex) << qPrintable(c.start.toString());
    }
}

TEST(ColorPicker, GreysKeepTheHueSliderWhereItWas)
{
    ColorPicker p;
    p.setHue(0.5);
    // A grey has no hue of its own. The start must replace saturation and value but leave the hue
    // at 0.5, or the slider would jump to red.
    ASSERT_TRUE(p.startFrom(QStringLiteral("#808080")));
    EXPECT_DOUBLE_EQ(p.hue(), 0.5);
    EXPECT_EQ(p.hsvText(), "HSV 180°, 0%, 50%");
    // Saturation brought back shows that hue.
    p.setSaturation(1);
    // The value is still 128/255, so full saturation at 180° gives red 0 and green and blue 0x80.
    EXPECT_EQ(p.selectedText(), "#008080");
}

TEST(ColorPicker, AreaPointsAndStepsStayInRange)
{
    struct Case {
        const char *name;
        std::function<void(ColorPicker &)> move;
        qreal saturation, value;
    };
    // One step is 0.01 on either axis, so 0.5 becomes 0.51. Sixty steps left would reach -0.1 and
    // stop at 0. Each axis is clamped by itself: a drag to (1.4, -0.3) ends at (1, 0).
    const QList<Case> cases = {
        {"a point inside", [](ColorPicker &p) { p.setSaturationValue(0.25, 0.75); }, 0.25, 0.75},
        {"dragged past the corner", [](ColorPicker &p) { p.setSaturationValue(1.4, -0.3); }, 1, 0},
        {"one step right and up", [](ColorPicker &p) { p.step(1, 1); }, 0.51, 0.51},
        {"steps left past the edge",
         [](ColorPicker &p) {
             for (int i = 0; i < 60; ++i)
                 p.step(-1, 0);
         },
         0, 0.5},
    };
    for (const Case &c : cases) {
        ColorPicker p;
        // The middle of the area leaves room in every direction before a limit is met.
        p.setSaturationValue(0.5, 0.5);
        c.move(p);
        // Repeated steps of 0.01 gather rounding errors, so the result is compared with a
        // tolerance.
        EXPECT_NEAR(p.saturation(), c.saturation, 1e-9) << c.name;
        EXPECT_NEAR(p.value(), c.value, 1e-9) << c.name;
    }
}
