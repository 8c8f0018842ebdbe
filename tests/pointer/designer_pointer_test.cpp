// The designer under a real pointer: xdotool moves the X server's pointer over a
// real window, so presses, drags and drops take the same path as a person's hand.
#include "catalog/catalog_filter.h"
#include "pointer_designer.h"

#include <QGuiApplication>

using namespace orvane;
using namespace orvane::test;

TEST(DesignerPointer, DragsPlaceAndSwapTilesAndCtrlZRestoresTheSavedDocument)
{
    if (QGuiApplication::platformName() != "xcb")
        GTEST_SKIP() << "needs Xvfb (its own X server did not start)";
    PointerDesigner d;
    d.store->flushPendingSave();
    const Json before = savedDecks(d.f.dir.path());
    ASSERT_FALSE(before.is_null());
    const QString deckId = d.store->findActiveDeck()->id;
    auto inSlot = [&](int slot) { return tileInSlot(*d.store->findDeck(deckId), slot); };

    // A control from the catalogue onto an empty slot becomes a stored tile there.
    const int empty = int(d.store->findDeck(deckId)->tiles.size());
    ASSERT_LT(empty, kDeckSlots);
    ASSERT_FALSE(inSlot(empty));
    // One of the first group's, which the palette shows without scrolling.
    const ActionDef control = catalogControls().at(1);
    ASSERT_NE(control.type, ActionType::openApp);
    clickWithPointer(d.centreOf(QAccessible::Button, "Controls"));
    dragWithPointer(d.centreOf(QAccessible::Button, control.label), d.slotCentre(empty));
    ASSERT_TRUE(inSlot(empty));
    EXPECT_EQ(inSlot(empty)->label, control.label);
    EXPECT_EQ(inSlot(empty)->actionType, control.type);

    // A tile dragged onto another swaps the two.
    const auto first = inSlot(0), second = inSlot(1);
    ASSERT_TRUE(first && second);
    dragWithPointer(d.slotCentre(0), d.slotCentre(1));
    d.saveShot("designer");
    EXPECT_EQ(inSlot(0)->id, second->id);
    EXPECT_EQ(inSlot(1)->id, first->id);
    ASSERT_TRUE(waitUntil([&] { return savedDecks(d.f.dir.path()) != before; }));

    // Ctrl+Z twice: the saved document is the one before both drags.
    ASSERT_TRUE(xdotool({"windowfocus", "--sync", QString::number(d.view->winId())}));
    xdotool({"key", "ctrl+z"});
    EXPECT_TRUE(waitUntil([&] { return inSlot(0)->id == first->id; }));
    xdotool({"key", "ctrl+z"});
    EXPECT_TRUE(waitUntil([&] { return savedDecks(d.f.dir.path()) == before; }));
    EXPECT_FALSE(inSlot(empty));
}

TEST(DesignerPointer, PageMenuAndDialogsOpenUnderThePointer)
{
    if (QGuiApplication::platformName() != "xcb")
        GTEST_SKIP() << "needs Xvfb (its own X server did not start)";
    PointerDesigner d;
    // Kept as a copy, because the page is renamed further down and then has to be found as Studio.
    const QString deckName = d.store->decks.at(1).name;

    clickWithPointer(d.centreOf(QAccessible::Button, deckName), 3);
    EXPECT_EQ(accessibleNames(d.view.get(), QAccessible::MenuItem),
              QStringList({"Rename Page", "Auto-switch App...", "Delete Page"}));
    d.saveShot("page-menu");

    clickWithPointer(d.centreOf(QAccessible::MenuItem, "Rename Page"));
    d.saveShot("rename-page");
    // Ctrl+A selects the old name, so the typed letters replace it instead of being added to it.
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
    // Both dialogs have a button of this name, so none may be left once the second is closed.
    EXPECT_FALSE(findAccessible(d.view.get(), QAccessible::Button, "Close").has_value());
}
