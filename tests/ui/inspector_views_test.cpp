// The tile inspector as a person meets it: the designer's real views over a real
// store, driven by clicks and keys, with pictures picked through the file chooser.
#include "accessible_tree.h"
#include "mockup_fixture.h"
#include "store/tile_picture.h"
#include "support/giphy_fake.h"
#include "ui/app/root_view.h"
#include "ui/bridge/store_bridge.h"
#include "ui/desktop/inspector/tile_inspector.h"
#include "ui_fixture.h"
#include "view_helpers.h"

#include <QImage>
#include <QScopeGuard>
#include <QTemporaryDir>

using namespace orvane;
using namespace orvane::test;

namespace {

// The designer with one tile "Deploy" of the given kind in slot 0 of the first
// page, selected so the inspector shows it. Tall enough to show the whole panel.
struct InspectorView {
    // Builds the store, empties the deck so that the new tile lands in slot 0, then selects the
    // tile with a real click. If the view cannot be shown, the constructor returns early with a
    // null view, which is why the tests assert v.view before anything else.
    explicit InspectorView(ActionType kind, Json config = nullptr)
    {
        f.storeDocument(uiDocument(true, {pairedPhone()}));
        store = f.makeStore(true);
        // The deck is kept by id and looked up again each time. In the loop below, the tile's id
        // is copied before the call because the string it comes from belongs to the tile being
        // deleted.
        deckId = store->activeDeckId;
        // The store's lists are shared on write: look the deck up again after each change.
        while (!store->findDeck(deckId)->tiles.isEmpty())
            store->deleteTile(deckId, QString(store->findDeck(deckId)->tiles.first().id));
        Tile tile = _t("Deploy", "rocket", "violet", kind, config.is_null() ? std::nullopt : std::optional(config));
        // A fixed id in place of whatever _t gave the tile.
        tile.id = "tile_deploy";
        store->addTile(deckId, tile);
        view = showRootView(store.get(), true, {1280, 1500});
        if (!view)
            return;
        const auto slot = node(QAccessible::Button, slotNamePrefix(0) + "Deploy");
        EXPECT_TRUE(slot);
        // The expectation above does not stop the constructor, and a fatal assertion cannot be
        // used in one, so the empty case is guarded here.
        if (slot)
            clickAccessible(view.get(), *slot);
        EXPECT_TRUE(node(QAccessible::Pane, "Inspector"));
        spin(std::chrono::milliseconds(200));
    }

    // Polls for up to three seconds, since items can appear some time after the click that causes
    // them, and returns nullopt if nothing turns up. Checking that an item is absent this way
    // would wait the full time.
    std::optional<AccessibleNode> node(QAccessible::Role role, const QString &name)
    {
        std::optional<AccessibleNode> found;
        waitUntil([&] { return (found = findAccessible(view.get(), role, name)).has_value(); },
                  std::chrono::seconds(3));
        return found;
    }
    // Scrolls the inspector so that the named item is inside the window.
    QQuickItem *reveal(const QString &objectName)
    {
        QQuickItem *item = findItem(*view, objectName);
        if (!item)
            return nullptr;
        // Climbs to the nearest Flickable around the item and scrolls only that one.
        for (QQuickItem *p = item->parentItem(); p; p = p->parentItem()) {
            if (!p->inherits("QQuickFlickable"))
                continue;
            // The position is taken relative to the scrolled content, so it does not depend on the
            // current scroll. The item ends up 100 pixels below the top: at y 640, contentY
            // becomes 540; at y 60 it stays at 0 rather than going negative.
            const qreal y = item->mapToItem(p->property("contentItem").value<QQuickItem *>(), QPointF()).y();
            p->setProperty("contentY", qMax<qreal>(0, y - 100));
            break;
        }
        spin(std::chrono::milliseconds(100));
        return item;
    }

    // A failed assertion here leaves only this helper. The test that called it carries on, with
    // the failure recorded.
    void click(QAccessible::Role role, const QString &name)
    {
        const auto n = node(role, name);
        ASSERT_TRUE(n) << name.toStdString();
        clickAccessible(view.get(), *n);
        spin(std::chrono::milliseconds(150));
    }
    // Keys go to whatever has the focus, so click the field first. The text has to be plain ASCII,
    // as each character is sent as a single Latin-1 byte.
    void type(const QString &text)
    {
        for (const QChar c : text)
            QTest::keyClick(view.get(), c.toLatin1());
    }
    // Relies on the deck holding a single tile. The reference points into the store's list, so
    // call this again after a change instead of keeping the result.
    const Tile &tile() const { return store->findDeck(deckId)->tiles.first(); }
    Json config() const { return tile().actionConfig; }

    // Picks a file through the inspector's file chooser: "Upload Image" opens it,
    // then the file is chosen as its "Open" button would choose it.
    void pickFile(const QString &path)
    {
        QQuickItem *upload = reveal("uploadImage");
        ASSERT_TRUE(upload);
        clickItem(*view, upload);
        QObject *chooser = findNamed(view->rootObject(), "imageChooser");
        ASSERT_TRUE(chooser);
        // The chooser is driven only once it is open, as it would be for a user.
        EXPECT_TRUE(waitUntil([&] { return chooser->property("visible").toBool(); }));
        // The file is set before "accepted" is raised, so that a handler reading it finds the new
        // one. Raising the signal directly does not close the dialog, hence the separate close.
        chooser->setProperty("selectedFile", QUrl::fromLocalFile(path));
        QMetaObject::invokeMethod(chooser, "accepted");
        QMetaObject::invokeMethod(chooser, "close");
        spin(std::chrono::milliseconds(200));
    }

    // Checks only that the picture could be saved; its content is not compared with anything.
    void screenshot(const QString &name)
    {
        spin(std::chrono::milliseconds(300));
        EXPECT_TRUE(view->grabWindow().save(QDir(screenshotDir()).filePath(name)));
    }

    // Members are destroyed in reverse order, so the view goes before the store it shows, and the
    // store before its fixture. Keep this order.
    UiStoreFixture f;
    std::unique_ptr<AppStore> store;
    std::unique_ptr<QQuickView> view;
    QString deckId;
};

// The file is closed when the function returns, so all bytes are on disk by the time the caller
// uses the path.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

} // namespace

TEST(InspectorViews, TypingALabelStoresEachKeystrokeAndTheMockupFollows)
{
    InspectorView v(ActionType::shell, Json{{"command", "make deploy"}});
    ASSERT_TRUE(v.view);
    v.click(QAccessible::EditableText, "Label");
    // Selects the old label, so the typing replaces "Deploy" instead of adding to it.
    QTest::keyClick(v.view.get(), Qt::Key_A, Qt::ControlModifier);
    v.type("Ship");
    // No Return is pressed and the focus does not move: each key alone must reach the store.
    EXPECT_EQ(v.tile().label, "Ship");
    EXPECT_TRUE(v.node(QAccessible::Button, slotNamePrefix(0) + "Ship"));
    // A further key after the store has changed shows that the update neither moved the cursor nor
    // selected the text; otherwise the "!" would land elsewhere or replace "Ship".
    v.type("!");
    EXPECT_EQ(v.tile().label, "Ship!");
}

TEST(InspectorViews, KindListReplacesTheFormAndTheStepEditorNests)
{
    InspectorView v(ActionType::shell, Json{{"command", "make deploy"}});
    ASSERT_TRUE(v.view);
    EXPECT_TRUE(v.node(QAccessible::EditableText, "Command"));
    v.click(QAccessible::ComboBox, "Action");
    v.click(QAccessible::ListItem, "Macro");
    EXPECT_EQ(v.tile().actionType, ActionType::macro);
    // Searched once, without node(), which would wait three seconds for something that should be
    // gone.
    EXPECT_FALSE(findAccessible(v.view.get(), QAccessible::EditableText, "Command"));

    v.click(QAccessible::Button, "Add sub-action");
    EXPECT_EQ(v.config()["actions"].size(), 1u);
    ASSERT_TRUE(v.node(QAccessible::EditableText, "App name"));
    v.click(QAccessible::EditableText, "App name");
    QTest::keyClick(v.view.get(), Qt::Key_A, Qt::ControlModifier);
    v.type("Mail");
    EXPECT_EQ(v.config()["actions"][0]["config"]["appName"], "Mail");
    v.click(QAccessible::Button, "Remove step 1");
    // Removing the last step leaves an empty array, not a missing "actions" entry.
    EXPECT_EQ(v.config()["actions"], Json::array());
}

TEST(InspectorViews, PicturesPickedThroughTheFileChooser)
{
    QTemporaryDir dir;
    QImage photo(300, 200, QImage::Format_RGB32);
    photo.fill(Qt::darkCyan);
    const QByteArray gif = animatedGif({8, 8}, {Qt::red, Qt::blue});
    struct Case {
        const char *name;
        QString file;
        QByteArray bytes;
        std::function<void(const QByteArray &stored)> check; // null: nothing stored
        QString shown;                                       // the message under the buttons
    };
    const QList<Case> cases = {
        {"a PNG becomes a 128 x 128 JPEG", "photo.png", encodedImage(photo, "PNG"),
         [](const QByteArray &stored) {
             const QImage image = QImage::fromData(stored, "JPEG");
             EXPECT_EQ(image.size(), QSize(128, 128));
             EXPECT_TRUE(stored.startsWith("\xff\xd8"));
         },
         ""},
        {"an upper-case .GIF is kept byte for byte", "party.GIF", gif,
         [&](const QByteArray &stored) { EXPECT_EQ(stored, gif); }, ""},
        {"not a picture", "notes.png", "just some text", nullptr, ""},
        {"a GIF too large to store", "huge.gif", QByteArray(TilePictureLimits::kMaxBytes + 1, 'x'), nullptr,
         "Image too large (max 2 MB)"},
    };
    for (const Case &c : cases) {
        InspectorView v(ActionType::openUrl, Json{{"url", "https://example.com"}});
        ASSERT_TRUE(v.view);
        v.pickFile(writeFile(dir, c.file, c.bytes));
        if (c.check) {
            ASSERT_TRUE(v.config().contains("customImageBase64")) << c.name;
            c.check(
                QByteArray::fromBase64(QByteArray::fromStdString(v.config()["customImageBase64"].get<std::string>())));
            EXPECT_EQ(v.config()["url"], "https://example.com") << c.name;
            EXPECT_TRUE(v.node(QAccessible::Graphic, "Custom image preview")) << c.name;
        } else {
            EXPECT_EQ(v.config(), Json({{"url", "https://example.com"}})) << c.name;
        }
        if (!c.shown.isEmpty()) {
            EXPECT_TRUE(v.node(QAccessible::StaticText, c.shown)) << c.name;
        }
    }
}

TEST(InspectorViews, TheChooserOpensInThePicturesFolderListingPictures)
{
    QTemporaryDir home;
    const QString pictures = home.filePath("Bilder");
    QDir().mkpath(home.filePath("config"));
    QFile dirs(home.filePath("config/user-dirs.dirs"));
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    dirs.write(QString("XDG_PICTURES_DIR=\"%1\"\n").arg(pictures).toUtf8());
    dirs.close();
    const std::optional<QByteArray> oldConfig = qEnvironmentVariableIsSet("XDG_CONFIG_HOME")
        ? std::optional(qgetenv("XDG_CONFIG_HOME"))
        : std::nullopt;
    const auto restore = qScopeGuard([&] {
        if (oldConfig)
            qputenv("XDG_CONFIG_HOME", *oldConfig);
        else
            qunsetenv("XDG_CONFIG_HOME");
    });
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
    EXPECT_EQ(ui::TileInspector::picturesFolder(), QUrl::fromLocalFile(QDir::homePath())) << "not made yet: home";
    QDir().mkpath(pictures);
    EXPECT_EQ(ui::TileInspector::picturesFolder(), QUrl::fromLocalFile(pictures));

    InspectorView v(ActionType::openUrl, Json{{"url", "https://example.com"}});
    ASSERT_TRUE(v.view);
    QObject *chooser = findNamed(v.view->rootObject(), "imageChooser");
    ASSERT_TRUE(chooser);
    EXPECT_EQ(chooser->property("currentFolder").toUrl(), QUrl::fromLocalFile(pictures));
    const QStringList filters = chooser->property("nameFilters").toStringList();
    ASSERT_EQ(filters.size(), 2);
    for (const char *pattern : {"*.png", "*.jpg", "*.jpeg", "*.gif"})
        EXPECT_TRUE(filters[0].startsWith("Pictures (") && filters[0].contains(pattern)) << filters[0].toStdString();
    EXPECT_EQ(filters[1], "All files (*)");
}

TEST(InspectorViews, EachKindShowsItsForm)
{
    struct Case {
        ActionType kind;
        Json config;
        QStringList controls; // accessible names the form shows
        QString screenshot;
    };
    const QList<Case> cases = {
        {ActionType::shell, Json{{"command", "git pull && make"}}, {"Command"}, "inspector-shell.png"},
        {ActionType::webhook,
         actionDef(ActionType::webhook).config,
         {"Method", "URL", "Headers (JSON)", "Body (JSON)"},
         "inspector-webhook.png"},
        {ActionType::macro,
         Json::parse(R"({"actions":[{"type":"openApp","config":{"appName":"Terminal"}},
                                    {"type":"delay","config":{"ms":500}},
                                    {"type":"shell","config":{"command":"make deploy"}}]})"),
         {"Action", "App name", "Delay (ms)", "Command", "Add sub-action"},
         "inspector-macro.png"},
        // The token's password field is checked below: Qt names no password field.
        {ActionType::smartHome,
         actionDef(ActionType::smartHome).config,
         {"Provider", "Server URL", "Entity ID", "Service"},
         "inspector-smartHome.png"},
    };
    for (const Case &c : cases) {
        InspectorView v(c.kind, c.config);
        ASSERT_TRUE(v.view);
        const QList<AccessibleNode> tree = accessibleTree(v.view.get());
        for (const QString &name : c.controls) {
            // Matches by name in any role, because the controls are a mix of text fields, lists
            // and buttons. Invisible items do not count.
            const bool found = std::any_of(tree.begin(), tree.end(),
                                           [&](const AccessibleNode &n) { return n.name == name && !n.invisible; });
            EXPECT_TRUE(found) << actionTypeName(c.kind).toStdString() << ": " << name.toStdString() << " among "
                               << accessibleNames(v.view.get(), QAccessible::EditableText).join(", ").toStdString();
        }
        if (c.kind == ActionType::smartHome) {
            // Found by its object name, since it cannot be looked up by an accessible one.
            QQuickItem *token = findItem(*v.view, "configField:smartHomeToken");
            ASSERT_TRUE(token);
            EXPECT_TRUE(token->isVisible());
            EXPECT_EQ(token->property("echoMode").toInt(), 2); // TextInput.Password
        }
        v.screenshot(c.screenshot);
    }
}

TEST(InspectorViews, CustomColourAndHotkeyAreStoredFromTheirControls)
{
    InspectorView v(ActionType::hotkey, actionDef(ActionType::hotkey).config);
    ASSERT_TRUE(v.view);

    // "Pick a color": a pasted hex value, then "Select", stores "#RRGGBB".
    v.click(QAccessible::Button, "Custom colour");
    const auto hex = v.node(QAccessible::EditableText, "Hex colour");
    // Asserted here in the test's own body, so a missing field ends the test.
    ASSERT_TRUE(hex);
    clickAccessible(v.view.get(), *hex);
    QTest::keyClick(v.view.get(), Qt::Key_A, Qt::ControlModifier);
    v.type("#1e90ff");
    // Return takes over the typed value in the dialog; the tile's colour is checked only after
    // "Select". Typed in lower case, it is stored as "#1E90FF".
    QTest::keyClick(v.view.get(), Qt::Key_Return);
    v.click(QAccessible::Button, "Select");
    EXPECT_EQ(v.tile().color, "#1E90FF");

    // The key combination field takes the keys pressed.
    v.click(QAccessible::Button, "Key combination");
    // The click has started capturing, so this single press with both modifiers completes the
    // combination.
    QTest::keyClick(v.view.get(), Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    spin(std::chrono::milliseconds(150));
    EXPECT_EQ(v.config()["hotkeyKey"], "k");
    EXPECT_EQ(v.config()["hotkeyCtrl"], true);
    EXPECT_EQ(v.config()["hotkeyShift"], true);
    // The unused modifier must be stored as false. A missing entry would read as null and fail
    // here.
    EXPECT_EQ(v.config()["hotkeyCmd"], false);
}

TEST(InspectorViews, AGifFromTheSearchBecomesTheTilesPicture)
{
    GiphyFake giphy;
    giphy.gifBytes = animatedGif({16, 16}, {Qt::red, Qt::green});
    qputenv("ORVANE_GIPHY_URL", giphy.baseUrl().toUtf8());
    qputenv("GIPHY_API_KEY", "inspectorTestKey0123456789");
    {
        InspectorView v(ActionType::openUrl, Json{{"url", "https://example.com"}});
        ASSERT_TRUE(v.view);
        QQuickItem *search = v.reveal("searchGiphy");
        ASSERT_TRUE(search);
        clickItem(*v.view, search);
        v.click(QAccessible::Button, GiphyFake::gifTitle("", 0));
        EXPECT_TRUE(waitUntil([&] { return v.config().contains("customImageBase64"); }));
        if (v.config().contains("customImageBase64")) {
            EXPECT_EQ(
                QByteArray::fromBase64(QByteArray::fromStdString(v.config()["customImageBase64"].get<std::string>())),
                giphy.gifBytes);
        }
        EXPECT_EQ(v.config()["url"], "https://example.com");
    }
    qunsetenv("ORVANE_GIPHY_URL");
    qunsetenv("GIPHY_API_KEY");
}
