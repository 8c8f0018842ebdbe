// Shared QML widgets loaded on their own: OVButton's tap area and label, Dot.
#include "support/test_support.h"
#include "ui/app/qml_setup.h"
#include "mockup_fixture.h"
#include "view_helpers.h"

#include <QColor>
#include <QFile>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::test;

namespace {

// A view of a small QML document that imports the module.
std::unique_ptr<QQuickView> showQml(const QByteArray &qml, QTemporaryDir &dir)
{
    // The caller owns `dir` and declares it before the view, so the directory outlasts the view.
    // The width of 400 is what the button widths below are measured against.
    return showModuleQml(ui::StoreBridge::store(), qml, dir, {400, 200});
}

} // namespace

TEST(OVButton, EmptyLabelKeepsTheWholeTapArea)
{
    struct Case {
        const char *label;
        bool fullWidth;
        bool ghost;
    };
    // Labels are pasted into the QML string unescaped, so a quote or backslash in a new row would
    // break the document.
    const Case cases[] = {{"", false, false}, {"Continue", false, false}, {"Continue", true, true}};
    for (const Case &c : cases) {
        QTemporaryDir dir;
        const QByteArray qml = QByteArray("import QtQuick\nimport Orvane\nItem {\n"
                                          "  property int taps: 0\n"
                                          "  OVButton { objectName: \"button\"; label: \"")
            + c.label + "\"; fullWidth: " + (c.fullWidth ? "true" : "false")
            + "; ghost: " + (c.ghost ? "true" : "false") + "; onTapped: parent.taps += 1 }\n}\n";
        auto view = showQml(qml, dir);
        ASSERT_TRUE(view && view->rootObject()) << c.label;
        QQuickItem *button = findItem(*view, "button");
        ASSERT_TRUE(button);

        // With 32 of padding, the minimum leaves 52 - 32 = 20 for the text line, even when the
        // label is empty.
        EXPECT_GE(button->height(), 52) << c.label; // 16 above and below the text
        if (c.fullWidth)
            EXPECT_EQ(button->width(), 400) << c.label;
        else
            EXPECT_LT(button->width(), 400) << c.label;
        EXPECT_GE(button->width(), 48) << c.label; // 24 either side even without text

        // The click lands at the centre, which for an empty label lies in the padding. Expecting
        // exactly 1 catches a missed tap as well as a doubled one.
        clickItem(*view, button);
        EXPECT_EQ(view->rootObject()->property("taps").toInt(), 1) << c.label;
    }
}

TEST(Dot, IsSixWideInItsColour)
{
    QTemporaryDir dir;
    auto view = showQml("import QtQuick\nimport Orvane\nItem { Dot { objectName: \"dot\"; color: OV.green } }\n", dir);
    ASSERT_TRUE(view && view->rootObject());
    QQuickItem *dot = findItem(*view, "dot");
    ASSERT_TRUE(dot);
    EXPECT_EQ(dot->width(), 6);
    EXPECT_EQ(dot->height(), 6);
    // rgba() packs the colour as 0xAARRGGBB, so the leading FF is full opacity and 22C55E is the
    // red, green and blue.
    EXPECT_EQ(dot->property("color").value<QColor>().rgba(), 0xFF22C55Eu);
}
