// The phone shell's real views over a phone store: which view the link state
// leads to, the deck pages and their tiles, the confirmation, the run toast and
// the bottom sheet.
#include "accessible_tree.h"
#include "module_view.h"
#include "phone_shell_fixture.h"
#include "ui/phone/deck/deck_tile_look.h"
#include "ui/tiles/tile_frame_binding.h"

#include <QPointer>

using namespace orvane;
using namespace orvane::test;

namespace {

// The window-local centre of the shown control with the role and name.
QPoint centreOfAccessibleIn(QQuickView *view, QAccessible::Role role, const QString &name)
{
    const auto node = findAccessible(view, role, name);
    EXPECT_TRUE(node) << name.toStdString();
    return node ? view->mapFromGlobal(node->rect.center()) : QPoint();
}

// The pairing entry of the view in front when it shows the keypad (the view fading
// out behind may hold another).
QObject *keypadEntry(QQuickView &view)
{
    for (QObject *entry : view.contentItem()->findChildren<QObject *>("phonePairingEntry"))
        if (entry->property("codeEntryShown").toBool())
            return entry;
    return nullptr;
}

class PhoneShellViews : public ::testing::Test {
protected:
    void SetUp() override { f.storeDocument(phoneDeckDocument()); }

    void show(bool linkUp, QSize size = {390, 844})
    {
        store = f.makeStore(false);
        setLink(linkUp);
        view = showRootView(store.get(), false, size);
        ASSERT_TRUE(view);
        ASSERT_TRUE(waitUntil([&] { return phoneShellContent(*view) != nullptr; }));
    }

    void setLink(bool up)
    {
        store->connectionStatus = up ? ConnectionStatus::connected : ConnectionStatus::offline;
        store->announce();
    }

    bool shows(const char *name)
    {
        return waitUntil([&] {
            QQuickItem *item = findItem(*view, name);
            return item && item->isVisible() && item->opacity() > 0;
        });
    }

    QQuickItem *tile(int slot)
    {
        QQuickItem *found = nullptr;
        waitUntil([&] { return (found = findItem(*view, QString("phoneTile%1").arg(slot))) != nullptr; });
        return found;
    }

    void tap(QQuickItem *item) { clickItem(*view, item); }

    // Dialogs and sheets stand in the window's overlay, beside the root item.
    QQuickItem *inWindow(const char *name) { return qobject_cast<QQuickItem *>(findNamed(view->contentItem(), name)); }

    UiStoreFixture f;
    std::unique_ptr<AppStore> store;
    std::unique_ptr<QQuickView> view;
};

} // namespace

TEST_F(PhoneShellViews, TheLinkStateLeadsToTheView)
{
    ConsoleCapture console;
    show(false);
    EXPECT_EQ(phoneView(*view), ui::PV::Welcome);
    EXPECT_TRUE(shows("phoneWelcome"));

    // A pairing: the confirmation shows, then home replaces it while the link stays up.
    goToView(*view, ui::PV::Connected);
    EXPECT_TRUE(shows("phoneConnected"));
    setLink(true);
    EXPECT_TRUE(waitUntil([&] { return phoneView(*view) == ui::PV::Home; }));
    EXPECT_TRUE(shows("phoneHome"));

    // The link drops and the phone holds no way back: the pairing view, on the keypad.
    setLink(false);
    EXPECT_TRUE(waitUntil([&] { return phoneView(*view) == ui::PV::Pair; }));
    EXPECT_TRUE(shows("phoneWelcome"));
    EXPECT_TRUE(waitUntil([&] { return keypadEntry(*view) != nullptr; }));

    // The pairing view is the person's: it stays until a pairing leads on.
    setLink(true);
    spin(std::chrono::milliseconds(50));
    EXPECT_EQ(phoneView(*view), ui::PV::Pair);
    goToView(*view, ui::PV::Connected);
    ASSERT_TRUE(waitUntil([&] { return phoneView(*view) == ui::PV::Home; }));

    // The screen share stays put whatever the link does, and "Back" goes home.
    goToView(*view, ui::PV::ScreenShare);
    setLink(false);
    spin(std::chrono::milliseconds(50));
    EXPECT_EQ(phoneView(*view), ui::PV::ScreenShare);
    setLink(true);
    QQuickItem *share = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (share = findItem(*view, "screenShareView")) != nullptr; }));
    QMetaObject::invokeMethod(share, "closed");
    EXPECT_TRUE(waitUntil([&] { return phoneView(*view) == ui::PV::Home; }));
    EXPECT_FALSE(console.contains("qrc:/Orvane/")) << console.lines().join("\n").toStdString();
}

// A phone that holds a way back keeps its deck, dimmed, while the link is down: from
// the start, and when the link drops; the deck says it is reconnecting.
TEST_F(PhoneShellViews, TheDeckStaysWhileAPairingIsHeld)
{
    test::waitFor(f.prefs->setString("orvane.phone.link.v1",
                                     R"({"name":"Vm","os":"linux","host":"127.0.0.1","port":9,"token":"tok"})"));
    show(false);
    ASSERT_TRUE(store->canResume());
    EXPECT_TRUE(waitUntil([&] { return phoneView(*view) == ui::PV::Home; }));
    EXPECT_TRUE(shows("phoneHome"));
    EXPECT_TRUE(shows("linkBanner"));
    EXPECT_TRUE(waitUntil(
        [&] { return findAccessible(view.get(), QAccessible::StaticText, "Reconnecting\u2026").has_value(); }));
    EXPECT_TRUE(findAccessible(view.get(), QAccessible::Button, "Try now"));
    EXPECT_TRUE(findAccessible(view.get(), QAccessible::Button, "Hello, offline"));

    setLink(true);
    EXPECT_TRUE(waitUntil([&] { return !findItem(*view, "linkBanner")->isVisible(); }));
    EXPECT_TRUE(findAccessible(view.get(), QAccessible::Button, "Hello"));
    setLink(false);
    spin(std::chrono::milliseconds(100));
    EXPECT_EQ(phoneView(*view), ui::PV::Home) << "no pairing screen";
    EXPECT_TRUE(shows("linkBanner"));
    for (const QString &name :
         accessibleNames(view.get(), QAccessible::StaticText) + accessibleNames(view.get(), QAccessible::Button))
        EXPECT_FALSE(name.contains("Mac")) << name.toStdString();
}

TEST_F(PhoneShellViews, PagesShowTheFirstEightTilesInReadingOrder)
{
    struct Case {
        const char *name;
        QSize size;
        int columns;
    };
    const Case cases[] = {{"portrait", {390, 844}, 2}, {"landscape", {844, 390}, 4}};
    for (const Case &c : cases) {
        SetUp();
        show(true, c.size);
        QList<QPointF> centres;
        for (int slot = 0; slot < 8; ++slot) {
            QQuickItem *t = tile(slot);
            ASSERT_TRUE(t) << c.name << " " << slot;
            centres.append(t->mapToScene({t->width() / 2, t->height() / 2}));
        }
        for (int slot = 1; slot < 8; ++slot) {
            const bool sameRow = slot % c.columns != 0;
            if (sameRow) {
                EXPECT_NEAR(centres[slot].y(), centres[slot - 1].y(), 1) << c.name << " " << slot;
                EXPECT_GT(centres[slot].x(), centres[slot - 1].x()) << c.name << " " << slot;
            } else {
                EXPECT_GT(centres[slot].y(), centres[slot - 1].y()) << c.name << " " << slot;
            }
        }
        EXPECT_EQ(tile(0)->property("tileId").toString(), "t_hello") << c.name;
        EXPECT_EQ(tile(4)->property("tileId").toString(), "t_cpu") << c.name;
        const QStringList buttons = accessibleNames(view.get(), QAccessible::Button);
        EXPECT_FALSE(buttons.contains("Far")) << c.name << ": position 9 is no slot";
        view.reset();
        store.reset();
    }
}

TEST_F(PhoneShellViews, TilesReadAsTheirLabelAndState)
{
    show(true);
    store->liveData.insert("muteMic", "true");
    store->liveData.insert("statCpu", "42%");
    store->tileStates.insert("t_hello", TileRunState::Running);
    store->announce();
    for (const char *name : {"Hello, running", "Mute Mic, muted", "CPU, 42%", "Guarded", "Docs"})
        EXPECT_TRUE(waitUntil([&] { return findAccessible(view.get(), QAccessible::Button, name).has_value(); }))
            << name << "\n"
            << accessibleNames(view.get(), QAccessible::Button).join(" | ").toStdString();
    EXPECT_TRUE(findAccessible(view.get(), QAccessible::Button, "Connection: Connected"));
    ASSERT_TRUE(tile(2));
    EXPECT_TRUE(findNamed(tile(2), "tileLockBadge")->property("visible").toBool());
    EXPECT_FALSE(findNamed(tile(0), "tileLockBadge")->property("visible").toBool());
}

TEST_F(PhoneShellViews, PageMarkersOnlyWithMoreThanOneDeck)
{
    show(true);
    QQuickItem *markers = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (markers = findItem(*view, "pageMarkers")) != nullptr; }));
    EXPECT_TRUE(markers->isVisible());
    QList<qreal> widths;
    ASSERT_TRUE(waitUntil([&] {
        widths.clear();
        for (QQuickItem *m : markers->childItems())
            if (qobject_cast<QQuickItem *>(m) && m->height() == 4)
                widths.append(m->width());
        return widths == QList<qreal>({16, 4, 4});
    })) << widths.size();

    // A swipe to another page, or "forceDeck", moves the wide marker.
    store->activeDeckId = "deck_retro";
    store->announce();
    EXPECT_TRUE(waitUntil([&] {
        QList<qreal> now;
        for (QQuickItem *m : markers->childItems())
            if (m->height() == 4)
                now.append(m->width());
        return now == QList<qreal>({4, 4, 16});
    }));
    EXPECT_TRUE(waitUntil([&] { return tile(0) && tile(0)->property("tileId").toString() == "r_0"; }));

    Json one = phoneDeckDocument();
    one["decks"] = Json::array({phoneDecksJson()[0]});
    store->_applyDeckSync(one["decks"], "deck_main");
    EXPECT_TRUE(waitUntil([&] { return !markers->isVisible(); }));
}

TEST_F(PhoneShellViews, ConfirmationAsksFirstAndCancelSendsNothing)
{
    show(true);
    store->macName = "Vm";
    store->desktopOs = "linux";
    store->announce();
    struct Case {
        int slot;
        const char *label;
        bool showsCommand;
    };
    const Case cases[] = {{2, "Guarded", true}, {3, "Docs", false}};
    for (const Case &c : cases) {
        tap(tile(c.slot));

        QQuickItem *sentence = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            sentence = inWindow("confirmSentence");
            return sentence && sentence->isVisible();
        })) << c.label;
        EXPECT_EQ(sentence->property("text").toString(), QString::fromUtf8("Run “<b>%1</b>” on Vm?").arg(c.label));
        QQuickItem *command = inWindow("confirmCommand");
        ASSERT_TRUE(command);
        EXPECT_EQ(command->isVisible(), c.showsCommand) << c.label;
        if (c.showsCommand) {
            EXPECT_EQ(command->property("text").toString(), "rm -i /tmp/scratch");
        }

        const QPoint cancel = centreOfAccessibleIn(view.get(), QAccessible::Button, "Cancel");
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, cancel);
        EXPECT_TRUE(waitUntil([&] { return !sentence->isVisible(); })) << c.label;
        spin(std::chrono::milliseconds(50));
        EXPECT_TRUE(store->activity.isEmpty()) << c.label << ": nothing ran";
    }

    // "Run it" runs it; the link was down by then, so it is offline.
    tap(tile(2));
    ASSERT_TRUE(waitUntil([&] { return findAccessible(view.get(), QAccessible::Button, "Run it").has_value(); }));
    store->connectionStatus = ConnectionStatus::offline; // dropped while the dialog was open
    const QPoint run = centreOfAccessibleIn(view.get(), QAccessible::Button, "Run it");
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, run);
    EXPECT_TRUE(waitUntil([&] { return shownToast(*view) == QString::fromUtf8("Offline \u2014 Vm unreachable"); }));
    ASSERT_EQ(store->activity.size(), 1);
    EXPECT_EQ(store->activity.first().tileId, "t_guard");
    EXPECT_EQ(store->activity.first().status, "offline");
}

TEST_F(PhoneShellViews, ASecondToastReplacesTheFirstAtOnce)
{
    show(true);
    QQuickItem *content = phoneShellContent(*view);
    QMetaObject::invokeMethod(content, "showToast", Q_ARG(QVariant, "First"), Q_ARG(QVariant, QColor(Qt::red)),
                              Q_ARG(QVariant, "check"));
    EXPECT_EQ(shownToast(*view), "First");
    QMetaObject::invokeMethod(content, "showToast", Q_ARG(QVariant, "Second"), Q_ARG(QVariant, QVariant()),
                              Q_ARG(QVariant, ""));
    EXPECT_EQ(shownToast(*view), "Second");
    QQuickItem *toast = findItem(*view, "toast");
    EXPECT_EQ(toast->property("color").value<QColor>(), QColor::fromRgba(0xFF0B1020));
    EXPECT_EQ(toast->property("glyph").toString(), "");
    EXPECT_TRUE(waitUntil([&] { return findAccessible(view.get(), QAccessible::AlertMessage, "Second").has_value(); }));
}

TEST_F(PhoneShellViews, TheSheetFollowsTheLinkAndPairingANewComputerKeepsIt)
{
    show(true);
    QQuickItem *dot = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dot = findItem(*view, "statusDot")) != nullptr; }));
    EXPECT_GE(dot->width(), 48);
    EXPECT_GE(dot->height(), 48);
    tap(dot);
    for (const char *name : {"Pair a new computer", "Screen Share, Request screen sharing from the computer",
                             "Settings, ", "About Orvane", "Help & Feedback, "})
        EXPECT_TRUE(waitUntil([&] {
            return findAccessibleStartingWith(view.get(), QAccessible::ListItem, name).has_value();
        })) << name
            << "\n"
            << accessibleNames(view.get(), QAccessible::ListItem).join(" | ").toStdString();
    EXPECT_TRUE(findAccessible(view.get(), QAccessible::Button, "Disconnect"));
    EXPECT_TRUE(findAccessible(view.get(), QAccessible::Button, "Forget this computer"));

    // The link stays until a new pairing takes its place: straight to the keypad.
    QMetaObject::invokeMethod(phoneShellContent(*view), "choose", Q_ARG(QVariant, "pair"));
    EXPECT_TRUE(waitUntil([&] { return phoneView(*view) == ui::PV::Pair; }));
    EXPECT_EQ(store->connectionStatus, ConnectionStatus::connected);
    QObject *entry = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (entry = keypadEntry(*view)) != nullptr; }));
    // Given up: back to the deck.
    QMetaObject::invokeMethod(entry, "back");
    EXPECT_TRUE(waitUntil([&] { return phoneView(*view) == ui::PV::Home; }));
}

// The sheet's settings: the phone's name and its feedback, kept in the store.
TEST_F(PhoneShellViews, TheSettingsRenameThePhoneAndTurnFeedbackOff)
{
    show(true);
    QQuickItem *dot = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dot = findItem(*view, "statusDot")) != nullptr; }));
    tap(dot);
    ASSERT_TRUE(waitUntil([&] {
        return findAccessibleStartingWith(view.get(), QAccessible::ListItem, "Settings, Studio Mac").has_value();
    }));
    QTest::mouseClick(
        view.get(), Qt::LeftButton, {},
        view->mapFromGlobal(findAccessibleStartingWith(view.get(), QAccessible::ListItem, "Settings")->rect.center()));
    QQuickItem *field = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        field = inWindow("phoneNameField");
        return field && field->isVisible();
    }));
    EXPECT_EQ(field->property("text").toString(), "Studio Mac") << "the device's own name";
    field->setProperty("text", "Pocket");
    QQuickItem *sound = inWindow("soundSwitch");
    QQuickItem *haptics = inWindow("hapticsSwitch");
    ASSERT_TRUE(sound && haptics);
    EXPECT_TRUE(sound->property("checked").toBool());
    tap(sound);
    EXPECT_TRUE(waitUntil([&] { return !store->settings.soundFeedback; }));
    tap(haptics);
    EXPECT_TRUE(waitUntil([&] { return !store->settings.hapticFeedback; }));
    tap(inWindow("settingsDone"));
    EXPECT_TRUE(waitUntil([&] { return store->phoneName() == "Pocket"; }));
    EXPECT_EQ(store->settings.phoneName, "Pocket");
    EXPECT_TRUE(waitUntil(
        [&] { return findAccessibleStartingWith(view.get(), QAccessible::ListItem, "Settings, Pocket").has_value(); }));
}

// The run's toast stands in the band under the tiles, which also holds the page's
// name and markers: it covers no tile, upright or turned, even with a long message.
TEST_F(PhoneShellViews, TheToastCoversNoTileAndThePageSaysItsName)
{
    for (const QSize size : {QSize(390, 844), QSize(844, 390), QSize(320, 480), QSize(480, 320)}) {
        SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
        SetUp();
        show(true, size);
        ASSERT_TRUE(tile(0));
        QQuickItem *name = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (name = findItem(*view, "pageName")) && name->isVisible(); }));
        EXPECT_EQ(name->property("text").toString(), "Main");
        EXPECT_TRUE(findAccessible(view.get(), QAccessible::StaticText, "Page 1 of 3: Main"));
        QMetaObject::invokeMethod(phoneShellContent(*view), "showToast",
                                  Q_ARG(QVariant, QString("A long answer from the desktop ").repeated(6)),
                                  Q_ARG(QVariant, QColor(Qt::darkGreen)), Q_ARG(QVariant, "check"));
        QQuickItem *toast = findItem(*view, "toast");
        ASSERT_TRUE(waitUntil([&] { return toast->opacity() == 1; }));
        const QRectF toastBox = toast->mapRectToScene(QRectF(0, 0, toast->width(), toast->height()));
        EXPECT_LE(toastBox.bottom(), size.height());
        for (int slot = 0; slot < 8; ++slot) {
            QQuickItem *t = tile(slot);
            ASSERT_TRUE(t);
            const QRectF box = t->mapRectToScene(QRectF(0, 0, t->width(), t->height()));
            EXPECT_FALSE(box.intersects(toastBox)) << "slot " << slot;
        }
        view.reset();
        store.reset();
    }
}

// A page without tiles says how they get there, and names the desktop as it is.
TEST_F(PhoneShellViews, AnEmptyPageSaysHowToAddTiles)
{
    show(true);
    store->desktopOs = "linux";
    store->announce();
    Json decks = phoneDecksJson();
    decks[0]["tiles"] = Json::array();
    store->_applyDeckSync(decks, "deck_main");
    QQuickItem *hint = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (hint = findItem(*view, "emptyPageHint")) && hint->isVisible(); }));
    EXPECT_EQ(hint->property("text").toString(),
              "No tiles on this page yet. Add them in Orvane on your computer: drag an action onto the phone there.");
    store->activeDeckId = "deck_neon";
    store->announce();
    EXPECT_TRUE(waitUntil([&] {
        QQuickItem *shown = findItem(*view, "emptyPageHint");
        return !shown || !shown->isVisible();
    })) << "a page with tiles says nothing";
}

TEST(PhoneTileView, ADimmedTileIgnoresTaps)
{
    UiStoreFixture f;
    f.storeDocument(phoneDeckDocument());
    auto store = f.makeStore(false);
    QTemporaryDir dir;
    auto view = showModuleQml(store.get(), R"(
import QtQuick
import Orvane
Item {
    property int taps: 0
    DeckTileView {
        objectName: "tile"
        width: 160; height: 160
        label: "Hello"
        faceIcon: "terminal"
        offline: parent.offline
        onTapped: parent.taps++
    }
    property bool offline: true
})",
                              dir, {200, 200});
    QQuickItem *tileItem = findItem(*view, "tile");
    ASSERT_TRUE(tileItem);
    clickItem(*view, tileItem);
    spin(std::chrono::milliseconds(50));
    EXPECT_EQ(view->rootObject()->property("taps").toInt(), 0);
    QObject *look = tileItem->property("look").value<QObject *>();
    EXPECT_EQ(look->property("state").value<ui::DeckTileState>(), ui::DeckTileState::Disabled);
    EXPECT_EQ(look->property("opacity").toReal(), 0.55);
    EXPECT_FALSE(look->property("shadowA").value<ui::TileShadowValue>().shown);
    EXPECT_TRUE(findAccessible(view.get(), QAccessible::Button, "Hello, offline"));

    view->rootObject()->setProperty("offline", false);
    clickItem(*view, tileItem);
    EXPECT_TRUE(waitUntil([&] { return view->rootObject()->property("taps").toInt() == 1; }));
}
