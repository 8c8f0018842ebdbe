// The desktop designer's views over a real store: the page menu and its dialogs,
// undo and redo keys, the slots without a pointer, the about and help boxes, and
// what a screen reader finds.
#include "accessible_tree.h"
#include "catalog/action_def_json.h"
#include "store/deck_designer.h"
#include "ui/app/root_view.h"
#include "ui/bridge/store_bridge.h"
#include "ui_fixture.h"
#include "view_helpers.h"

#include <QSet>
#include <QRegularExpression>

using namespace orvane;
using namespace orvane::test;

namespace {

// Shows the root view in a window over a real store, acts on it with mouse and key events, and
// checks the outcome in the store or in the accessible tree. DesignerView owns the fixture, the
// store and the window, and its helpers find controls by role and name as a screen reader would. A
// page's menu has to be opened with openPageMenu before choose can click an entry in it. Short
// spins after an action let menus and dialogs settle before the next one.
struct DesignerView {
    explicit DesignerView(int deckCount = 3)
    {
        f.storeDocument(uiDocument(true, {pairedPhone()}));
        store = f.makeStore(true);
        // Pages are taken off the end, so deck(0) and deck(1) are the same pages whatever the
        // count. The count is only an upper limit: pages are never added.
        while (store->decks.size() > deckCount)
            store->deleteDeck(store->decks.last().id);
        view = showRootView(store.get(), true, {1100, 760});
        // GoogleTest's ASSERT macros cannot be used in a constructor, so a window that did not
        // come up ends the set-up here and leaves view null.
        if (!view)
            return;
        EXPECT_TRUE(waitUntil([&] { return findItem(*view, "phoneMockup") != nullptr; }));
        spin(std::chrono::milliseconds(150));
    }

    // Waits because menus and dialogs appear some time after the event that opens them. The result
    // is empty if nothing matched within three seconds, so callers test it before clicking.
    std::optional<AccessibleNode> node(QAccessible::Role role, const QString &name)
    {
        std::optional<AccessibleNode> found;
        // The assignment inside the condition keeps the node from the poll that succeeded, so it
        // need not be looked up again.
        waitUntil([&] { return (found = findAccessible(view.get(), role, name)).has_value(); },
                  std::chrono::seconds(3));
        return found;
    }

    // Opens a page's menu with a right click on its entry.
    QStringList openPageMenu(const QString &deckName)
    {
        const auto entry = node(QAccessible::Button, deckName);
        // ASSERT macros need a function returning void. The message goes back as the list instead
        // and shows up in the caller's comparison.
        if (!entry)
            return {"no entry " + deckName};
        clickAccessible(view.get(), *entry, Qt::RightButton);
        spin(std::chrono::milliseconds(200));
        return accessibleNames(view.get(), QAccessible::MenuItem);
    }

    void choose(const QString &menuItem)
    {
        const auto item = node(QAccessible::MenuItem, menuItem);
        // Leaves choose only; the calling test runs on and fails at its next check.
        ASSERT_TRUE(item) << menuItem.toStdString();
        clickAccessible(view.get(), *item);
        spin(std::chrono::milliseconds(250));
    }

    void keys(const QString &text)
    {
        // Characters outside Latin-1 turn into 0 here, so the texts typed by the tests have to
        // stay within it.
        for (const QChar c : text)
            QTest::keyClick(view.get(), c.toLatin1());
    }
    void key(Qt::Key k, Qt::KeyboardModifiers mods = {}) { QTest::keyClick(view.get(), k, mods); }
    // The reference points into the store's own list. Tests that delete pages take the id first
    // and look the page up again.
    const Deck &deck(int i) const { return store->decks.at(i); }

    // Members are destroyed from the bottom up: the window goes first, then the store it shows,
    // then the fixture under both.
    UiStoreFixture f;
    std::unique_ptr<AppStore> store;
    std::unique_ptr<QQuickView> view;
};

QQuickItem *focusedItem(QQuickView &view) { return view.activeFocusItem(); }

} // namespace

TEST(DesignerViews, PageMenuOffersDeleteOnlyWithAnotherPage)
{
    struct Case {
        int decks;
        QStringList expected;
    };
    // With a single page the entry is absent from the menu, so the last page cannot be deleted
    // from there.
    for (const Case &c : {Case{1, {"Rename Page", "Auto-switch App..."}},
                          Case{2, {"Rename Page", "Auto-switch App...", "Delete Page"}}}) {
        DesignerView d(c.decks);
        EXPECT_EQ(d.openPageMenu(d.deck(0).name), c.expected) << c.decks << " decks";
    }
}

TEST(DesignerViews, PageDialogsSaveOnEnterOrSaveAndKeepOnCancel)
{
    // One way through a page dialog: open it from menuItem, type, leave it with end, then read the
    // page back. An expected "<kept>" stands for the value the page had before the dialog opened.
    struct Case {
        const char *name;
        const char *menuItem;
        QString typed;                           // replaces the field's text
        std::function<void(DesignerView &)> end; // how the dialog is left
        std::function<QString(const Deck &)> read;
        QString expected;
    };
    auto enter = [](DesignerView &d) { d.key(Qt::Key_Return); };
    // Builds a step that clicks the button with this name. It captures only the pointer, which is
    // enough because the names are string literals.
    auto button = [](const char *text) {
        return [text](DesignerView &d) {
            const auto b = d.node(QAccessible::Button, text);
            ASSERT_TRUE(b) << text;
            clickAccessible(d.view.get(), *b);
        };
    };
    auto name = [](const Deck &deck) { return deck.name; };
    // Turns a page without a target app into a text of its own, so a cleared setting is told apart
    // from an empty string that was saved.
    auto target = [](const Deck &deck) { return deck.targetApp.value_or("<none>"); };
    // An emptied name is saved as "Untitled", while an emptied app removes the setting altogether.
    const QList<Case> cases = {
        {"rename with Enter", "Rename Page", "Stream", enter, name, "Stream"},
        {"rename with Save", "Rename Page", "Stream", button("Save"), name, "Stream"},
        {"rename to nothing", "Rename Page", "", enter, name, "Untitled"},
        {"rename cancelled", "Rename Page", "Stream", button("Cancel"), name, "<kept>"},
        {"auto-switch set", "Auto-switch App...", "Code", enter, target, "Code"},
        {"auto-switch cleared", "Auto-switch App...", "", button("Save"), target, "<none>"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DesignerView d;
        // Gives the auto-switch dialog something to show and the clearing row something to clear.
        d.store->updateDeckTargetApp(d.deck(0).id, QString("Spotify"));
        const QString before = c.read(d.deck(0));
        d.openPageMenu(d.deck(0).name);
        d.choose(c.menuItem);
        // The field has the focus and holds the current value.
        auto *field = qobject_cast<QQuickItem *>(focusedItem(*d.view));
        ASSERT_TRUE(field);
        EXPECT_EQ(field->property("text").toString(),
                  QString(c.menuItem) == "Rename Page" ? d.deck(0).name : QString("Spotify"));
        // Typing would add to the current text, so the field is emptied first. Rows with nothing
        // to type then submit an empty field.
        field->setProperty("text", QString());
        d.keys(c.typed);
        c.end(d);
        spin(std::chrono::milliseconds(250));
        EXPECT_EQ(c.read(d.deck(0)), c.expected == "<kept>" ? before : c.expected);
    }
}

TEST(DesignerViews, DeletePageAtOnceAndUndoKeysBringItBack)
{
    DesignerView d;
    // The id is kept because deck(1) is another page once this one is gone.
    const QString deckId = d.deck(1).id;
    d.openPageMenu(d.deck(1).name);
    d.choose("Delete Page");
    EXPECT_EQ(d.store->findDeck(deckId), nullptr);

    // Both redo shortcuts are tried: Ctrl+Z restores the page, Ctrl+Shift+Z deletes it again,
    // Ctrl+Z restores it once more and Ctrl+Y deletes it.
    d.key(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_NE(d.store->findDeck(deckId), nullptr);
    // Undo has to put the page back in its old place, not at the end.
    EXPECT_EQ(d.deck(1).id, deckId);
    d.key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(d.store->findDeck(deckId), nullptr);
    d.key(Qt::Key_Z, Qt::ControlModifier);
    d.key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(d.store->findDeck(deckId), nullptr);
}

TEST(DesignerViews, SlotsWorkFromTheKeyboard)
{
    DesignerView d(1);
    const Deck &deck = d.deck(0);
    ASSERT_GE(deck.tiles.size(), 2);
    const QString first = AppStore::sortedTiles(deck).at(0).id;
    auto *mockup = findItem(*d.view, "phoneMockup");
    ASSERT_TRUE(mockup);
    // Focuses the slot's item, as Tab would.
    auto slotItem = [&](int slot) -> QQuickItem * {
        QQuickItem *item = findItemWhere(mockup, [slot](QQuickItem *candidate) {
            // A missing property reads as 0 through toInt, so without the test for "filled" any
            // item at all would pass for slot 0.
            return candidate->property("filled").isValid() && candidate->property("slot").toInt() == slot;
        });
        if (item)
            item->forceActiveFocus();
        return item;
    };
    // Looks the page up afresh each time, so it sees the tiles as they are after a move. It gives
    // -1 once the tile is gone.
    auto positionOf = [&](const QString &id) {
        for (const Tile &t : d.store->findDeck(deck.id)->tiles)
            if (t.id == id)
                return t.position;
        return qint64(-1);
    };

    // Ctrl+arrows move the focused tile (swapping), and the focus goes with it.
    ASSERT_TRUE(slotItem(0));
    d.key(Qt::Key_Down, Qt::ControlModifier);
    // A row has four slots, so one down from slot 0 is slot 4. That is the left end of the second
    // row, where Left has nowhere to go, and Right leads to 5.
    EXPECT_EQ(positionOf(first), 4);
    d.key(Qt::Key_Left, Qt::ControlModifier); // past the edge: nothing
    EXPECT_EQ(positionOf(first), 4);
    d.key(Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(positionOf(first), 5);

    // Enter selects the tile (the inspector opens); Delete removes it.
    d.key(Qt::Key_Return);
    EXPECT_TRUE(d.node(QAccessible::Pane, "Inspector"));
    d.key(Qt::Key_Delete);
    EXPECT_EQ(positionOf(first), -1);
    // Looks once without waiting, since node would spend its whole three seconds on something that
    // should be absent.
    EXPECT_FALSE(findAccessible(d.view.get(), QAccessible::Pane, "Inspector"));

    // With a catalogue entry picked, Enter on an empty slot places it.
    ActionDef entry = catalog().at(3);
    // The picked entry reaches the mockup as JSON text in a property, which stands in for a click
    // in the catalogue.
    mockup->setProperty("pendingActionJson", actionDefToJsonText(entry));
    ASSERT_TRUE(slotItem(7));
    d.key(Qt::Key_Return);
    const auto placed = tileInSlot(*d.store->findDeck(deck.id), 7);
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->label, entry.label);
}

TEST(DesignerViews, AboutAndHelpBoxes)
{
    DesignerView d;
    const auto about = d.node(QAccessible::Button, "About Orvane");
    ASSERT_TRUE(about);
    clickAccessible(d.view.get(), *about);
    EXPECT_TRUE(d.node(QAccessible::StaticText, "Orvane 1.0.0"));
    EXPECT_TRUE(d.node(QAccessible::StaticText, "MIT License"));
    const QStringList texts = accessibleNames(d.view.get(), QAccessible::StaticText);
    EXPECT_TRUE(texts.filter(QRegularExpression("^\u2022 Qt 6\\.")).size() == 1) << texts.join(" | ").toStdString();
    d.key(Qt::Key_Return); // "Close" has the focus
    spin(std::chrono::milliseconds(300));
    EXPECT_FALSE(findAccessible(d.view.get(), QAccessible::StaticText, "MIT License"));

    const auto help = d.node(QAccessible::Button, "Help & Feedback");
    ASSERT_TRUE(help);
    clickAccessible(d.view.get(), *help);
    EXPECT_TRUE(d.node(QAccessible::StaticText, "Help & Feedback"));
    const QStringList helpTexts = accessibleNames(d.view.get(), QAccessible::StaticText);
    EXPECT_EQ(helpTexts.filter("support@orvane.app").size(), 1) << helpTexts.join(" | ").toStdString();
    // The site and the address are links where they are drawn.
    QQuickItem *text = findItem(*d.view, "helpText");
    ASSERT_TRUE(text);
    QSet<QString> links;
    for (int y = 2; y < text->height(); y += 4)
        for (int x = 2; x < text->width(); x += 6) {
            QString link;
            QMetaObject::invokeMethod(text, "linkAt", Q_RETURN_ARG(QString, link), Q_ARG(qreal, x), Q_ARG(qreal, y));
            if (!link.isEmpty())
                links.insert(link);
        }
    EXPECT_EQ(links, QSet<QString>({"https://orvane.app/support", "mailto:support@orvane.app"}));
    EXPECT_TRUE(d.node(QAccessible::Button, "Visit Website"));
}

TEST(DesignerViews, ScreenReadersFindTheDesigner)
{
    DesignerView d(2);
    const QStringList buttons = accessibleNames(d.view.get(), QAccessible::Button);
    // Slots are named by what they show: the tile's face (live state included) or "empty".
    const Deck &deck = *d.store->findActiveDeck();
    for (int slot = 0; slot < 8; ++slot) {
        const auto tile = tileInSlot(deck, slot);
        // A slot's name is its prefix followed by what it shows. Searching by the prefix finds the
        // slot first, and the rest of the name is then judged by itself.
        const auto node = findAccessibleStartingWith(d.view.get(), QAccessible::Button, slotNamePrefix(slot));
        ASSERT_TRUE(node) << slot;
        const QString shown = node->name.mid(slotNamePrefix(slot).size());
        // Camera, microphone and recording tiles show a live state, so for them the name only has
        // to say something. Other tiles must be read out by their label.
        if (!tile)
            EXPECT_EQ(shown, "empty");
        else if (tile->actionType != ActionType::toggleCamera && tile->actionType != ActionType::muteMic
                 && tile->actionType != ActionType::toggleRecording)
            EXPECT_EQ(shown, tile->label);
        else
            EXPECT_FALSE(shown.isEmpty());
    }
    for (const QString &expected :
         {d.deck(0).name, d.deck(1).name, QString("New Page"), QString("About Orvane"), QString("Help & Feedback")}) {
        EXPECT_TRUE(buttons.contains(expected)) << expected.toStdString();
    }
    const QStringList texts = accessibleNames(d.view.get(), QAccessible::StaticText);
    EXPECT_TRUE(texts.contains("Click a tile to edit it \u00b7 Drag from below to a slot"));
    // The document has a paired phone, but none is connected during the test.
    EXPECT_TRUE(texts.contains("Not connected \u2014 open Orvane on your phone")) << texts.join(" | ").toStdString();
}
