// The Wayland backend's parts that need no compositor: which session uses which backend,
// the keymap a virtual keyboard types with, the checks on PipeWire's buffer numbers, and
// reading the portal's stream list whatever types it holds.
#include "host/plugins/keysyms.h"
#include "host/wayland/pipewire_capture.h"
#include "host/wayland/portal_session.h"
#include "host/wayland/xkb_keymap.h"
#include "models/desktop_session.h"

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::host;

TEST(WaylandSession, TheSessionTypeDecidesAndWaylandWinsOverAnXDisplay)
{
    struct Case {
        const char *name;
        QStringList variables;
        DisplayServer expected;
    } const cases[] = {
        {"wayland session with XWayland",
         {"XDG_SESSION_TYPE=wayland", "DISPLAY=:0", "WAYLAND_DISPLAY=wayland-0"},
         DisplayServer::wayland},
        {"wayland session, type in capitals", {"XDG_SESSION_TYPE=Wayland"}, DisplayServer::wayland},
        {"x11 session with a stray WAYLAND_DISPLAY",
         {"XDG_SESSION_TYPE=x11", "WAYLAND_DISPLAY=wayland-0"},
         DisplayServer::x11},
        {"no session type, a compositor", {"WAYLAND_DISPLAY=wayland-1", "DISPLAY=:1"}, DisplayServer::wayland},
        {"tty session with a compositor",
         {"XDG_SESSION_TYPE=tty", "WAYLAND_DISPLAY=wayland-1"},
         DisplayServer::wayland},
        {"plain X", {"DISPLAY=:0"}, DisplayServer::x11},
        {"nothing at all", {}, DisplayServer::x11},
    };
    for (const Case &c : cases) {
        QProcessEnvironment env;
        for (const QString &v : c.variables)
            env.insert(v.section('=', 0, 0), v.section('=', 1));
        EXPECT_EQ(displayServerOf(env), c.expected) << c.name;
    }
}

TEST(XkbKeymap, EveryKeysymGetsAKeyUntilTheKeymapIsFull)
{
    XkbKeymap keymap;
    EXPECT_TRUE(keymap.add({'a', 0xe9, 0x01002713, 0xff0d, 'a'}));
    EXPECT_EQ(keymap.size(), 4); // the repeated 'a' shares its key
    EXPECT_EQ(keymap.evdevCodeOf('a'), 1u);
    EXPECT_EQ(keymap.evdevCodeOf(0x01002713), 3u);
    EXPECT_EQ(keymap.evdevCodeOf('z'), 0u);

    const QByteArray text = keymap.text();
    EXPECT_TRUE(text.endsWith('\0')) << "the size sent counts the terminating NUL";
    for (const char *line : {"<K1> = 9;", "<K4> = 12;", "key <K1> { [ U0061 ] };", "key <K2> { [ U00E9 ] };",
                             "key <K3> { [ U2713 ] };", "key <K4> { [ Return ] };", "include \"complete\""})
        EXPECT_TRUE(text.contains(line)) << line;

    QList<quint32> many;
    for (quint32 c = 0x4e00; many.size() < XkbKeymap::kCapacity - keymap.size(); ++c)
        many.append(0x01000000 | c);
    EXPECT_TRUE(keymap.add(many));
    EXPECT_EQ(keymap.size(), XkbKeymap::kCapacity);
    EXPECT_FALSE(keymap.add({'q'})) << "no keycode left beyond 255";
    EXPECT_EQ(keymap.size(), XkbKeymap::kCapacity);
    EXPECT_TRUE(keymap.add({'a'})) << "a keysym already there needs no room";
}

TEST(XkbKeymap, KeysymNamesAreTheOnesXkbcommonReads)
{
    struct Case {
        char32_t character;
        const char *name;
    } const cases[] = {
        {U'A', "U0041"},   {U'~', "U007E"}, {U'\u00fc', "U00FC"}, {U'\u20ac', "U20AC"},
        {U'\n', "Return"}, {U'\t', "Tab"},  {U'\b', "BackSpace"}, {U'\U0001F600', "U1F600"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(XkbKeymap::keysymName(keysymForCharacter(c.character)), QByteArray(c.name)) << c.name;
}

TEST(PipeWireBuffers, ABufferIsReadOnlyWhenItHoldsEveryRow)
{
    struct Case {
        const char *name;
        int width, height;
        qint64 stride, offset, size, maxSize;
        qsizetype expected;
    } const cases[] = {
        {"packed", 1280, 720, 5120, 0, 5120 * 720, 5120 * 720, 5120},
        {"stride not given", 1280, 720, 0, 0, 5120 * 720, 5120 * 720, 5120},
        {"padded rows", 100, 10, 512, 0, 512 * 10, 512 * 10, 512},
        {"last row without its padding", 100, 10, 512, 0, 512 * 9 + 400, 512 * 9 + 400, 512},
        {"one row short", 1280, 720, 5120, 0, 5120 * 719, 5120 * 720, 0},
        {"offset past the memory", 1280, 720, 5120, 64, 5120 * 720, 5120 * 720, 0},
        {"rows narrower than the pixels", 1280, 720, 4000, 0, 5120 * 720, 5120 * 720, 0},
        {"negative stride", 16, 16, -64, 0, 4096, 4096, 0},
        {"empty chunk", 16, 16, 64, 0, 0, 4096, 0},
        {"too wide", PipeWireCapture::kMaxSide + 1, 1, 0, 0, 1 << 30, 1 << 30, 0},
        {"huge stride", 16, 16, qint64(1) << 40, 0, 4096, 4096, 0},
        {"zero height", 16, 0, 64, 0, 4096, 4096, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PipeWireCapture::rowBytesFor(c.width, c.height, c.stride, c.offset, c.size, c.maxSize), c.expected)
            << c.name;
}

// The documented shape is read by the session tests on real portals; anything else
// gives no stream rather than a crash or a guess.
TEST(PortalStreams, AnswersOfAnotherTypeGiveNoStream)
{
    EXPECT_TRUE(readPortalStreams(QVariant()).isEmpty());
    EXPECT_TRUE(readPortalStreams(QVariant(42)).isEmpty());
    EXPECT_TRUE(readPortalStreams(QVariant(QStringLiteral("streams"))).isEmpty());
}
