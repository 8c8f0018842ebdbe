// The colour dialog and the hotkey field from the keyboard: what a person reaches
// without a pointer, what a screen reader finds, and what each hands on.
#include "accessible_tree.h"
#include "picker_probes.h"
#include "support/test_support.h"
#include "ui/common/ov_theme.h"

#include <QQmlProperty>

using namespace orvane;
using namespace orvane::test;

namespace {

// Each round is a full press and release sent to the window, so whatever has the focus at that
// moment gets it. Repeats matter for stepping controls: 25 rounds are 25 separate steps, not one
// held key.
void key(QQuickView &view, Qt::Key k, Qt::KeyboardModifiers modifiers = {}, int times = 1)
{
    for (int i = 0; i < times; ++i)
        QTest::keyClick(&view, k, modifiers);
}

// Sends one click per character to the focused item, so the target must have the focus first.
// Characters go through Latin-1, which limits this helper to text in that range; the hex strings
// used here fit.
void typeText(QQuickView &view, const QString &text)
{
    for (const QChar c : text)
        QTest::keyClick(&view, c.toLatin1());
}

// Polls for up to three seconds, because text and buttons may follow an input a moment later. The
// lambda stores each lookup in found, so the result is the last lookup: the node, or empty on
// timeout. A timeout is not a failure by itself; callers must check the result.
std::optional<AccessibleNode> waitForNode(QQuickView &view, QAccessible::Role role, const QString &name)
{
    std::optional<AccessibleNode> found;
    waitUntil([&] { return (found = findAccessible(&view, role, name)).has_value(); }, std::chrono::seconds(3));
    return found;
}

// The ASSERT leaves this function alone, not the calling test: if the button never appears, a
// failure is recorded and the caller carries on without the click. The closing spin lets the
// window handle the click before the caller reads state.
void clickButton(QQuickView &view, const QString &name)
{
    const auto button = waitForNode(view, QAccessible::Button, name);
    ASSERT_TRUE(button) << name.toStdString();
    clickAccessible(&view, *button);
    spin(std::chrono::milliseconds(100));
}

struct DialogView : ProbeView {
    DialogView() : ProbeView(kColorDialogProbe, {560, 760}) {}

    // The Select button in the accessibility tree is the sign that the dialog is up. Without the
    // pause after it, keys and clicks could land while the dialog is still moving into place.
    void open(const QVariant &colour)
    {
        openWith(colour);
        EXPECT_TRUE(waitForNode(*view, QAccessible::Button, "Select")) << "the dialog did not open";
        spin(std::chrono::milliseconds(250)); // the open transition
    }
    // The dialog lives in the window's overlay, which the lookup by object name also covers. A
    // dialog that cannot be found records a failure and reads as closed.
    bool isOpen() const { return property("colorDialog", "visible").toBool(); }
};

} // namespace

// Worked through: #FF0000 is hue 0 with saturation and brightness at 100%. One press moves one
// percent, so 25 to the left and 25 down give 75% each. Red is 0.75 × 255 = 191, green and blue
// are 0.75 × 0.25 × 255 = 48, which is #BF3030.
TEST(ColorPickerDialog, ArrowKeysMoveTheAreaAndSelectHandsOnTheColour)
{
    DialogView d;
    ASSERT_TRUE(d.view);
    d.open(QStringLiteral("#FF0000"));
    // The area has the focus: a quarter less saturation, a quarter darker.
    ASSERT_TRUE(d.view->activeFocusItem());
    EXPECT_EQ(d.view->activeFocusItem()->objectName(), "saturationValueArea");
    key(*d.view, Qt::Key_Left, {}, 25);
    key(*d.view, Qt::Key_Down, {}, 25);
    EXPECT_TRUE(waitForNode(*d.view, QAccessible::StaticText, "RGB 191, 48, 48"));
    EXPECT_EQ(d.selections(), 0); // moving only remembers the colour
    clickButton(*d.view, "Select");
    EXPECT_EQ(d.selected(), "#BF3030");
    EXPECT_EQ(d.selections(), 1);
    EXPECT_TRUE(waitUntil([&] { return !d.isOpen(); }));
}

TEST(ColorPickerDialog, CancelAndEscapeHandNothingOn)
{
    struct Case {
        const char *name;
        std::function<void(DialogView &)> leave;
    };
    const QList<Case> cases = {
        {"Cancel", [](DialogView &d) { clickButton(*d.view, "Cancel"); }},
        {"Escape", [](DialogView &d) { key(*d.view, Qt::Key_Escape); }},
    };
    // Each way of leaving gets a fresh view, so the selection count starts at zero and the second
    // opening within a case can only inherit from that case.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DialogView d;
        ASSERT_TRUE(d.view);
        d.open(QStringLiteral("#336699"));
        // Moves the colour away from #336699 before leaving. Without this the check after
        // reopening could not tell a reset dialog from one that kept its old state.
        key(*d.view, Qt::Key_Up, {}, 10);
        c.leave(d);
        EXPECT_TRUE(waitUntil([&] { return !d.isOpen(); }));
        EXPECT_EQ(d.selections(), 0);
        // Opened again, it starts from the colour it is given, not the one left behind.
        d.open(QStringLiteral("#336699"));
        clickButton(*d.view, "Select");
        EXPECT_EQ(d.selected(), "#336699");
    }
}

// The colour goes in as a QColor here, while the other tests pass text, so both forms of the
// argument are covered. An opaque colour shows as six digits, without an alpha pair.
TEST(ColorPickerDialog, HexFieldTakesValidTextAndRefusesTheRestVisibly)
{
    DialogView d;
    ASSERT_TRUE(d.view);
    d.open(QVariant::fromValue(QColor(0x33, 0x66, 0x99)));
    QObject *field = d.named("hexField");
    ASSERT_TRUE(field);
    EXPECT_EQ(field->property("text").toString(), "#336699");
    QObject *message = d.named("hexError");
    ASSERT_TRUE(message);
    EXPECT_FALSE(message->property("visible").toBool());

    // Refused: the message shows, the outline turns red, the colour stays.
    const auto hexNode = waitForNode(*d.view, QAccessible::EditableText, "Hex colour");
    ASSERT_TRUE(hexNode);
    clickAccessible(d.view.get(), *hexNode);
    // The click gives the field the focus; clearing it keeps the typed characters from being added
    // to #336699.
    field->setProperty("text", QString());
    // Five digits match none of the accepted lengths of three, six and eight.
    typeText(*d.view, "#12345");
    key(*d.view, Qt::Key_Return);
    EXPECT_TRUE(message->property("visible").toBool());
    EXPECT_TRUE(waitForNode(*d.view, QAccessible::StaticText, "Use #RGB, #RRGGBB or #AARRGGBB"));
    // The outline belongs to the field's background item. QQmlProperty is needed because
    // border.color is a dotted path into a grouped property, which QObject::property does not
    // resolve.
    auto *background = field->property("background").value<QObject *>();
    ASSERT_TRUE(background);
    EXPECT_EQ(QQmlProperty::read(background, "border.color").value<QColor>(), ui::OvTheme().red());
    EXPECT_TRUE(waitForNode(*d.view, QAccessible::StaticText, "RGB 51, 102, 153"));

    // Taken: three digits spread to six, the read-outs follow.
    field->setProperty("text", QString());
    // Each digit is doubled: 0 becomes 00, a becomes AA and F becomes FF, or 0, 170, 255. The
    // mixed case also shows that the field rewrites accepted text in capitals.
    typeText(*d.view, "#0aF");
    key(*d.view, Qt::Key_Return);
    EXPECT_FALSE(message->property("visible").toBool());
    EXPECT_EQ(field->property("text").toString(), "#00AAFF");
    EXPECT_TRUE(waitForNode(*d.view, QAccessible::StaticText, "RGB 0, 170, 255"));
    clickButton(*d.view, "Select");
    EXPECT_EQ(d.selected(), "#00AAFF");
}

TEST(ColorPickerDialog, SlidersShowTheHueRainbowAndTheAlphaRamp)
{
    DialogView d;
    ASSERT_TRUE(d.view);
    d.open(QStringLiteral("#336699"));
    const QImage shot = d.view->grabWindow();
    // A point of a slider's track, as a fraction along it (the Basic style pads 6).
    auto trackPixel = [&](const char *slider, double along) {
        const auto node = findAccessible(d.view.get(), QAccessible::Slider, slider);
        EXPECT_TRUE(node) << slider;
        if (!node)
            return QColor();
        const QRect r(d.view->mapFromGlobal(node->rect.topLeft()), node->rect.size());
        return shot.pixelColor(r.left() + 6 + qRound(along * (r.width() - 12)), r.center().y());
    };
    // The margin of 40 per channel absorbs sampling slightly off the pure colour. Hue at 0.02 is
    // about 7°, so green is already near 31. Alpha at 0.85 over white gives about 82, 125, 168
    // against 51, 102, 153, at most 31 away.
    auto near = [](QColor got, QColor expected) {
        return std::abs(got.red() - expected.red()) < 40 && std::abs(got.green() - expected.green()) < 40
            && std::abs(got.blue() - expected.blue()) < 40;
    };
    struct Case {
        const char *slider;
        double along;
        QColor expected;
    };
    const Case cases[] = {
        {"Hue", 0.02, QColor(255, 0, 0)},  {"Hue", 1 / 6.0, QColor(255, 255, 0)}, {"Hue", 1 / 3.0, QColor(0, 255, 0)},
        {"Hue", 0.5, QColor(0, 255, 255)}, {"Alpha", 0.85, QColor(51, 102, 153)}, // nearly opaque at the far end
    };
    for (const Case &c : cases) {
        const QColor got = trackPixel(c.slider, c.along);
        EXPECT_TRUE(near(got, c.expected)) << c.slider << " at " << c.along << ": " << qPrintable(got.name());
    }
    // The near end of the alpha ramp shows the squares behind it.
    const QColor clear = trackPixel("Alpha", 0.02);
    EXPECT_TRUE(near(clear, Qt::white) || near(clear, QColor(0xC8, 0xC8, 0xC8))) << qPrintable(clear.name());
}

// #FF8000 has full saturation in both models, but its brightness is 100% and its lightness 50%, so
// the HSV and HSL read-outs cannot be swapped unnoticed.
TEST(ColorPickerDialog, ScreenReadersFindEveryControl)
{
    DialogView d;
    ASSERT_TRUE(d.view);
    d.open(QStringLiteral("#FF8000"));
    struct Case {
        QAccessible::Role role;
        const char *name;
    };
    const Case cases[] = {
        {QAccessible::StaticText, "Pick a color"},
        {QAccessible::Slider, "Saturation and brightness"},
        {QAccessible::Slider, "Hue"},
        {QAccessible::Slider, "Alpha"},
        {QAccessible::StaticText, "RGB 255, 128, 0"},
        {QAccessible::StaticText, "HSV 30°, 100%, 100%"},
        {QAccessible::StaticText, "HSL 30°, 100%, 50%"},
        {QAccessible::EditableText, "Hex colour"},
        {QAccessible::Button, "Cancel"},
        {QAccessible::Button, "Select"},
    };
    for (const Case &c : cases)
        EXPECT_TRUE(findAccessible(d.view.get(), c.role, QString::fromUtf8(c.name))) << c.name;

    // Tab walks area, hue, alpha, hex field, Cancel, Select.
    QStringList order;
    // The focus is noted before each Tab, so entry 0 is where the dialog puts it on opening. An
    // item without a text property gives an empty part before the bar, and one without an object
    // name an empty part after it.
    for (int i = 0; i < 6; ++i) {
        QQuickItem *focused = d.view->activeFocusItem();
        order << (focused ? focused->property("text").toString() + "|" + focused->objectName() : "none");
        key(*d.view, Qt::Key_Tab);
    }
    EXPECT_EQ(order.first(), "|saturationValueArea");
    EXPECT_EQ(order.at(3), "#FF8000|hexField");
    EXPECT_EQ(order.at(4), "Cancel|");
    EXPECT_EQ(order.at(5), "Select|");
}

TEST(HotkeyField, KeyboardCapturesCombinationsAndTogglesModifiers)
{
    ProbeView f(kHotkeyFieldProbe, {420, 200});
    ASSERT_TRUE(f.view);
    EXPECT_EQ(f.fieldText(), "None");

    // Tab reaches the field; Enter starts capturing.
    key(*f.view, Qt::Key_Tab);
    ASSERT_TRUE(f.view->activeFocusItem());
    EXPECT_EQ(f.view->activeFocusItem()->objectName(), "hotkeyField");
    key(*f.view, Qt::Key_Return);
    EXPECT_EQ(f.fieldText(), "Press keys…");
    key(*f.view, Qt::Key_Control, Qt::ControlModifier); // a modifier alone waits
    EXPECT_EQ(f.edits(), 0);
    key(*f.view, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    // The arguments after the key are cmd, shift, opt and ctrl, in that order. The display below
    // uses its own order, Ctrl before Alt before Shift, whatever order the keys were given in.
    EXPECT_EQ(f.lastEdited(), hotkeyValues("c", false, true, false, true));
    EXPECT_EQ(f.fieldText(), "Ctrl+Shift+C");

    // Not capturing, Tab moves on to the toggles; Space flips one.
    key(*f.view, Qt::Key_Tab);
    EXPECT_EQ(f.view->activeFocusItem()->property("text").toString(), "Super");
    key(*f.view, Qt::Key_Tab);
    key(*f.view, Qt::Key_Tab);
    EXPECT_EQ(f.view->activeFocusItem()->property("text").toString(), "Alt");
    key(*f.view, Qt::Key_Space);
    // A toggle hands on its own value alone, unlike a capture, which hands on five. The probe's
    // owner writes back just what it receives, so Ctrl, Shift and C survive and Alt joins them in
    // the text.
    EXPECT_EQ(f.lastEdited(), QJsonObject({{"hotkeyOpt", true}}));
    EXPECT_EQ(f.fieldText(), "Ctrl+Alt+Shift+C");
    EXPECT_TRUE(f.view->activeFocusItem()->property("checked").toBool());

    // While capturing, Tab and Escape are keys like any other.
    key(*f.view, Qt::Key_Backtab, Qt::ShiftModifier, 3);
    EXPECT_EQ(f.view->activeFocusItem()->objectName(), "hotkeyField");
    const struct {
        Qt::Key key;
        const char *word;
        const char *shown;
    } named[] = {{Qt::Key_Tab, "tab", "Tab"}, {Qt::Key_Escape, "escape", "Esc"}, {Qt::Key_F5, "f5", "F5"}};
    // Space starts a capture here just as Return did above. A capture replaces the modifiers too,
    // so the earlier Ctrl, Alt and Shift are gone and the text is the bare key. The focus has to
    // stay on the field: had Tab moved it, the next Space would flip a toggle instead of starting
    // a capture.
    for (const auto &n : named) {
        key(*f.view, Qt::Key_Space);
        key(*f.view, n.key);
        EXPECT_EQ(f.lastEdited(), hotkeyValues(n.word, false, false, false, false)) << n.word;
        EXPECT_EQ(f.fieldText(), n.shown);
        EXPECT_EQ(f.view->activeFocusItem()->objectName(), "hotkeyField") << n.word;
    }
}

TEST(HotkeyField, MacKeysShowSymbolsAndRefuseKeysTheSetCannotPress)
{
    ProbeView f(kHotkeyFieldProbe, {420, 200});
    ASSERT_TRUE(f.view);
    f.root()->setProperty("macKeys", true);
    EXPECT_EQ(accessibleNames(f.view.get(), QAccessible::Button),
              QStringList({"Key combination", "Control", "Option", "Shift", "Command"}));

    const auto fieldNode = findAccessible(f.view.get(), QAccessible::Button, "Key combination");
    ASSERT_TRUE(fieldNode);
    clickAccessible(f.view.get(), *fieldNode);
    EXPECT_EQ(f.fieldText(), "Press keys…");
    // A refused key does not end the capture: nothing is handed on, the message names the key, and
    // the combination pressed next is taken without another click on the field. That accepted
    // combination also clears the message.
    key(*f.view, Qt::Key_F5);
    EXPECT_EQ(f.edits(), 0);
    EXPECT_TRUE(f.property("hotkeyRefusal", "visible").toBool());
    EXPECT_TRUE(findAccessible(f.view.get(), QAccessible::StaticText, "F5 can't be sent; press another key"));

    key(*f.view, Qt::Key_K, Qt::ShiftModifier | Qt::AltModifier);
    EXPECT_EQ(f.lastEdited(), hotkeyValues("k", false, true, true, false));
    EXPECT_EQ(f.fieldText(), "⌥⇧K");
    EXPECT_FALSE(f.property("hotkeyRefusal", "visible").toBool());

    // Adds Command to the combination already captured. Its symbol goes between Shift's and the
    // letter, although it was switched on last.
    clickButton(*f.view, "Command");
    EXPECT_EQ(f.lastEdited(), QJsonObject({{"hotkeyCmd", true}}));
    EXPECT_EQ(f.fieldText(), "⌥⇧⌘K");
}
