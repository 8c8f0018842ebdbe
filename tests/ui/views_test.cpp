// The real QML views, loaded offscreen over a real store: the first-run gate, the
// shells, and delegates that outlive store changes.
#include "ui/app/root_view.h"
#include "ui/bridge/first_run_gate.h"
#include "ui/bridge/store_bridge.h"
#include "ui_fixture.h"
#include "mockup_fixture.h"
#include "services/actions/linux/linux_command_set.h"
#include "view_helpers.h"

#include <QPointer>

using namespace orvane;
using namespace orvane::test;

namespace {

ui::GateStage stageOf(QQuickView &view) { return ui::GateStage(view.rootObject()->property("stage").toInt()); }

// Matches the module's resource path, which the QML engine puts in messages about those files, so
// other console output fails no test. The capture must exist before the view loads, or load-time
// messages are missed.
bool qmlWarned(const ConsoleCapture &console) { return console.contains("qrc:/Orvane/"); }

} // namespace

TEST(Views, GateShowsTheSpinnerUntilTheStoreIsReady)
{
    UiStoreFixture f;
    ConsoleCapture console;
    auto store = f.startStore(true); // a first start: ready only once its document is written
    ASSERT_FALSE(store->ready);
    auto view = showRootView(store.get(), true, {900, 720});
    ASSERT_TRUE(view);

    EXPECT_EQ(stageOf(*view), ui::GateStage::Loading);
    EXPECT_TRUE(findItem(*view, "gateSpinner"));
    EXPECT_FALSE(findItem(*view, "onboarding"));

    ASSERT_TRUE(waitUntil([&] { return stageOf(*view) == ui::GateStage::Onboarding; }));
    EXPECT_TRUE(waitUntil([&] { return findItem(*view, "onboarding") != nullptr; }));
    EXPECT_TRUE(waitUntil([&] { return findItem(*view, "gateSpinner") == nullptr; }));
    EXPECT_FALSE(qmlWarned(console)) << console.lines().join("\n").toStdString();
}

TEST(Views, GateLeadsToTheRightScreen)
{
    struct Case {
        const char *name;
        bool isMac;
        bool seenOnboarding;
        bool paired;
        ui::GateStage stage;
        const char *shown;
        QSize size;
    };
    const Case cases[] = {
        {"desktop first start", true, false, false, ui::GateStage::Onboarding, "onboarding", {900, 720}},
        {"desktop not paired", true, true, false, ui::GateStage::Welcome, "macWelcome", {900, 720}},
        {"desktop paired", true, true, true, ui::GateStage::Shell, "macShellContent", {900, 720}},
        {"phone first start", false, false, false, ui::GateStage::Onboarding, "onboarding", {390, 844}},
        {"phone", false, true, false, ui::GateStage::Shell, "phoneShellContent", {390, 844}},
    };
    for (const Case &c : cases) {
        UiStoreFixture f;
        f.storeDocument(uiDocument(c.seenOnboarding, c.paired ? QList<Device>{pairedPhone()} : QList<Device>{}));
        ConsoleCapture console;
        auto store = f.makeStore(c.isMac);
        auto view = showRootView(store.get(), c.isMac, c.size);
        ASSERT_TRUE(view) << c.name;

        EXPECT_EQ(stageOf(*view), c.stage) << c.name;
        EXPECT_TRUE(waitUntil([&] { return findItem(*view, c.shown) != nullptr; })) << c.name;
        EXPECT_FALSE(qmlWarned(console)) << c.name << "\n" << console.lines().join("\n").toStdString();
    }
}

TEST(Views, OnboardingTakesTheKeyboardAtOnceAndCanBeSkipped)
{
    struct Case {
        const char *name;
        std::function<void(QQuickView &)> leave; // on the second slide
    };
    const QList<Case> cases = {
        {"Escape", [](QQuickView &v) { QTest::keyClick(&v, Qt::Key_Escape); }},
        {"Skip", [](QQuickView &v) { clickItem(v, findItem(v, "onboardingSkip")); }},
    };
    for (const Case &c : cases) {
        UiStoreFixture f;
        f.storeDocument(uiDocument(false));
        auto store = f.makeStore(true);
        auto view = showRootView(store.get(), true, {900, 720});
        ASSERT_TRUE(view) << c.name;
        ASSERT_TRUE(waitUntil([&] { return findItem(*view, "onboarding") != nullptr; })) << c.name;
        QQuickItem *next = findItem(*view, "onboardingNext");
        ASSERT_TRUE(waitUntil([&] { return next->hasActiveFocus(); })) << c.name << ": no click needed";
        QObject *pager = findNamed(view->rootObject(), "onboardingPager");
        ASSERT_TRUE(pager);
        QTest::keyClick(view.get(), Qt::Key_Return);
        EXPECT_TRUE(waitUntil([&] { return pager->property("currentIndex").toInt() == 1; })) << c.name;
        QTest::keyClick(view.get(), Qt::Key_Left);
        EXPECT_TRUE(waitUntil([&] { return pager->property("currentIndex").toInt() == 0; })) << c.name;
        QTest::keyClick(view.get(), Qt::Key_Right);
        EXPECT_TRUE(waitUntil([&] { return pager->property("currentIndex").toInt() == 1; })) << c.name;
        spin(std::chrono::milliseconds(350)); // the page turn
        EXPECT_FALSE(store->settings.hasSeenOnboarding) << c.name;
        c.leave(*view);
        EXPECT_TRUE(waitUntil([&] { return store->settings.hasSeenOnboarding; })) << c.name;
        EXPECT_TRUE(waitUntil([&] { return findItem(*view, "macWelcome") != nullptr; })) << c.name;
    }
}

TEST(Views, WelcomeScreenMakesAPairingCodeAndShowsItsQrCode)
{
    UiStoreFixture f;
    f.storeDocument(uiDocument(true));
    auto store = f.makeStore(true);
    // With no code before the view is shown, the one awaited below has to come from showing the
    // welcome screen.
    ASSERT_FALSE(store->pairing);
    auto view = showRootView(store.get(), true, {900, 720});
    ASSERT_TRUE(view);

    ASSERT_TRUE(waitUntil([&] { return store->pairing.has_value(); }));
    QQuickItem *qr = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (qr = findItem(*view, "pairingQr")) != nullptr; }));
    EXPECT_EQ(qr->property("text").toString(), store->pairingPayload());
    EXPECT_TRUE(qr->isVisible());

    // A phone pairs: the gate moves on to the shell.
    const PairOutcome outcome = store->_handlePair(store->pairing->code, Json{{"name", "Pixel"}});
    ASSERT_TRUE(outcome.ok);
    EXPECT_TRUE(waitUntil([&] { return findItem(*view, "macShellContent") != nullptr; }));
}

TEST(Views, WelcomeScreenShowsANewCodeAfterWrongCodes)
{
    UiStoreFixture f;
    f.storeDocument(uiDocument(true));
    auto store = f.makeStore(true);
    auto view = showRootView(store.get(), true, {900, 720});
    ASSERT_TRUE(view);
    ASSERT_TRUE(waitUntil([&] { return store->pairing.has_value(); }));

    // Twenty wrong codes from four addresses retire the code the screen shows.
    auto retire = [&](int subnet) {
        // Needs a current code, and picks a guess that differs from it: "111111" is answered with
        // "222222". Four addresses times five tries make the 20 attempts; `subnet` keeps the
        // addresses of retire(0) and retire(1) apart.
        const QString wrong = store->pairing->code == "111111" ? "222222" : "111111";
        for (int a = 0; a < 4; ++a)
            for (int i = 0; i < 5; ++i)
                store->_handlePair(wrong, Json{{"name", "Eve"}}, QString("127.0.%1.%2").arg(subnet).arg(a));
    };
    retire(0);
    ASSERT_TRUE(store->pairing) << "the open screen gets a new code at once";
    QQuickItem *notice = nullptr;
    // The null check comes first because the item may not exist yet, and one that exists can still
    // be hidden.
    ASSERT_TRUE(waitUntil([&] { return (notice = findItem(*view, "pairingNotice")) && notice->isVisible(); }));
    EXPECT_EQ(notice->property("text").toString(), "Someone entered wrong codes; here is a new one.");
    EXPECT_EQ(findItem(*view, "pairingQr")->property("text").toString(), store->pairingPayload());

    // A phone pairs and the screen closes: a code left behind is retired, not replaced.
    ASSERT_TRUE(store->_handlePair(store->pairing->code, Json{{"name", "Pixel"}}, "127.0.9.9").ok);
    ASSERT_TRUE(waitUntil([&] { return findItem(*view, "macShellContent") != nullptr; }));
    // Gives the welcome screen time to close; while open it gets a new code for each retired one,
    // and the last check would fail.
    spin(std::chrono::milliseconds(100));
    store->generatePairingCode();
    retire(1);
    EXPECT_FALSE(store->pairing);
}

TEST(Views, DesktopShellCallsStoreOperations)
{
    UiStoreFixture f;
    f.storeDocument(uiDocument(true, {pairedPhone()}));
    auto store = f.makeStore(true);
    auto view = showRootView(store.get(), true, {900, 720});
    ASSERT_TRUE(view);
    QQuickItem *newPage = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (newPage = findItem(*view, "newPageButton")) != nullptr; }));
    // clickItem aims at the centre computed from the button's current geometry, so the layout has
    // to settle before the click.
    spin(std::chrono::milliseconds(100));

    clickItem(*view, newPage);

    ASSERT_EQ(store->decks.size(), 4);
    EXPECT_EQ(store->decks.last().name, "Page 4");
    EXPECT_EQ(store->activeDeckId, store->decks.last().id);
}

// A page with a target application says so where the desktop cannot tell which
// application is in front (GNOME on Wayland); elsewhere, and on pages without one, not.
TEST(Views, PagesThatFollowAnAppSayWhenTheDesktopCannot)
{
    for (const DesktopKind kind : {DesktopKind::gnome, DesktopKind::wlroots}) {
        UiStoreFixture f;
        f.tools = makeLinuxCommandSet(f.runner, {}, {}, kind);
        Json doc = uiDocument(true, {pairedPhone()});
        doc["decks"][1]["targetApp"] = "Firefox";
        f.storeDocument(doc);
        auto store = f.makeStore(true);
        auto view = showRootView(store.get(), true, {900, 720});
        ASSERT_TRUE(view);
        // Each page's note, by the page it belongs to.
        QHash<QString, QQuickItem *> notes;
        ASSERT_TRUE(waitUntil([&] {
            findItemWhere(view->contentItem(), [&](QQuickItem *item) {
                if (item->objectName() == "followFrontAppNote")
                    for (QQuickItem *up = item; up; up = up->parentItem())
                        if (up->property("deckId").isValid())
                            notes.insert(up->property("deckId").toString(), item);
                return false;
            });
            return notes.size() == store->decks.size();
        }));
        spin(std::chrono::milliseconds(100));
        const bool gnome = kind == DesktopKind::gnome;
        for (const Deck &deck : store->decks) {
            const bool shown = gnome && deck.targetApp;
            EXPECT_EQ(notes[deck.id]->isVisible(), shown) << desktopKindName(kind) << " " << deck.name.toStdString();
            if (shown) {
                EXPECT_EQ(notes[deck.id]->property("text").toString(),
                          "Following the front application is not available on this desktop");
            }
        }
        if (gnome) {
            EXPECT_TRUE(view->grabWindow().save(QDir(screenshotDir()).filePath("pages-cannot-follow-app.png")));
        }
    }
}

TEST(Views, PhoneTileDelegatesSurviveRunStateChanges)
{
    UiStoreFixture f;
    f.storeDocument(uiDocument(true));
    auto store = f.makeStore(false);
    store->connectionStatus = ConnectionStatus::connected; // the deck shows while the link is up
    auto view = showRootView(store.get(), false, {390, 844});
    ASSERT_TRUE(view);
    QPointer<QQuickItem> slot;
    ASSERT_TRUE(waitUntil([&] { return (slot = findItem(*view, "phoneSlot0")) != nullptr; }));
    const QString tileId = store->activeDeck()->tiles.first().id;
    ASSERT_EQ(slot->property("tileId").toString(), tileId);

    store->_setTile(tileId, TileRunState::Running);
    spin(std::chrono::milliseconds(50));
    ASSERT_TRUE(slot) << "the slot's delegate was not recreated";
    EXPECT_EQ(slot->property("runState").toInt(), int(TileRunState::Running));

    store->_setTile(tileId, TileRunState::Idle);
    store->liveData.insert("statCpu", "12%");
    store->announce();
    spin(std::chrono::milliseconds(50));
    EXPECT_TRUE(slot);
    EXPECT_EQ(findItem(*view, "phoneSlot0"), slot.data());
}
