// The colour dialog and the hotkey field under the X server's own pointer and
// keyboard (xdotool), as a person's hand drives them.
#include "../ui/picker_probes.h"
#include "pointer_designer.h"

#include <QGuiApplication>
#include <QRegularExpression>

using namespace orvane;
using namespace orvane::test;

namespace {

// Works the colour dialog and the hotkey field with real clicks and key presses, then reads back
// what each handed on. Helpers find a control by role and name, focus the window before keys are
// sent and pause so that the window can handle the events. PointerDialog adds steps for the colour
// dialog on top of the probe view, which counts the selections and holds the last one. A test
// opens the dialog, changes the colour and ends with Select or Cancel; the count runs on through
// all openings of one dialog object.
QPoint centreOf(QQuickView &view, QAccessible::Role role, const QString &name)
{
    return centreOfAccessible(&view, role, name);
}

// Focuses the window and sends keys through the X server.
void pressKeys(QQuickView &view, const QStringList &keys)
{
    xdotool({"windowfocus", "--sync", QString::number(view.winId())});
    xdotool(QStringList({"key", "--delay", "30"}) + keys);
    spin(std::chrono::milliseconds(200));
}

// Sends literal characters, so text such as "#1e90ff" can be passed as it is, while pressKeys
// takes key names such as Return.
void typeKeys(QQuickView &view, const QString &text)
{
    xdotool({"windowfocus", "--sync", QString::number(view.winId())});
    xdotool({"type", "--delay", "30", text});
    spin(std::chrono::milliseconds(200));
}

void saveShot(QQuickView &view, const QString &name)
{
    spin(std::chrono::milliseconds(300)); // let transitions end
    EXPECT_TRUE(view.grabWindow().save(screenshotPath(name)));
}

struct PointerDialog : ProbeView {
    PointerDialog() : ProbeView(kColorDialogProbe, {560, 760}) {}

    void open(const QString &colour)
    {
        openWith(colour);
        // Called for its wait, not its result: it returns once Select is shown and fails the test
        // if that takes over three seconds.
        centreOf(*view, QAccessible::Button, "Select");
        spin(std::chrono::milliseconds(300));
    }
    void click(QAccessible::Role role, const QString &name) { clickWithPointer(centreOf(*view, role, name)); }
    // A point of the saturation/value area, as fractions across and down.
    void clickArea(double across, double down)
    {
        const auto area = findAccessible(view.get(), QAccessible::Slider, "Saturation and brightness");
        // A failed ASSERT leaves only this method; the calling test carries on.
        ASSERT_TRUE(area);
        const QRect r = area->rect;
        // The fractions are scaled to the control's place on screen: in an area 200 wide starting
        // at x 100, 0.75 across is x 250.
        clickWithPointer(QPoint(r.x() + qRound(across * r.width()), r.y() + qRound(down * r.height())));
    }
    // Replaces the hex field's text with typed keys and Enter.
    void typeHex(const QString &text)
    {
        click(QAccessible::EditableText, "Hex colour");
        // The old text has to go first, or the typed digits would be added to it.
        pressKeys(*view, {"ctrl+a", "BackSpace"});
        typeKeys(*view, text);
        pressKeys(*view, {"Return"});
    }
};

// Allows each channel to be 2 off, since a click lands on a whole pixel and cannot hit an exact
// fraction. Text that is not a colour never matches.
bool nearColour(const QString &text, QColor expected)
{
    const QColor got = QColor::fromString(text);
    return got.isValid() && std::abs(got.red() - expected.red()) <= 2 && std::abs(got.green() - expected.green()) <= 2
        && std::abs(got.blue() - expected.blue()) <= 2;
}

} // namespace

TEST(PickerPointer, ClickInTheAreaThenSelect)
{
    if (QGuiApplication::platformName() != "xcb")
        GTEST_SKIP() << "needs Xvfb (its own X server did not start)";
    PointerDialog d;
    ASSERT_TRUE(d.view);
    d.open("#FF0000");
    // Three quarters saturated, three quarters bright, at the red hue.
    d.clickArea(0.75, 0.25);
    // A click in the area changes only the colour shown; nothing is handed on before Select.
    EXPECT_EQ(d.selections(), 0);
    const QString shown = d.property("colorPicker", "selectedText").toString();
    // Brightness grows upwards, so 0.25 down means 0.75 bright: red is 255 × 0.75, about 191, and
    // the other two are a quarter of that, about 48.
    EXPECT_TRUE(nearColour(shown, QColor(191, 48, 48))) << shown.toStdString();
    saveShot(*d.view, "color_dialog");

    d.click(QAccessible::Button, "Select");
    EXPECT_EQ(d.selections(), 1);
    EXPECT_EQ(d.selected(), shown);
    EXPECT_TRUE(QRegularExpression("^#[0-9A-F]{6}$").match(d.selected()).hasMatch()) << d.selected().toStdString();
    EXPECT_FALSE(findAccessible(d.view.get(), QAccessible::Button, "Select"));
}

TEST(PickerPointer, TypedHexIsTakenOrRefusedVisibly)
{
    if (QGuiApplication::platformName() != "xcb")
        GTEST_SKIP() << "needs Xvfb (its own X server did not start)";
    PointerDialog d;
    ASSERT_TRUE(d.view);

    d.open("#336699");
    d.typeHex("#1e90ff");
    // The digits in decimal: 1e is 30, 90 is 144 and ff is 255.
    EXPECT_TRUE(findAccessible(d.view.get(), QAccessible::StaticText, "RGB 30, 144, 255"));
    d.click(QAccessible::Button, "Select");
    EXPECT_EQ(d.selected(), "#1E90FF");

    d.open("#336699");
    // Five digits fit none of the accepted forms, so the field shows its hint and the colour stays
    // at #336699, which is RGB 51, 102, 153.
    d.typeHex("#12345");
    EXPECT_TRUE(findAccessible(d.view.get(), QAccessible::StaticText, "Use #RGB, #RRGGBB or #AARRGGBB"));
    EXPECT_TRUE(findAccessible(d.view.get(), QAccessible::StaticText, "RGB 51, 102, 153"));
    saveShot(*d.view, "color_dialog_invalid");
    d.click(QAccessible::Button, "Select");
    EXPECT_EQ(d.selected(), "#336699");
    // One selection from each of the two openings so far, the refused text included, since Select
    // then hands on the earlier colour.
    EXPECT_EQ(d.selections(), 2);

    // Cancel after moving the picker hands nothing on.
    d.open("#336699");
    // Moves the colour away from #336699 first, so that there is a change for Cancel to drop.
    d.clickArea(0.1, 0.1);
    d.click(QAccessible::Button, "Cancel");
    EXPECT_EQ(d.selections(), 2);
    EXPECT_FALSE(findAccessible(d.view.get(), QAccessible::Button, "Cancel"));
}

TEST(PickerPointer, HotkeyFieldCapturesWhatThePersonPresses)
{
    if (QGuiApplication::platformName() != "xcb")
        GTEST_SKIP() << "needs Xvfb (its own X server did not start)";
    ProbeView f(kHotkeyFieldProbe, {420, 200});
    ASSERT_TRUE(f.view);

    clickWithPointer(centreOf(*f.view, QAccessible::Button, "Key combination"));
    EXPECT_EQ(f.fieldText(), "Press keys…");
    pressKeys(*f.view, {"ctrl+shift+c"});
    EXPECT_EQ(f.lastEdited(), hotkeyValues("c", false, true, false, true));
    EXPECT_EQ(f.fieldText(), "Ctrl+Shift+C");

    clickWithPointer(centreOf(*f.view, QAccessible::Button, "Alt"));
    // The button reports only the value it changed, while the field text joins it to the captured
    // keys. Modifiers show in a fixed order, so Alt stands before Shift although it was added
    // last.
    EXPECT_EQ(f.lastEdited(), QJsonObject({{"hotkeyOpt", true}}));
    EXPECT_EQ(f.fieldText(), "Ctrl+Alt+Shift+C");
    saveShot(*f.view, "hotkey_field");

    // Super (the logo key) is the command modifier on Linux.
    clickWithPointer(centreOf(*f.view, QAccessible::Button, "Key combination"));
    pressKeys(*f.view, {"super+F5"});
    // A new capture replaces the whole combination, so Ctrl, Alt and Shift are all gone. The key
    // is handed on in lower case but shown as F5.
    EXPECT_EQ(f.lastEdited(), hotkeyValues("f5", true, false, false, false));
    EXPECT_EQ(f.fieldText(), "Super+F5");
}
