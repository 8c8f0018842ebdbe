// The designer under a real pointer: xdotool moves the X server's pointer over a
// real window, so presses, drags and drops take the same path as a person's hand.
#include "pointer_designer.h"
#include "support/x_display_turn.h"

using namespace orvane;
using namespace orvane::test;


TEST(DesignerPointer, TilesSwapUnderThePointerAndCtrlZRestoresTheSavedDocument)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs an X display (run under scripts/with-xvfb)";
    XDisplayTurn turn;
    ASSERT_TRUE(turn.hasTurn());
    PointerDesigner d;
    d.store->flushPendingSave();
    const Json before = savedDecks(d.f.dir.path());
    ASSERT_FALSE(before.is_null());

    const Deck &deck = *d.store->findActiveDeck();
    const auto first = tileInSlot(deck, 0), second = tileInSlot(deck, 1);
    ASSERT_TRUE(first && second);
    dragWithPointer(d.slotCentre(0), d.slotCentre(1));
    d.saveShot("designer");

    const Deck &after = *d.store->findActiveDeck();
    EXPECT_EQ(tileInSlot(after, 0)->id, second->id);
    EXPECT_EQ(tileInSlot(after, 1)->id, first->id);
    ASSERT_TRUE(waitUntil([&] { return savedDecks(d.f.dir.path()) != before; }));

    // The keyboard goes to the window, as a click on it would give it.
    ASSERT_TRUE(xdotool({"windowfocus", "--sync", QString::number(d.view->winId())}));
    xdotool({"key", "ctrl+z"});
    EXPECT_TRUE(waitUntil([&] { return savedDecks(d.f.dir.path()) == before; }));
    EXPECT_EQ(tileInSlot(*d.store->findActiveDeck(), 0)->id, first->id);
}

TEST(DesignerPointer, PageMenuAndDialogsOpenUnderThePointer)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs an X display (run under scripts/with-xvfb)";
    XDisplayTurn turn;
    ASSERT_TRUE(turn.hasTurn());
    PointerDesigner d;
    const QString deckName = d.store->decks.at(1).name;

    clickWithPointer(d.centreOf(QAccessible::Button, deckName), 3);
    EXPECT_EQ(accessibleNames(d.view.get(), QAccessible::MenuItem),
              QStringList({"Rename Page", "Auto-switch App...", "Delete Page"}));
    d.saveShot("page-menu");

    clickWithPointer(d.centreOf(QAccessible::MenuItem, "Rename Page"));
    d.saveShot("rename-page");
    xdotool({"key", "--delay", "20", "ctrl+a", "S", "t", "u", "d", "i", "o", "Return"});
    EXPECT_TRUE(waitUntil([&] { return d.store->decks.at(1).name == "Studio"; }));

    clickWithPointer(d.centreOf(QAccessible::Button, "Studio"), 3);
    clickWithPointer(d.centreOf(QAccessible::MenuItem, "Auto-switch App..."));
    d.saveShot("auto-switch-target");
    clickWithPointer(d.centreOf(QAccessible::Button, "Cancel"));

    clickWithPointer(d.centreOf(QAccessible::Button, "About Orvane"));
    d.saveShot("about");
    clickWithPointer(d.centreOf(QAccessible::Button, "Close"));
    clickWithPointer(d.centreOf(QAccessible::Button, "Help & Feedback"));
    d.saveShot("help-feedback");
    clickWithPointer(d.centreOf(QAccessible::Button, "Close"));
    EXPECT_FALSE(findAccessible(d.view.get(), QAccessible::Button, "Close").has_value());
}
