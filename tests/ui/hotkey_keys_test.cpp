// Hotkey combinations: key presses become the values the executor sends, stored
// values read as "Ctrl+Shift+C" or "⌃⇧C", and the field's model in between.
#include "ui/desktop/inspector/hotkey_capture.h"
#include "ui/desktop/inspector/hotkey_keys.h"

#include <gtest/gtest.h>

using namespace orvane::ui;

namespace {

using Outcome = KeyPress::Outcome;

// Each of these is a single Qt flag. Joined with "|" they become a Qt::KeyboardModifiers set,
// which is what the table rows pass.
constexpr auto kNone = Qt::NoModifier;
constexpr auto kCtrl = Qt::ControlModifier;
constexpr auto kShift = Qt::ShiftModifier;
constexpr auto kAlt = Qt::AltModifier;
constexpr auto kMeta = Qt::MetaModifier;

// The flags come in the order cmd, shift, opt, ctrl, so combo("c", 0, 1, 0, 1) is C with Shift and
// Ctrl. The key is read as UTF-8 because some rows hold letters such as "é".
HotkeyValues combo(const char *key, bool cmd = false, bool shift = false, bool opt = false, bool ctrl = false)
{
    // Designated initializers must follow the order in which HotkeyValues declares its fields.
    return {.key = QString::fromUtf8(key), .cmd = cmd, .shift = shift, .opt = opt, .ctrl = ctrl};
}

// Puts a combination on one line for failure messages, since a bare mismatch would not say which
// modifier differs.
std::string describe(const HotkeyValues &v)
{
    return QStringLiteral("%1 cmd=%2 shift=%3 opt=%4 ctrl=%5")
        .arg(v.key)
        .arg(v.cmd)
        .arg(v.shift)
        .arg(v.opt)
        .arg(v.ctrl)
        .toStdString();
}

} // namespace

#ifndef Q_OS_MACOS
// Left out on macOS, where Qt by default reports the Command key as ControlModifier and the
// Control key as MetaModifier. The rows below expect Meta to become cmd and Ctrl to become ctrl.
TEST(HotkeyKeys, KeyPressesBecomeTheExecutorsValues)
{
    // One key press with two expectations, because the same press can be accepted by one key set
    // and refused by the other.
    struct Case {
        const char *name;
        int key;
        Qt::KeyboardModifiers modifiers;
        // Expected with the linux set, then with the mac set; a key word of "" means
        // "refused" and nullopt "still waiting".
        std::optional<HotkeyValues> linuxKeys, macKeys;
    };
    const auto waiting = std::nullopt;
    // An optional that holds a value with an empty key, so it stays distinct from nullopt. The
    // loop below relies on that difference.
    const HotkeyValues refused = combo("");
    // Some rows pin down special treatment. Qt reports Shift+Tab as Key_Backtab, which must come
    // out as "tab" with shift still set. Shift+1 arrives as Key_Exclam and keeps both "!" and
    // shift. The keypad flag leaves no trace in the values. Function and navigation keys such as
    // F5 and Home pass only with the linux set, while "é" passes only with the mac set.
    const QList<Case> cases = {
        {"Ctrl+Shift+C", Qt::Key_C, kCtrl | kShift, combo("c", 0, 1, 0, 1), combo("c", 0, 1, 0, 1)},
        {"a letter alone", Qt::Key_A, kNone, combo("a"), combo("a")},
        {"Super is cmd", Qt::Key_L, kMeta, combo("l", 1), combo("l", 1)},
        {"Alt is opt", Qt::Key_Tab, kAlt, combo("tab", 0, 0, 1), combo("tab", 0, 0, 1)},
        {"all four", Qt::Key_K, kMeta | kShift | kAlt | kCtrl, combo("k", 1, 1, 1, 1), combo("k", 1, 1, 1, 1)},
        {"Shift+Tab", Qt::Key_Backtab, kShift, combo("tab", 0, 1), combo("tab", 0, 1)},
        {"Escape", Qt::Key_Escape, kNone, combo("escape"), combo("escape")},
        {"Return", Qt::Key_Return, kNone, combo("return"), combo("return")},
        {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, combo("return"), combo("return")},
        {"Space", Qt::Key_Space, kCtrl, combo("space", 0, 0, 0, 1), combo("space", 0, 0, 0, 1)},
        {"Up", Qt::Key_Up, kNone, combo("up"), combo("up")},
        {"Down", Qt::Key_Down, kNone, combo("down"), combo("down")},
        {"Left", Qt::Key_Left, kNone, combo("left"), combo("left")},
        {"Right", Qt::Key_Right, kShift, combo("right", 0, 1), combo("right", 0, 1)},
        {"Backspace", Qt::Key_Backspace, kNone, combo("backspace"), combo("backspace")},
        {"forward Delete", Qt::Key_Delete, kNone, combo("forwarddelete"), refused},
        {"F5", Qt::Key_F5, kNone, combo("f5"), refused},
        {"Ctrl+F12", Qt::Key_F12, kCtrl, combo("f12", 0, 0, 0, 1), refused},
        {"Home", Qt::Key_Home, kNone, combo("home"), refused},
        {"End", Qt::Key_End, kNone, combo("end"), refused},
        {"Page Up", Qt::Key_PageUp, kNone, combo("pageup"), refused},
        {"Page Down", Qt::Key_PageDown, kNone, combo("pagedown"), refused},
        {"Insert", Qt::Key_Insert, kNone, combo("insert"), refused},
        {"Ctrl+comma", Qt::Key_Comma, kCtrl, combo(",", 0, 0, 0, 1), combo(",", 0, 0, 0, 1)},
        {"Shift+1 on a US keyboard", Qt::Key_Exclam, kShift, combo("!", 0, 1), combo("!", 0, 1)},
        {"keypad 5", Qt::Key_5, Qt::KeypadModifier, combo("5"), combo("5")},
        {"a Latin-1 letter", Qt::Key_Eacute, kNone, refused, combo("é")},
        {"a media key", Qt::Key_MediaPlay, kNone, refused, refused},
        {"Shift alone", Qt::Key_Shift, kShift, waiting, waiting},
        {"Ctrl alone", Qt::Key_Control, kCtrl, waiting, waiting},
        {"Super alone", Qt::Key_Super_L, kMeta, waiting, waiting},
        {"Meta alone", Qt::Key_Meta, kMeta, waiting, waiting},
        {"Alt alone", Qt::Key_Alt, kAlt, waiting, waiting},
        {"AltGr alone", Qt::Key_AltGr, kNone, waiting, waiting},
        {"Caps Lock", Qt::Key_CapsLock, kNone, waiting, waiting},
    };
    for (const Case &c : cases) {
        for (const bool macKeys : {false, true}) {
            // The trace lasts for one pass of the inner loop, so a failure names both the row and
            // the key set.
            SCOPED_TRACE(std::string(c.name) + (macKeys ? " (mac)" : " (linux)"));
            const auto &expected = macKeys ? c.macKeys : c.linuxKeys;
            const KeyPress press = keyPressValues(c.key, c.modifiers, macKeys);
            // The empty optional has to be ruled out first, as the next branch reads through it.
            if (!expected) {
                EXPECT_EQ(press.outcome, Outcome::waiting);
            } else if (expected->key.isEmpty()) {
                EXPECT_EQ(press.outcome, Outcome::refused);
                // A refusal must still name the key, because the capture field builds its message
                // from a name, as in "F5 can't be sent".
                EXPECT_FALSE(press.keyName.isEmpty());
            } else {
                EXPECT_EQ(press.outcome, Outcome::captured);
                EXPECT_EQ(press.values, *expected) << describe(press.values);
            }
        }
    }
    // A refused key is named as people read it.
    EXPECT_EQ(keyPressValues(Qt::Key_F5, kNone, true).keyName, "F5");
}
#endif

// The two styles differ in order as well as in symbols. With all four modifiers and K, the linux
// text is "Super+Ctrl+Alt+Shift+K", joined by plus signs, and the mac text is "⌃⌥⇧⌘K", with
// nothing between.
TEST(HotkeyKeys, StoredValuesReadInEachKeyboardsStyle)
{
    struct Case {
        HotkeyValues values;
        QString linuxText, macText;
    };
    // Stored keys are matched without regard to case or outer spaces, so " Escape " reads as Esc.
    // Aliases share one text: "esc" and "escape", "enter" and "return", "delete" and "backspace".
    // A single letter is shown in upper case, but an unknown word is left as it is. With no key
    // the modifiers stand alone, without a trailing plus sign.
    const QList<Case> cases = {
        {combo("c", 0, 1, 0, 1), "Ctrl+Shift+C", "⌃⇧C"},
        {combo("k", 1, 1, 1, 1), "Super+Ctrl+Alt+Shift+K", "⌃⌥⇧⌘K"},
        {combo("K", 1), "Super+K", "⌘K"}, // stored keys are taken as the executor takes them
        {combo(" Escape ", 1), "Super+Esc", "⌘⎋"},
        {combo("esc"), "Esc", "⎋"},
        {combo("enter"), "Enter", "↩"},
        {combo("return", 0, 1), "Shift+Enter", "⇧↩"},
        {combo("space", 0, 0, 1), "Alt+Space", "⌥Space"},
        {combo("tab", 0, 0, 0, 1), "Ctrl+Tab", "⌃⇥"},
        {combo("up"), "Up", "↑"},
        {combo("down"), "Down", "↓"},
        {combo("left"), "Left", "←"},
        {combo("right"), "Right", "→"},
        {combo("backspace"), "Backspace", "⌫"},
        {combo("delete"), "Backspace", "⌫"}, // what both sets press for it
        {combo("forwarddelete"), "Delete", "⌦"},
        {combo("home"), "Home", "↖"},
        {combo("end"), "End", "↘"},
        {combo("pageup"), "Page Up", "⇞"},
        {combo("pagedown", 0, 1), "Shift+Page Down", "⇧⇟"},
        {combo("f5"), "F5", "F5"},
        {combo("F12", 0, 0, 0, 1), "Ctrl+F12", "⌃F12"},
        {combo(",", 0, 0, 0, 1), "Ctrl+,", "⌃,"},
        {combo("é"), "É", "É"},
        {combo("", 0, 1, 0, 1), "Ctrl+Shift", "⌃⇧"},
        {combo(""), "", ""},
        {combo("kp_add"), "kp_add", "kp_add"}, // a word typed elsewhere shows as stored
    };
    // Both styles are made from the same stored value, so switching keyboards needs no change to
    // what is stored.
    for (const Case &c : cases) {
        EXPECT_EQ(hotkeyText(c.values, false), c.linuxText) << describe(c.values);
        EXPECT_EQ(hotkeyText(c.values, true), c.macText) << describe(c.values);
    }
}

TEST(HotkeyKeys, ModifierNamesOnEachKeyboard)
{
    struct Case {
        QString modifier, linuxName, macName;
    };
    // On the mac these are words, not the symbols hotkeyText uses. A modifier that is not known
    // gives an empty name.
    const QList<Case> cases = {{"cmd", "Super", "Command"},
                               {"shift", "Shift", "Shift"},
                               {"opt", "Alt", "Option"},
                               {"ctrl", "Ctrl", "Control"},
                               {"hyper", "", ""}};
    for (const Case &c : cases) {
        EXPECT_EQ(modifierName(c.modifier, false), c.linuxName) << qPrintable(c.modifier);
        EXPECT_EQ(modifierName(c.modifier, true), c.macName) << qPrintable(c.modifier);
    }
}

TEST(HotkeyCapture, CapturesOneCombinationThenStops)
{
    HotkeyCapture capture;
    // With neither key nor modifiers the field shows a word, where hotkeyText gives an empty
    // string for the same values.
    EXPECT_EQ(capture.fieldText(), "None");
    // Keys pressed before capturing starts are not taken.
    EXPECT_EQ(capture.press(Qt::Key_C, kCtrl), QVariantMap());

    capture.setCapturing(true);
    EXPECT_EQ(capture.fieldText(), "Press keys…");
    // A modifier alone returns an empty map and leaves capturing on, so the user can hold Ctrl and
    // then press the letter.
    EXPECT_EQ(capture.press(Qt::Key_Control, kCtrl), QVariantMap());
    EXPECT_TRUE(capture.capturing());

    // The map names all four modifiers, the false ones too, so storing it also clears modifiers
    // left from an earlier combination.
    const QVariantMap values = capture.press(Qt::Key_C, kCtrl | kShift);
    EXPECT_EQ(values,
              (QVariantMap{{"hotkeyKey", "c"},
                           {"hotkeyCmd", false},
                           {"hotkeyShift", true},
                           {"hotkeyOpt", false},
                           {"hotkeyCtrl", true}}));
    // A captured key ends the round without a call to setCapturing(false).
    EXPECT_FALSE(capture.capturing());

    // The owner stores the values and passes them back in.
    capture.setHotkeyKey("c");
    // Only the modifiers that are on need setting here; the texts below show that cmd and opt
    // start out false.
    capture.setCtrl(true);
    capture.setShift(true);
    EXPECT_EQ(capture.fieldText(), "Ctrl+Shift+C");
    // Changing the key set rewrites the text from the values already held.
    capture.setMacKeys(true);
    EXPECT_EQ(capture.fieldText(), "⌃⇧C");
}

TEST(HotkeyCapture, KeysTheSetCannotPressAreRefusedUntilAnotherComes)
{
    HotkeyCapture capture;
    capture.setMacKeys(true);
    capture.setCapturing(true);
    // A refused key returns the same empty map as a waiting one. The refusal text is what tells
    // them apart.
    EXPECT_EQ(capture.press(Qt::Key_F5, kNone), QVariantMap());
    EXPECT_EQ(capture.refusal(), "F5 can't be sent; press another key");
    EXPECT_TRUE(capture.capturing());

    // The next key the set can press is taken in the same round, and it clears the message.
    EXPECT_EQ(capture.press(Qt::Key_Escape, kNone).value("hotkeyKey"), "escape");
    EXPECT_EQ(capture.refusal(), "");

    // A refusal belongs to one round of capturing.
    capture.setCapturing(true);
    capture.press(Qt::Key_Home, kNone);
    EXPECT_NE(capture.refusal(), "");
    // Stopping without a captured key must drop the message too, or it would greet the user in the
    // next round.
    capture.setCapturing(false);
    EXPECT_EQ(capture.refusal(), "");
}

// toggle returns just the one changed entry for the owner to store and does not change the model
// itself. The cmd and opt set here are therefore still on when the buttons are read further down.
TEST(HotkeyCapture, TogglesFlipOneModifierInTheKeyboardsOrder)
{
    HotkeyCapture capture;
    capture.setCmd(true);
    capture.setOpt(true);
    EXPECT_EQ(capture.toggle("cmd"), (QVariantMap{{"hotkeyCmd", false}}));
    EXPECT_EQ(capture.toggle("shift"), (QVariantMap{{"hotkeyShift", true}}));
    EXPECT_EQ(capture.toggle("opt"), (QVariantMap{{"hotkeyOpt", false}}));
    EXPECT_EQ(capture.toggle("ctrl"), (QVariantMap{{"hotkeyCtrl", true}}));
    // An unknown modifier gives an empty map, so there is nothing to store.
    EXPECT_EQ(capture.toggle("fn"), QVariantMap());

    struct Case {
        bool macKeys;
        QStringList names, labels;
        // In button order, not in combo's order. With cmd and opt on, linux gives Super on, Ctrl
        // off, Alt on, Shift off; the mac order turns that into off, on, off, on.
        QList<bool> on;
    };
    const QList<Case> cases = {
        {false, {"Super", "Ctrl", "Alt", "Shift"}, {"Super", "Ctrl", "Alt", "Shift"}, {true, false, true, false}},
        {true,
         {"Control", "Option", "Shift", "Command"},
         {"⌃ Control", "⌥ Option", "⇧ Shift", "⌘ Command"},
         {false, true, false, true}},
    };
    for (const Case &c : cases) {
        capture.setMacKeys(c.macKeys);
        QStringList names, labels;
        QList<bool> on;
        // Each button is a map. Its label equals its name on linux and has the symbol in front on
        // the mac.
        for (const QVariant &button : capture.modifierButtons()) {
            names << button.toMap().value("name").toString();
            labels << button.toMap().value("label").toString();
            on << button.toMap().value("on").toBool();
        }
        EXPECT_EQ(names, c.names) << c.macKeys;
        EXPECT_EQ(labels, c.labels) << c.macKeys;
        EXPECT_EQ(on, c.on) << c.macKeys;
    }
}
