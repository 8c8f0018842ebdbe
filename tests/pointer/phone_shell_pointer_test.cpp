// The phone's deck under a real pointer on a real X11 window: a paired phone store
// linked to a real desktop store over loopback; tapping a tile runs it on the
// desktop and shows the desktop's answer (after asking, once the designer made the
// tile ask first), sliding off a tile or swiping the page runs nothing; and the
// deck, its dialogs and sheet as pictures.
#include "../ui/phone_shell_fixture.h"
#include "pointer_designer.h"
#include "ui/phone/shell/phone_window_size.h"

using namespace orvane;
using namespace orvane::test;
using namespace std::chrono_literals;

namespace {

// This suite's screen is 1280 × 800: the phone window takes what fits.
const QSize kPortrait = ui::phoneWindowSize({1280, 800});
const QSize kLandscape = kPortrait.transposed();

// Moves from `from` to `to` in small steps `stepMs` apart, the button held.
void swipeWithPointer(QPoint from, QPoint to, int stepMs, int steps = 12)
{
    xdotool({"mousemove", QString::number(from.x()), QString::number(from.y())});
    spin(120ms);
    xdotool({"mousedown", "1"});
    spin(60ms);
    for (int i = 1; i <= steps; ++i) {
        const QPoint at = from + (to - from) * i / steps;
        xdotool({"mousemove", QString::number(at.x()), QString::number(at.y())});
        spin(std::chrono::milliseconds(stepMs));
    }
    xdotool({"mouseup", "1"});
    spin(300ms);
}

QPoint tileCentre(QQuickView &view, const QString &spokenName)
{
    return centreOfAccessible(&view, QAccessible::Button, spokenName);
}

// A paired phone on screen, linked to a desktop store holding the decks.
class PhoneDeckPointer : public ::testing::Test {
protected:
    void SetUp() override
    {
        desk.withServices = true;
        desk.storeDocument(phoneDeckDocument());
        desktop = desk.makeStore(true);
        ASSERT_TRUE(desktop->server);

        hand.withServices = true;
        hand.storeDocument(uiDocument(true)); // past the onboarding, with decks of its own
        phone = hand.makeStore(false);
        const QString code = desktop->generatePairingCode().code;
        const PairOutcome paired = test::waitFor(phone->submitPairing(code, "127.0.0.1", desktop->serverPort));
        ASSERT_TRUE(paired.ok) << paired.error.value_or("").toStdString();
        // Paired by the typed code: the person has compared the verification text.
        phone->confirmVerification();
        ASSERT_TRUE(waitUntil([&] { return phone->decks.size() == 3; }));

        view = showRootView(phone.get(), false, kPortrait);
        ASSERT_TRUE(view);
        ASSERT_TRUE(waitUntil([&] { return phoneView(*view) == ui::PV::Home; }));
        hello = tileCentre(*view, "Hello");
        spin(400ms); // the cross fade ends
    }

    UiStoreFixture desk;
    UiStoreFixture hand;
    std::unique_ptr<AppStore> desktop;
    std::unique_ptr<AppStore> phone;
    std::unique_ptr<QQuickView> view;
    QPoint hello;
};

} // namespace

TEST_F(PhoneDeckPointer, ATapRunsTheTileOnTheDesktopAndShowsItsAnswer)
{
    clickWithPointer(hello);
    ASSERT_TRUE(waitUntil([&] { return !desktop->activity.isEmpty(); }));
    const ActionResult ran = desktop->activity.first();
    EXPECT_EQ(ran.tileId, "t_hello");
    EXPECT_TRUE(waitUntil([&] { return shownToast(*view) == ran.message && !ran.message.isEmpty(); }))
        << shownToast(*view).toStdString() << " / " << ran.message.toStdString();
    EXPECT_EQ(phone->activity.first().message, ran.message);
    EXPECT_EQ(phone->activeDeckId, "deck_main");
}

TEST_F(PhoneDeckPointer, ATileMadeToAskFirstInTheDesignerAsksHere)
{
    // On the desktop: "Hello" selected, "Ask before running" switched on.
    auto designer = showRootView(desktop.get(), true, {1100, 760});
    ASSERT_TRUE(designer);
    clickWithPointer(centreOfAccessible(designer.get(), QAccessible::Button, slotNamePrefix(0) + "Hello"));
    ASSERT_TRUE(waitUntil([&] { return findAccessible(designer.get(), QAccessible::Pane, "Inspector").has_value(); }));
    QQuickItem *ask = findItem(*designer, "askBeforeRunning");
    ASSERT_TRUE(ask);
    EXPECT_FALSE(ask->property("checked").toBool());
    scrollIntoSight(ask);
    clickWithPointer(centreOfAccessible(designer.get(), QAccessible::CheckBox, "Ask before running"));
    ASSERT_TRUE(waitUntil([&] { return tileInSlot(*desktop->findDeck("deck_main"), 0)->requiresConfirmation; }));
    EXPECT_TRUE(ask->property("checked").toBool());
    spin(300ms);
    designer->grabWindow().save(screenshotPath("inspector-ask-before-running"));
    designer.reset();

    // Here: the tap asks first, and runs once confirmed.
    ASSERT_TRUE(waitUntil([&] { return tileInSlot(*phone->findDeck("deck_main"), 0)->requiresConfirmation; }));
    spin(300ms);
    clickWithPointer(tileCentre(*view, "Hello"));
    ASSERT_TRUE(waitUntil([&] { return findAccessible(view.get(), QAccessible::Button, "Run it").has_value(); }));
    EXPECT_TRUE(desktop->activity.isEmpty()) << "nothing runs before the answer";
    view->grabWindow().save(screenshotPath("phone-confirm-asked-from-designer"));
    clickWithPointer(centreOfAccessible(view.get(), QAccessible::Button, "Run it"));
    EXPECT_TRUE(
        waitUntil([&] { return !desktop->activity.isEmpty() && desktop->activity.first().tileId == "t_hello"; }));
}

TEST_F(PhoneDeckPointer, SlidingOffATileRunsNothing)
{
    // Down and off the tile, slowly: no tap, and no sheet either.
    swipeWithPointer(hello, hello + QPoint(0, 260), 40);
    spin(400ms);
    EXPECT_TRUE(desktop->activity.isEmpty());
    EXPECT_TRUE(phone->activity.isEmpty());
    EXPECT_EQ(shownToast(*view), "");
    EXPECT_FALSE(findAccessible(view.get(), QAccessible::Button, "Disconnect"));
}

TEST_F(PhoneDeckPointer, ASwipeTurnsThePageAndRunsNothing)
{
    swipeWithPointer(hello + QPoint(120, 0), hello + QPoint(-200, 0), 25);
    EXPECT_TRUE(waitUntil([&] { return phone->activeDeckId == "deck_neon"; }));
    spin(300ms);
    EXPECT_TRUE(desktop->activity.isEmpty());
    EXPECT_TRUE(phone->activity.isEmpty());

    // A run there leaves the phone on that page.
    clickWithPointer(tileCentre(*view, "Star"));
    ASSERT_TRUE(waitUntil([&] { return !desktop->activity.isEmpty(); }));
    EXPECT_TRUE(waitUntil([&] { return !shownToast(*view).isEmpty(); }));
    spin(300ms);
    EXPECT_EQ(phone->activeDeckId, "deck_neon");
    EXPECT_EQ(desktop->activeDeckId, "deck_main");
}

TEST_F(PhoneDeckPointer, TheKeyboardTurnsPagesAndRunsTheFocusedTile)
{
    auto focusedTile = [&] {
        QQuickItem *item = view->activeFocusItem();
        return item ? item->property("tileId").toString() : QString();
    };
    QQuickItem *emptySlot = findItem(*view, "phoneSlot7");
    ASSERT_TRUE(emptySlot);
    clickWithPointer(emptySlot->mapToScene({emptySlot->width() / 2, emptySlot->height() / 2}).toPoint());

    // Right: the next page, its first tile focused.
    xdotool({"key", "Right"});
    EXPECT_TRUE(waitUntil([&] { return phone->activeDeckId == "deck_neon"; }));
    EXPECT_TRUE(waitUntil([&] { return focusedTile() == "n_0"; })) << focusedTile().toStdString();

    // Tab walks that page only; Return runs the focused tile.
    for (const char *next : {"n_1", "n_2", "n_5"}) {
        xdotool({"key", "Tab"});
        EXPECT_TRUE(waitUntil([&] { return focusedTile() == next; })) << next << " / " << focusedTile().toStdString();
    }
    spin(200ms);
    EXPECT_TRUE(view->grabWindow().save(screenshotPath("phone-deck-keyboard-focus")));
    xdotool({"key", "Return"});
    ASSERT_TRUE(waitUntil([&] { return !desktop->activity.isEmpty(); }));
    EXPECT_EQ(desktop->activity.first().tileId, "n_5");
    xdotool({"key", "Tab"});
    spin(100ms);
    EXPECT_FALSE(focusedTile().startsWith("t_") || focusedTile().startsWith("r_")) << focusedTile().toStdString();

    // Left: back to the first page.
    xdotool({"key", "Left"});
    EXPECT_TRUE(waitUntil([&] { return phone->activeDeckId == "deck_main"; }));
    EXPECT_TRUE(waitUntil([&] { return focusedTile() == "t_hello"; })) << focusedTile().toStdString();

    // The status dot opens the sheet from the keyboard; Tab walks its entries, Escape closes it.
    auto focusedName = [&] { return view->activeFocusItem() ? view->activeFocusItem()->objectName() : QString(); };
    for (int i = 0; i < 10 && focusedName() != "statusDot"; ++i) {
        xdotool({"key", "Tab"});
        spin(50ms);
    }
    ASSERT_EQ(focusedName(), "statusDot");
    xdotool({"key", "Return"});
    ASSERT_TRUE(waitUntil([&] { return findAccessible(view.get(), QAccessible::Button, "Disconnect").has_value(); }));
    spin(300ms);
    xdotool({"key", "Tab"});
    EXPECT_TRUE(waitUntil([&] {
        return focusedName().startsWith("sheetEntry_") || focusedName() == "sheetLinkButton";
    })) << focusedName().toStdString();
    xdotool({"key", "Escape"});
    EXPECT_TRUE(waitUntil([&] { return !findAccessible(view.get(), QAccessible::Button, "Disconnect").has_value(); }));
    EXPECT_TRUE(phone->connectionStatus == ConnectionStatus::connected);
}

TEST_F(PhoneDeckPointer, AQuickUpwardFlingOpensTheSheet)
{
    const QPoint start(view->width() / 2, view->height() - 120);
    swipeWithPointer(start, start - QPoint(0, 300), 8, 8);
    EXPECT_TRUE(waitUntil([&] { return findAccessible(view.get(), QAccessible::Button, "Disconnect").has_value(); }));
    EXPECT_TRUE(phone->activity.isEmpty());
}

// The deck in three themes, both ways up, and the shell's other faces, as pictures.
TEST(PhoneShellPictures, DeckDialogsAndSheet)
{
    UiStoreFixture f;
    f.storeDocument(phoneDeckDocument());
    auto store = f.makeStore(false);
    store->connectionStatus = ConnectionStatus::connected;
    store->macName = "Studio Mac";
    store->liveData.insert("statCpu", "42%");
    store->tileStates.insert("t_docs", TileRunState::Succeeded);
    auto view = showRootView(store.get(), false, kPortrait);
    ASSERT_TRUE(view);
    ASSERT_TRUE(waitUntil([&] { return phoneView(*view) == ui::PV::Home; }));
    const auto save = [&](const QString &name) {
        spin(600ms); // transitions and animations end
        EXPECT_TRUE(view->grabWindow().save(screenshotPath(name))) << name.toStdString();
    };

    struct Shot {
        const char *deck;
        const char *name;
    };
    const Shot themes[] = {
        {"deck_main", "phone-deck-default"}, {"deck_neon", "phone-deck-neon"}, {"deck_retro", "phone-deck-retro"}};
    for (const QSize size : {kPortrait, kLandscape}) {
        view->resize(size);
        for (const Shot &s : themes) {
            store->activeDeckId = s.deck;
            store->announce();
            save(QString(s.name) + (size == kLandscape ? "-landscape" : ""));
        }
    }

    // A run's toast in the band under the tiles, both ways up.
    store->activeDeckId = "deck_main";
    store->announce();
    for (const QSize size : {kLandscape, kPortrait}) {
        view->resize(size);
        spin(300ms);
        QMetaObject::invokeMethod(findItem(*view, "phoneShellContent"), "showToast",
                                  Q_ARG(QVariant, "Ran \"echo hello\" on Studio Mac: hello"),
                                  Q_ARG(QVariant, QColor::fromRgba(0xFF14694F)), Q_ARG(QVariant, "check"));
        save(QString("phone-deck-toast") + (size == kLandscape ? "-landscape" : ""));
    }
    spin(2500ms); // the toast goes
    clickWithPointer(tileCentre(*view, "Guarded"));
    ASSERT_TRUE(waitUntil([&] { return findAccessible(view.get(), QAccessible::Button, "Run it").has_value(); }));
    save("phone-confirm");
    view->resize(kLandscape);
    save("phone-confirm-landscape");
    view->resize(kPortrait);
    spin(300ms);
    clickWithPointer(centreOfAccessible(view.get(), QAccessible::Button, "Cancel"));
    EXPECT_TRUE(store->activity.isEmpty());

    clickWithPointer(centreOfAccessible(view.get(), QAccessible::Button, "Connection: Connected"));
    ASSERT_TRUE(waitUntil([&] { return findAccessible(view.get(), QAccessible::Button, "Disconnect").has_value(); }));
    save("phone-sheet");
    // Turned on its side with the sheet open, and back: everything of it stays in the window.
    const QStringList sheetButtons{"Disconnect", "Forget this computer", "Done", "Back", "Button sound", "Haptics"};
    const auto allInside = [&] {
        const QRect inside(view->position(), view->size());
        int seen = 0;
        for (const auto &node : accessibleTree(view.get())) {
            const bool ofTheSheet = node.role == QAccessible::ListItem
                || (node.role == QAccessible::Button && sheetButtons.contains(node.name))
                || (node.role == QAccessible::CheckBox && sheetButtons.contains(node.name));
            if (node.invisible || !ofTheSheet)
                continue;
            ++seen;
            if (!inside.contains(node.rect))
                return testing::AssertionFailure() << node.name.toStdString() << " outside the window";
        }
        return seen >= 3 ? testing::AssertionSuccess() : testing::AssertionFailure() << "only " << seen << " shown";
    };
    view->resize(kLandscape);
    save("phone-sheet-landscape");
    EXPECT_TRUE(allInside());
    clickWithPointer(centreOfAccessible(view.get(), QAccessible::ListItem, "Settings, Studio Mac"));
    ASSERT_TRUE(waitUntil([&] { return findAccessible(view.get(), QAccessible::Button, "Done").has_value(); }));
    save("phone-settings-landscape");
    EXPECT_TRUE(allInside());
    view->resize(kPortrait);
    save("phone-settings");
    EXPECT_TRUE(allInside());
    clickWithPointer(centreOfAccessible(view.get(), QAccessible::Button, "Done"));
    ASSERT_TRUE(waitUntil([&] { return findAccessible(view.get(), QAccessible::Button, "Disconnect").has_value(); }));
    clickWithPointer(view->mapToGlobal(QPoint(view->width() / 2, 40))); // outside the sheet
    EXPECT_TRUE(waitUntil([&] { return !findAccessible(view.get(), QAccessible::Button, "Disconnect"); }));

    // The forget question.
    QMetaObject::invokeMethod(findItem(*view, "phoneShellContent"), "choose", Q_ARG(QVariant, "forget"));
    ASSERT_TRUE(waitUntil([&] { return findAccessible(view.get(), QAccessible::Button, "Forget").has_value(); }));
    save("phone-forget");
    view->resize(kLandscape);
    save("phone-forget-landscape");
    view->resize(kPortrait);
    spin(300ms);
    clickWithPointer(centreOfAccessible(view.get(), QAccessible::Button, "Cancel"));
    EXPECT_TRUE(waitUntil([&] { return !findAccessible(view.get(), QAccessible::Button, "Forget"); }));

    store->connectionStatus = ConnectionStatus::offline;
    store->announce();
    ASSERT_TRUE(waitUntil([&] { return phoneView(*view) == ui::PV::Pair; }));
    goToView(*view, ui::PV::Connected);
    save("phone-connected");
}

// A page without tiles says how they get there, both ways up.
TEST(PhoneShellPictures, AnEmptyPage)
{
    UiStoreFixture f;
    Json doc = phoneDeckDocument();
    doc["decks"][0]["tiles"] = Json::array();
    f.storeDocument(doc);
    auto store = f.makeStore(false);
    store->connectionStatus = ConnectionStatus::connected;
    auto view = showRootView(store.get(), false, kPortrait);
    ASSERT_TRUE(view);
    ASSERT_TRUE(waitUntil([&] { return phoneView(*view) == ui::PV::Home; }));
    for (const QSize size : {kPortrait, kLandscape}) {
        view->resize(size);
        spin(600ms);
        ASSERT_TRUE(findItem(*view, "emptyPageHint"));
        EXPECT_TRUE(view->grabWindow().save(
            screenshotPath(QString("phone-deck-empty") + (size == kLandscape ? "-landscape" : ""))));
    }
}

// The deck while its link is down and a pairing is held: dimmed, "Reconnecting…" with
// the next try, and "Disconnected" after the user's own "Disconnect", both ways up.
TEST(PhoneShellPictures, TheDeckWhileReconnectingAndDisconnected)
{
    UiStoreFixture f;
    f.storeDocument(phoneDeckDocument());
    test::waitFor(f.prefs->setString("orvane.phone.link.v1",
                                     R"({"name":"Vm","os":"linux","host":"127.0.0.1","port":9,"token":"tok"})"));
    auto store = f.makeStore(false);
    store->macName = "Vm";
    store->connectionStatus = ConnectionStatus::reconnecting;
    auto view = showRootView(store.get(), false, kPortrait);
    ASSERT_TRUE(view);
    ASSERT_TRUE(waitUntil([&] { return phoneView(*view) == ui::PV::Home; }));
    const auto save = [&](const QString &name) {
        spin(600ms);
        EXPECT_TRUE(view->grabWindow().save(screenshotPath(name))) << name.toStdString();
    };
    ASSERT_TRUE(waitUntil([&] { return findAccessible(view.get(), QAccessible::Button, "Try now").has_value(); }));
    save("phone-deck-reconnecting");
    view->resize(kLandscape);
    save("phone-deck-reconnecting-landscape");
    EXPECT_TRUE(findAccessible(view.get(), QAccessible::StaticText, QString::fromUtf8("Reconnecting…")));

    test::waitFor(store->disconnectPhone());
    ASSERT_TRUE(
        waitUntil([&] { return findAccessible(view.get(), QAccessible::StaticText, "Disconnected").has_value(); }));
    EXPECT_TRUE(findAccessible(view.get(), QAccessible::Button, "Reconnect"));
    save("phone-deck-disconnected-landscape");
    view->resize(kPortrait);
    save("phone-deck-disconnected");
    EXPECT_EQ(phoneView(*view), ui::PV::Home);
}
