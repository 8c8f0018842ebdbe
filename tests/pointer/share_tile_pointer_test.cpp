// The side bar's screen-share card in the desktop shell under the X server's own
// pointer: sharing this test's own X screen for real (one or two RandR monitors),
// and the dialog of a refused share.
#include "../ui/share_card_fixture.h"
#include "host/plugins/registrar.h"
#include "host/plugins/screen_capture_plugin.h"
#include "pointer_designer.h"
#include "services/actions/command_set.h"
#include "ui/desktop/screen_share/screen_share_tile.h"
#include "ui/desktop/screen_share/share_failure_text.h"

#include <xcb/randr.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>
#include <cstdlib>
#include <cstring>
#include <sys/uio.h>

using namespace orvane;
using namespace orvane::test;

namespace {

// Splits the X screen into two RandR monitors side by side, as `xrandr --setmonitor`
// does; the left one takes over the server's output so that it replaces the
// output's own monitor. False when the server refuses.
bool splitIntoTwoMonitors()
{
    // With no display name given, xcb_connect reads DISPLAY, so the split lands on the same server
    // that the windows and the capture use. It returns a connection object even when it fails,
    // which is why the error branch still disconnects.
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return false;
    }
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    // The reply is freed unread. What counts is the request, which tells the server that this
    // client speaks RandR 1.5, the version that brought in monitors.
    std::free(xcb_randr_query_version_reply(c, xcb_randr_query_version(c, 1, 5), nullptr));
    auto *resources = xcb_randr_get_screen_resources_current_reply(
        c, xcb_randr_get_screen_resources_current(c, screen->root), nullptr);
    // Stays empty when the server reports no output. The left monitor is then sent with no
    // outputs, and the request is four bytes shorter.
    std::optional<xcb_randr_output_t> output;
    if (resources && xcb_randr_get_screen_resources_current_outputs_length(resources) > 0)
        output = xcb_randr_get_screen_resources_current_outputs(resources)[0];
    std::free(resources);

    // Integer division: a 1280 pixel wide screen gives two monitors of 640, the width the label
    // check in the second-display test expects.
    const int half = screen->width_in_pixels / 2;
    // Sends one SetMonitor request and returns whether the server took it. The atom is interned
    // with only_if_exists 0, so a name the server has not seen before is created.
    auto add = [&](const char *name, int x, std::optional<xcb_randr_output_t> owned) {
        auto *atom = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
        if (!atom)
            return false;
        // Sent by hand: the request carries the monitor's outputs right after its
        // description, and libxcb 1.15's own xcb_randr_set_monitor gets that length wrong.
        struct {
            xcb_randr_set_monitor_request_t head;
            xcb_randr_monitor_info_t info;
            xcb_randr_output_t outputs[1];
        } request{};
        request.head.window = screen->root;
        request.info.name = atom->atom;
        std::free(atom);
        // Only the monitor at x 0 is primary, so the right half never competes with it.
        request.info.primary = x == 0;
        request.info.nOutput = owned ? 1 : 0;
        request.info.x = int16_t(x);
        request.info.width = uint16_t(half);
        request.info.height = screen->height_in_pixels;
        // The request needs a physical size as well. Four pixels per millimetre make 640 pixels
        // 160 mm.
        request.info.width_in_millimeters = uint32_t(half / 4);
        request.info.height_in_millimeters = uint32_t(screen->height_in_pixels / 4);
        if (owned)
            request.outputs[0] = *owned;
        iovec parts[3]; // xcb writes into the two before the request
        parts[2].iov_base = &request;
        // The length follows nOutput, so that must be filled in first: 8 bytes of head and 24 of
        // description give 32, and one output makes 36. The unused outputs slot of the right
        // monitor is therefore not sent.
        parts[2].iov_len = sizeof(request.head) + size_t(xcb_randr_monitor_info_sizeof(&request.info));
        // One part, and a request without a reply. Errors are kept for the cookie because it is
        // sent as checked.
        const xcb_protocol_request_t protocol{1, &xcb_randr_id, XCB_RANDR_SET_MONITOR, 1};
        const xcb_void_cookie_t cookie{xcb_send_request(c, XCB_REQUEST_CHECKED, parts + 2, &protocol)};
        // Waits until the server has handled the request, so the monitor exists by the time the
        // lambda returns true.
        xcb_generic_error_t *error = xcb_request_check(c, cookie);
        const bool accepted = !error;
        std::free(error);
        return accepted;
    };
    // The left half goes first because it takes the output. If it is refused, the right one is not
    // tried.
    const bool ok = add("SHARE-LEFT", 0, output) && add("SHARE-RIGHT", half, std::nullopt);
    xcb_disconnect(c);
    return ok;
}

// The desktop shell over a real store with a connected phone, its capture channel
// given by `installHost`.
struct ShareShell {
    explicit ShareShell(const std::function<void(channels::ChannelMessenger &)> &installHost)
    {
        // The capture handlers are on the messenger, and the messenger on the fixture, before
        // makeStore runs. A store built earlier would have no host behind its first display query.
        installHost(messenger);
        f.messenger = &messenger;
        f.storeDocument(uiDocument(true, {pairedPhone()}));
        store = f.makeStore(true);
        // Finished before the view is shown, so the card starts out with the display list and the
        // tests can read store->displays straight after construction.
        waitFor(store->refreshDisplays());
        // There is no phone on a link here. The status is assigned directly, and announce()
        // follows the assignment.
        store->connectionStatus = ConnectionStatus::connected;
        store->announce();
        view = showRootView(store.get(), true, {1100, 760});
        // A constructor cannot use gtest's fatal assertions, so a missing view just ends the setup
        // early. The tests then stop at their own ASSERT_TRUE(shell.view).
        if (!view)
            return;
        EXPECT_TRUE(
            waitUntil([&] { return findAccessible(view.get(), QAccessible::Button, "Start Sharing").has_value(); }));
        spin(std::chrono::milliseconds(300));
    }

    QPoint centreOf(QAccessible::Role role, const QString &name) { return centreOfAccessible(view.get(), role, name); }
    // A node of any role by its name (a drop-down's entries).
    QPoint centreOfNamed(const QString &name)
    {
        // Overwritten by each visible match, so with several nodes of one name the last in tree
        // order is clicked. After three seconds without a match the test is marked failed and a
        // null point comes back.
        std::optional<AccessibleNode> found;
        waitUntil(
            [&] {
                for (const AccessibleNode &node : accessibleTree(view.get()))
                    if (node.name == name && !node.invisible && !node.rect.isEmpty())
                        found = node;
                return found.has_value();
            },
            std::chrono::seconds(3));
        EXPECT_TRUE(found) << name.toStdString();
        return found ? found->rect.center() : QPoint();
    }
    void click(QAccessible::Role role, const QString &name) { clickWithPointer(centreOf(role, name)); }
    QStringList texts() const { return accessibleNames(view.get(), QAccessible::StaticText); }
    void saveShot(const QString &name)
    {
        spin(std::chrono::milliseconds(400)); // let the colour change end
        EXPECT_TRUE(view->grabWindow().save(screenshotPath(name)));
    }

    // Members are destroyed in reverse order: the view first, then the store it shows, then the
    // fixture, and last the messenger whose address the fixture holds. Keep this order.
    channels::ChannelMessenger messenger;
    UiStoreFixture f;
    std::unique_ptr<AppStore> store;
    std::unique_ptr<QQuickView> view;
};

// The real host plug-ins, capturing this test's X server.
struct RealHost {
    // The tests declare the host before the shell, so the plug-ins are still there while the view
    // and the store are torn down.
    void install(channels::ChannelMessenger &messenger) { plugins = host::registerHostPlugins(messenger, &owner); }
    QObject owner;
    host::HostPlugins plugins;
};

} // namespace

TEST(ShareTilePointer, StartsAndStopsSharingTheScreen)
{
    RealHost host;
    ShareShell shell([&](channels::ChannelMessenger &m) { host.install(m); });
    ASSERT_TRUE(shell.view);
    // Needs the unsplit screen. Monitors set by splitIntoTwoMonitors() stay on the server after
    // its connection closes, so this test has to run before the one that splits.
    ASSERT_EQ(shell.store->displays.size(), 1);
    // With a single display there is nothing to choose, so the card has no drop-down.
    EXPECT_FALSE(findAccessible(shell.view.get(), QAccessible::ComboBox, "Display to share"));

    shell.click(QAccessible::Button, "Start Sharing");

    ASSERT_TRUE(waitUntil([&] { return shell.store->isSharingScreen; }));
    EXPECT_TRUE(host.plugins.screenCapture->isCapturing());
    ASSERT_TRUE(waitUntil([&] { return shell.texts().contains("Sharing Screen"); }));
    EXPECT_TRUE(shell.texts().contains("LIVE"));
    EXPECT_TRUE(shell.texts().contains("Phone can see & control this Mac"));
    xdotool({"mousemove", "900", "700"}); // the card at rest, not under the pointer
    shell.saveShot("share-tile-sharing");

    shell.click(QAccessible::Button, "Stop Sharing");

    ASSERT_TRUE(waitUntil([&] { return !shell.store->isSharingScreen; }));
    EXPECT_FALSE(host.plugins.screenCapture->isCapturing());
    EXPECT_TRUE(waitUntil([&] { return shell.texts().contains("Screen Share"); }));
    EXPECT_FALSE(shell.texts().contains("LIVE"));
}

TEST(ShareTilePointer, PickingTheSecondDisplayRestartsTheShareOnIt)
{
    // Must come before the shell, whose constructor asks for the displays once.
    ASSERT_TRUE(splitIntoTwoMonitors());
    RealHost host;
    ShareShell shell([&](channels::ChannelMessenger &m) { host.install(m); });
    ASSERT_TRUE(shell.view);
    ASSERT_EQ(shell.store->displays.size(), 2);
    const QVariantMap second = shell.store->displays[1].toMap();
    const QString secondLabel = ui::displayLabel(second);
    EXPECT_EQ(secondLabel, QString("%1 (640x800)").arg(second["name"].toString()));

    shell.click(QAccessible::Button, "Start Sharing");
    ASSERT_TRUE(waitUntil([&] { return shell.store->isSharingScreen; }));
    // Read while the first share runs, to compare with the port after the switch.
    const int firstPort = host.plugins.screenCapture->capturePort();

    shell.click(QAccessible::ComboBox, "Display to share");
    clickWithPointer(shell.centreOfNamed(secondLabel));

    // The display id is awaited first: capturing and sharing are already true from the first
    // share, so on their own they would prove nothing about the restart.
    ASSERT_TRUE(waitUntil([&] { return host.plugins.screenCapture->activeDisplayId() == second["id"].toUInt(); }));
    EXPECT_TRUE(waitUntil([&] { return host.plugins.screenCapture->isCapturing() && shell.store->isSharingScreen; }));
    EXPECT_NE(host.plugins.screenCapture->capturePort(), firstPort); // a new stream server
    EXPECT_EQ(shell.store->selectedDisplayId, second["id"].toInt());
    EXPECT_TRUE(shell.texts().contains("Sharing Screen"));
}

TEST(ShareTilePointer, RefusedShareShowsTheDialogUntilOk)
{
    // Built inside the callback because it needs the messenger, which only exists once the shell
    // is being constructed. Declared out here, it outlives the shell.
    std::optional<FakeCapture> capture;
    ShareShell shell([&](channels::ChannelMessenger &m) {
        capture.emplace(m);
        capture->refusal = "PERMISSION_DENIED";
        capture->refusalMessage = "Screen Recording permission not granted";
    });
    ASSERT_TRUE(shell.view);

    shell.click(QAccessible::Button, "Start Sharing");

    ASSERT_TRUE(waitUntil([&] { return shell.texts().contains("Permission Required"); }));
    // Computed rather than written out, because the wording depends on the command set chosen for
    // the system the test runs on.
    const QString expected = ui::shareFailureText("PERMISSION_DENIED", chosenCommandSetName());
    EXPECT_TRUE(shell.texts().contains(expected)) << shell.texts().join(" | ").toStdString();
    EXPECT_FALSE(shell.store->isSharingScreen);
    shell.saveShot("share-tile-permission");

    shell.click(QAccessible::Button, "OK");

    EXPECT_TRUE(waitUntil([&] { return !shell.texts().contains("Permission Required"); }));
    EXPECT_TRUE(findAccessible(shell.view.get(), QAccessible::Button, "Start Sharing"));
}
