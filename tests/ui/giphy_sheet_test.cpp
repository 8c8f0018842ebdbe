// The GIF picker sheet over a stand-in GIPHY on loopback: the trending list when
// it opens, a search typed into its field, paging, a pick handing the GIF's bytes
// on, the key form without a key, and failures shown and logged without the key.
#include "accessible_tree.h"
#include "mockup_fixture.h"
#include "store/tile_picture.h"
#include "support/giphy_fake.h"
#include "ui/desktop/inspector/giphy_search_model.h"

#include <QElapsedTimer>
#include <QJSValue>
#include <QSignalSpy>

using namespace orvane;
using namespace orvane::test;
using namespace std::chrono_literals;

namespace {

// Opens the GIF picker sheet in a window against a fake GIPHY on loopback, or drives its search
// model alone. The environment points the service address and the key at the fake before the store
// and the sheet are made, so those variables have to be set first. Tests then click and type, wait
// for the answer, and compare what the sheet shows with the requests the fake recorded. This key
// is distinctive enough to be searched for in requests and in log lines.
const QString kEnvKey = QStringLiteral("envKey0123456789abcdef");

// An environment variable set (or unset) for the object's life.
class ScopedEnv {
public:
    // qgetenv gives an empty array both for an unset variable and for an empty one, so whether it
    // was set is remembered separately. Both are read before the body changes the variable.
    ScopedEnv(const char *name, const std::optional<QString> &value)
        : m_name(name), m_old(qgetenv(name)), m_wasSet(qEnvironmentVariableIsSet(name))
    {
        // No value removes the variable, so a key set on the machine running the tests cannot
        // reach a test that needs none.
        if (value)
            qputenv(name, value->toUtf8());
        else
            qunsetenv(name);
    }
    ~ScopedEnv()
    {
        if (m_wasSet)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    // Only the pointer is kept and the destructor uses it again, so the name has to outlive the
    // object. The tests pass string literals.
    const char *m_name;
    QByteArray m_old;
    bool m_wasSet;
};

// The bytes a QML `var` carried out of the view.
QByteArray bytesOf(const QVariant &value)
{
    // A QML var may arrive wrapped in a QJSValue, which has to be turned back into a variant
    // before its bytes can be read. Otherwise the variant holds them directly.
    if (value.canConvert<QJSValue>())
        return qvariant_cast<QJSValue>(value).toVariant().toByteArray();
    return value.toByteArray();
}

// The sheet on its own in a window, over a desktop store on a private preferences
// file, with GIPHY played by the fake.
struct SheetView {
    // Passing std::nullopt gives a sheet without a key in the environment; by default it has one.
    explicit SheetView(std::optional<QString> envKey = kEnvKey)
        : serviceUrl("ORVANE_GIPHY_URL", fake.baseUrl()), apiKey("GIPHY_API_KEY", envKey)
    {
        fake.gifBytes = animatedGif({64, 64}, {QColor(0xFF, 0x6B, 0x5A), QColor(0x8B, 0x5C, 0xF6)});
        const QList<QColor> colours = {QColor(0x22, 0xA0, 0x94), QColor(0xF5, 0x9E, 0x0B), QColor(0x3B, 0x82, 0xF6),
                                       QColor(0xEC, 0x48, 0x99), QColor(0x84, 0xCC, 0x16)};
        fake.previewBytes.clear();
        // Five small previews of two frames each. The second colour is two places further on and
        // wraps round, so for i = 4 it is colour 1 and never the same as the first.
        for (int i = 0; i < colours.size(); ++i)
            fake.previewBytes.append(animatedGif({100, 75}, {colours.at(i), colours.at((i + 2) % colours.size())}));
        store = f.makeStore(true);
        view = showModuleQml(store.get(),
                             "import QtQuick\nimport Orvane\nItem {\n"
                             "  GiphyPickerSheet { objectName: \"sheet\" }\n}\n",
                             dir, {720, 680});
        // Stays null if the window or the sheet could not be made. The state checks below then
        // answer false instead of failing on a null pointer.
        sheet = view ? findNamed(view->rootObject(), "sheet") : nullptr;
    }

    // A Qt Quick popup counts as opened only when it has finished opening, but stays visible until
    // it has finished closing. The tests therefore wait for this one after opening and for
    // isVisible to turn false after closing.
    bool isOpen() const { return sheet && sheet->property("opened").toBool(); }
    bool isVisible() const { return sheet && sheet->property("visible").toBool(); }

    void open()
    {
        ASSERT_TRUE(sheet);
        QMetaObject::invokeMethod(sheet, "openSheet");
        // A failed wait leaves only this helper; the test itself continues.
        ASSERT_TRUE(waitUntil([&] { return isOpen(); }));
    }

    // The sheet's items live in the window's overlay, not under the root item.
    QQuickItem *item(const char *name) const
    {
        return qobject_cast<QQuickItem *>(findNamed(view->contentItem(), QString::fromUtf8(name)));
    }
    QString text(const char *name) const
    {
        QQuickItem *found = item(name);
        // A missing item and an invisible one both read as "<hidden>", which keeps them apart from
        // an item that is shown with an empty text.
        return found && found->isVisible() ? found->property("text").toString() : QStringLiteral("<hidden>");
    }

    std::optional<AccessibleNode> node(QAccessible::Role role, const QString &name)
    {
        std::optional<AccessibleNode> found;
        waitUntil([&] { return (found = findAccessible(view.get(), role, name)).has_value(); });
        return found;
    }

    // Waits for the control before clicking. False means it never appeared, and nothing was
    // clicked.
    bool click(QAccessible::Role role, const QString &name)
    {
        const auto found = node(role, name);
        if (found)
            clickAccessible(view.get(), *found);
        return found.has_value();
    }

    // Types into the field as it stands and submits with Return. Text already there is not
    // removed, so a test that types twice empties the field in between.
    void type(const char *field, const QString &text)
    {
        QQuickItem *input = item(field);
        ASSERT_TRUE(input) << field;
        input->forceActiveFocus();
        for (const QChar c : text)
            QTest::keyClick(view.get(), c.toLatin1());
        QTest::keyClick(view.get(), Qt::Key_Return);
    }

    int shownCount() const
    {
        QQuickItem *grid = item("giphyGrid");
        // A missing grid gives -1, which cannot be taken for an empty list.
        return grid ? grid->property("count").toInt() : -1;
    }

    // Every preview made so far has been fetched and decoded.
    bool previewsShown() const
    {
        int made = 0;
        int ready = 0;
        // The callback turns every item down on purpose: a match would end the walk, and all the
        // previews have to be counted.
        findItemWhere(item("giphyGrid"), [&](QQuickItem *candidate) {
            if (QByteArray(candidate->metaObject()->className()).contains("AnimatedImage")) {
                ++made;
                // Status 1 is Image.Ready; loading and failed previews have other values.
                ready += candidate->property("status").toInt() == 1 ? 1 : 0;
            }
            return false;
        });
        // An empty grid would pass with 0 ready out of 0 made, so at least eight previews must
        // exist first.
        return made >= 8 && ready == made;
    }

    ui::GiphySearchModel *model() const { return sheet ? sheet->findChild<ui::GiphySearchModel *>() : nullptr; }

    // Whether every row's preview is in that state.
    bool allPreviews(ui::GiphySearchModel::PreviewState state) const
    {
        const ui::GiphySearchModel *m = model();
        if (!m || m->rowCount() == 0)
            return false;
        for (int row = 0; row < m->rowCount(); ++row)
            if (m->data(m->index(row), ui::GiphySearchModel::PreviewStateRole)
                    .value<ui::GiphySearchModel::PreviewState>()
                != state)
                return false;
        return true;
    }

    // The grid's items of that name, made and shown.
    std::pair<int, int> namedInGrid(const QString &name) const
    {
        int made = 0;
        int shown = 0;
        findItemWhere(item("giphyGrid"), [&](QQuickItem *candidate) {
            if (candidate->objectName() == name) {
                ++made;
                shown += candidate->isVisible() ? 1 : 0;
            }
            return false;
        });
        return {made, shown};
    }

    // The order of the members matters. The fake comes first because serviceUrl is set from its
    // address, and both variables are in place before the store and the window are made.
    // Destruction runs the other way: the window goes before the store, and the fake outlasts
    // everything that may still call it.
    GiphyFake fake;
    ScopedEnv serviceUrl;
    ScopedEnv apiKey;
    UiStoreFixture f;
    std::unique_ptr<AppStore> store;
    QTemporaryDir dir;
    std::unique_ptr<QQuickView> view;
    QObject *sheet = nullptr;
};

TEST(GiphySheet, SearchPageAndPickHandTheGifOn)
{
    SheetView s;
    ASSERT_TRUE(s.sheet);
    // The signal is declared in QML and has no C++ member to point to, so the spy takes it by its
    // text signature.
    QSignalSpy picked(s.sheet, SIGNAL(gifPicked(QVariant)));
    s.open();

    // Opening shows the trending GIFs, the search field has the focus.
    ASSERT_TRUE(s.node(QAccessible::Button, GiphyFake::gifTitle("", 0)));
    EXPECT_EQ(s.text("giphyHeading"), "Trending");
    EXPECT_EQ(s.view->activeFocusItem(), s.item("giphySearchField"));
    EXPECT_EQ(s.text("giphyKeyHelp"), "<hidden>");

    s.type("giphySearchField", "cats");
    ASSERT_TRUE(s.node(QAccessible::Button, GiphyFake::gifTitle("cats", 0)));
    EXPECT_EQ(s.text("giphyHeading"), "Results for \u201Ccats\u201D");
    const RecordedRequest search = s.fake.listRequests().last();
    EXPECT_EQ(GiphyFake::queryOf(search).queryItemValue("q"), "cats");
    EXPECT_EQ(GiphyFake::queryOf(search).queryItemValue("api_key"), kEnvKey);
    // The first page holds 24 GIFs. "Load more" then asks from offset 24, the number already held,
    // and the six that follow bring the list to 30.
    EXPECT_EQ(s.shownCount(), 24);

    // The screenshot would otherwise catch previews that are still loading.
    EXPECT_TRUE(waitUntil([&] { return s.previewsShown(); }));
    const QImage shot = s.view->grabWindow();
    EXPECT_TRUE(shot.save(QDir(screenshotDir()).filePath("giphy_sheet.png")));

    // "Load more" asks for the next page and adds it; the list then has no more.
    ASSERT_TRUE(s.click(QAccessible::Button, "Load more"));
    EXPECT_TRUE(waitUntil([&] { return s.shownCount() == 30; }));
    EXPECT_EQ(GiphyFake::queryOf(s.fake.listRequests().last()).queryItemValue("offset"), "24");
    EXPECT_TRUE(waitUntil([&] { return !s.item("giphyLoadMore")->isVisible(); }));

    // A GIF without a full-size rendition cannot be picked.
    ASSERT_TRUE(s.click(QAccessible::Button, GiphyFake::gifTitle("cats", 4)));
    // No signal tells that a pick did not happen, so the test allows a moment for one to arrive
    // before it counts.
    spin(std::chrono::milliseconds(100));
    EXPECT_EQ(picked.count(), 0);
    EXPECT_TRUE(s.isOpen());

    ASSERT_TRUE(s.click(QAccessible::Button, GiphyFake::gifTitle("cats", 1)));
    ASSERT_TRUE(picked.wait());
    EXPECT_EQ(bytesOf(picked.first().first()), s.fake.gifBytes);
    // The last request shows that the bytes handed on came from the full-size file of the GIF that
    // was clicked, not from its preview.
    EXPECT_EQ(s.fake.http.requests.last().path, "/media/" + GiphyFake::gifId("cats", 1).toUtf8() + ".gif");
    EXPECT_TRUE(waitUntil([&] { return !s.isVisible(); }));
}

TEST(GiphySheet, EveryControlHasANameAndTheKeyboardReachesIt)
{
    SheetView s;
    s.open();
    // Waits for the first trending GIF, so the names are looked up on a sheet that has its list.
    ASSERT_TRUE(s.node(QAccessible::Button, GiphyFake::gifTitle("", 0)));
    for (const auto &[role, name] :
         QList<std::pair<QAccessible::Role, QString>>{{QAccessible::EditableText, "Search GIPHY"},
                                                      {QAccessible::Button, "Close"},
                                                      {QAccessible::Button, "GIPHY API key"},
                                                      {QAccessible::Button, "Load more"},
                                                      {QAccessible::List, "Trending"},
                                                      {QAccessible::Dialog, "GIF search"}})
        EXPECT_TRUE(s.node(role, name)) << name.toStdString();

    // Down from the field goes into the grid; Enter there picks the current GIF.
    QSignalSpy picked(s.sheet, SIGNAL(gifPicked(QVariant)));
    s.item("giphySearchField")->forceActiveFocus();
    QTest::keyClick(s.view.get(), Qt::Key_Down);
    QQuickItem *focused = s.view->activeFocusItem();
    ASSERT_TRUE(focused);
    // Down lands on the first GIF of the list, so Return has a current item to pick.
    EXPECT_EQ(focused->property("name").toString(), GiphyFake::gifTitle("", 0));
    QTest::keyClick(s.view.get(), Qt::Key_Return);
    // The signal comes only after the GIF has been downloaded, so it is waited for rather than
    // counted at once.
    ASSERT_TRUE(picked.wait());
    EXPECT_EQ(bytesOf(picked.first().first()), s.fake.gifBytes);

    // Escape and "Close" both close it.
    s.open();
    QTest::keyClick(s.view.get(), Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return !s.isVisible(); }));
    s.open();
    ASSERT_TRUE(s.click(QAccessible::Button, "Close"));
    EXPECT_TRUE(waitUntil([&] { return !s.isVisible(); }));
}

TEST(GiphySheet, WithoutAKeyItExplainsAndTakesOne)
{
    SheetView s(std::nullopt);
    s.open();

    const QString help = s.text("giphyKeyHelp");
    EXPECT_TRUE(help.contains("https://developers.giphy.com/dashboard/")) << help.toStdString();
    EXPECT_TRUE(help.contains("GIPHY_API_KEY")) << help.toStdString();
    EXPECT_TRUE(s.node(QAccessible::StaticText, help));
    QQuickItem *field = s.item("giphyKeyField");
    ASSERT_TRUE(field);
    EXPECT_EQ(field->property("echoMode").toInt(), 2); // TextInput.Password
    EXPECT_TRUE(s.node(QAccessible::EditableText, "GIPHY API key"));
    // Screen readers are told it is a password field, so they do not speak what is typed.
    QAccessibleInterface *a11y = QAccessible::queryAccessibleInterface(field);
    ASSERT_TRUE(a11y);
    EXPECT_TRUE(a11y->state().passwordEdit);
    EXPECT_TRUE(s.node(QAccessible::Button, "Save"));
    EXPECT_TRUE(s.node(QAccessible::Button, "Get a key"));
    EXPECT_TRUE(s.fake.listRequests().isEmpty());
    EXPECT_TRUE(s.view->grabWindow().save(QDir(screenshotDir()).filePath("giphy_sheet_no_key.png")));

    // The keyboard is in the search field: a search typed there waits for the key
    // instead of becoming one.
    QQuickItem *search = s.item("giphySearchField");
    EXPECT_EQ(s.view->activeFocusItem(), search);
    for (const QChar c : QStringLiteral("cats"))
        QTest::keyClick(s.view.get(), c.toLatin1());
    QTest::keyClick(s.view.get(), Qt::Key_Return);
    EXPECT_EQ(search->property("text").toString(), "cats");
    EXPECT_FALSE(s.store->prefs().getString("orvane.giphy.v1"));
    EXPECT_TRUE(s.fake.listRequests().isEmpty());

    // A text that cannot be a key is refused and nothing is kept, a search word too.
    for (const char *notAKey : {"not a key!", "cats"}) {
        field->setProperty("text", QString());
        s.type("giphyKeyField", notAKey);
        EXPECT_TRUE(s.text("giphyError").startsWith("That is not a GIPHY API key"))
            << notAKey << ": " << s.text("giphyError").toStdString();
        EXPECT_FALSE(s.store->prefs().getString("orvane.giphy.v1")) << notAKey;
    }

    // The key comes: the search typed before it is asked with it.
    const QString typed = QStringLiteral("typedKey42abcdefghijklmnopqrstuv");
    field->setProperty("text", QString());
    s.type("giphyKeyField", typed);
    ASSERT_TRUE(s.node(QAccessible::Button, GiphyFake::gifTitle("cats", 0)));
    EXPECT_EQ(GiphyFake::queryOf(s.fake.listRequests().last()).queryItemValue("api_key"), typed);
    EXPECT_EQ(GiphyFake::queryOf(s.fake.listRequests().last()).queryItemValue("q"), "cats");
    EXPECT_TRUE(s.store->prefs().getString("orvane.giphy.v1").value_or("").contains(typed));
    EXPECT_EQ(s.text("giphyKeyHelp"), "<hidden>");
    EXPECT_EQ(s.text("giphyError"), "<hidden>");

    // Asked for again, the form shows no key, only that one is saved.
    ASSERT_TRUE(s.click(QAccessible::Button, "GIPHY API key"));
    EXPECT_EQ(field->property("text").toString(), "");
    EXPECT_TRUE(field->property("placeholderText").toString().startsWith("A key is saved"));
    for (const AccessibleNode &n : accessibleTree(s.view.get()))
        EXPECT_FALSE(n.name.contains(typed)) << n.name.toStdString();

    // A new sheet (another run) finds the saved key.
    s.store->prefs().flush();
    ui::GiphySearchModel later;
    EXPECT_TRUE(later.hasKey());
    EXPECT_FALSE(later.keyFormShown());
}

TEST(GiphySheet, FailuresAreShownAndLoggedWithoutTheKey)
{
    struct Case {
        const char *name;
        // Answers a request in place of the fake. An empty result leaves that request to the
        // fake's normal answer.
        std::function<std::optional<ScriptedAnswer>(const RecordedRequest &)> answer;
        bool pick; // the failure comes with picking a GIF, not with the list
        QString error;
        bool keyForm = false;
    };
    // Fails the list requests alone, whose paths start with /v1/.
    auto lists = [](ScriptedAnswer a) {
        return [a](const RecordedRequest &r) -> std::optional<ScriptedAnswer> {
            return r.path.startsWith("/v1/") ? std::optional(a) : std::nullopt;
        };
    };
    // Fails the download of a trending GIF while the list still arrives, so there is something to
    // click before the failure.
    auto media = [](ScriptedAnswer a) {
        return [a](const RecordedRequest &r) -> std::optional<ScriptedAnswer> {
            return r.path.startsWith("/media/trend") ? std::optional(a) : std::nullopt;
        };
    };
    // One byte over the limit, the smallest size that has to be refused.
    const QByteArray oversize(TilePictureLimits::kMaxBytes + 1, 'g');
    // Both oversized answers must end in the same message, whether streamed or not. Only the
    // refused key brings the key form back, since another key could help there.
    const QList<Case> cases = {
        {"server error", lists({500, "boom"}), false, "GIPHY answered HTTP 500"},
        {"malformed list", lists({200, "{\"data\":"}), false, "GIPHY's answer is not valid JSON"},
        {"key refused", lists({403, "{}"}), false, "GIPHY refused the API key (HTTP 403)", true},
        {"GIF too large", media({200, oversize}), true, kPictureTooLarge},
        {"GIF too large, streamed", media({200, oversize, {}, false, true}), true, kPictureTooLarge},
        {"GIF missing", media({404, "gone"}), true, "The GIF could not be downloaded (HTTP 404)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SheetView s;
        // Set before the sheet opens, because opening it already sends the first list request.
        s.fake.override = c.answer;
        QSignalSpy picked(s.sheet, SIGNAL(gifPicked(QVariant)));
        ConsoleCapture console;
        s.open();
        if (c.pick) {
            ASSERT_TRUE(s.click(QAccessible::Button, GiphyFake::gifTitle("", 0)));
        }
        ASSERT_TRUE(waitUntil([&] { return s.text("giphyError") != "<hidden>"; }));

        EXPECT_EQ(s.text("giphyError"), c.error);
        EXPECT_TRUE(s.node(QAccessible::StaticText, c.error));
        EXPECT_TRUE(console.contains("Error fetching Giphy: " + c.error)) << console.lines().join('\n').toStdString();
        // The key travels in the query of each list request, so a logged address would be enough
        // to give it away.
        for (const QString &line : console.lines())
            EXPECT_FALSE(line.contains(kEnvKey)) << line.toStdString();
        EXPECT_EQ(s.text("giphyKeyHelp") != "<hidden>", c.keyForm);
        // A failure hands nothing on and leaves the sheet open, so another GIF or search can be
        // tried.
        EXPECT_EQ(picked.count(), 0);
        EXPECT_TRUE(s.isOpen());
    }
}

// A GIF service whose previews are hostile: 24 that never end, or over the limit.
// The desktop's memory stays bounded, every cell says its preview is missing, and
// searching and picking go on as before.
TEST(GiphySheet, HostilePreviewsLeaveTheDesktopSmallAndTheSheetUsable)
{
    using State = ui::GiphySearchModel::PreviewState;
    struct Case {
        const char *name;
        ScriptedAnswer preview;
    };
    const QList<Case> cases = {
        {"never ending", {200, "GIF89a", {}, false, false, true}},
        {"over 2 MB by its length", {200, QByteArray(3'000'000, 'g')}},
        {"over 2 MB as it streams", {200, QByteArray(3'000'000, 'g'), {}, false, true}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SheetView s;
        s.fake.override = [&c](const RecordedRequest &r) -> std::optional<ScriptedAnswer> {
            return r.path.startsWith("/media/preview_") ? std::optional(c.preview) : std::nullopt;
        };
        QSignalSpy picked(s.sheet, SIGNAL(gifPicked(QVariant)));
        const qint64 before = statusKiB(0, "VmHWM");
        QElapsedTimer clock;
        clock.start();
        s.open();
        ASSERT_TRUE(s.node(QAccessible::Button, GiphyFake::gifTitle("", 0)));
        ASSERT_EQ(s.model()->rowCount(), 24);
        ASSERT_TRUE(waitUntil([&] { return s.allPreviews(State::Failed); }, 30s));
        const double seconds = clock.elapsed() / 1000.0;
        spin(300ms); // the grid draws the new states
        const qint64 peak = statusKiB(0, "VmHWM");
        std::printf("GIF sheet, 24 previews %s: all refused in %.1f s; peak RSS %.1f MB before, %.1f MB after\n",
                    c.name, seconds, before / 1024.0, peak / 1024.0);
        EXPECT_LT(peak, 1024 * 1024); // loaded by QML, such previews took 21 GB in 28 s

        const auto [missingMade, missingShown] = s.namedInGrid("giphyPreviewMissing");
        EXPECT_GE(missingMade, 8);
        EXPECT_EQ(missingShown, missingMade) << "every cell made says its preview is missing";
        EXPECT_EQ(s.namedInGrid("giphyPreview").second, 0);
        EXPECT_TRUE(waitUntil([&] { return s.fake.http.openConnections() <= ui::GiphyPreviews::kConcurrent; }))
            << "refused previews are not read on";
        EXPECT_TRUE(s.view->grabWindow().save(QDir(screenshotDir()).filePath("giphy_sheet_previews_refused.png")));

        // The sheet goes on: a search shows its list, a GIF is picked.
        s.type("giphySearchField", "cats");
        ASSERT_TRUE(s.node(QAccessible::Button, GiphyFake::gifTitle("cats", 0)));
        ASSERT_TRUE(s.click(QAccessible::Button, GiphyFake::gifTitle("cats", 1)));
        ASSERT_TRUE(picked.wait());
        EXPECT_EQ(bytesOf(picked.first().first()), s.fake.gifBytes);
    }
}

TEST(GiphySearchModel, OnlyTheNewestAnswerIsShown)
{
    GiphyFake fake;
    ScopedEnv serviceUrl("ORVANE_GIPHY_URL", fake.baseUrl());
    ScopedEnv apiKey("GIPHY_API_KEY", kEnvKey);
    ui::GiphySearchModel model;
    auto firstId = [&] { return model.data(model.index(0), ui::GiphySearchModel::GifIdRole).toString(); };

    // Both answers come back; the older one is dropped.
    model.search("cats");
    // Sent while the first search is still waiting for its answer, which makes that answer
    // outdated before it arrives.
    model.search("dogs");
    ASSERT_TRUE(waitUntil([&] { return !model.loading(); }));
    // Gives a late answer for "cats" the time to arrive, so that it would show if it replaced the
    // newer list.
    spin(std::chrono::milliseconds(100));
    // Both searches did reach the service, so the result below comes from dropping an answer and
    // not from skipping a request.
    EXPECT_EQ(fake.listRequests().size(), 2);
    EXPECT_EQ(model.query(), "dogs");
    EXPECT_EQ(firstId(), "dogs_0");
    EXPECT_EQ(model.rowCount(), 24);

    // Closing the sheet drops what is still on its way.
    model.search("birds");
    // Stopping empties the list as well as dropping the answer: the 24 rows for "dogs" are gone
    // too.
    model.stop();
    spin(std::chrono::milliseconds(200));
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_FALSE(model.loading());

    // Typing searches once the typing pauses, for the last text.
    model.searchSoon("f");
    // Comes before the pause has passed, so it replaces "f", which is never sent.
    model.searchSoon("fish");
    ASSERT_TRUE(waitUntil([&] { return model.rowCount() > 0; }));
    EXPECT_EQ(firstId(), "fish_0");
    EXPECT_EQ(GiphyFake::queryOf(fake.listRequests().last()).queryItemValue("q"), "fish");
    // The four requests are cats, dogs, birds and fish. The stopped search still counts, because
    // its request had gone out.
    EXPECT_EQ(fake.listRequests().size(), 4);
}

// Previews still on their way when the sheet closes are given up, and asked for
// again when it opens on the same list; a new list removes the old one's files.
TEST(GiphySearchModel, PreviewsGoWithTheSheetAndComeBackWithIt)
{
    using State = ui::GiphySearchModel::PreviewState;
    GiphyFake fake;
    fake.override = [](const RecordedRequest &r) -> std::optional<ScriptedAnswer> {
        return r.path.startsWith("/media/preview_") ? std::optional(ScriptedAnswer{200, "", {}, true}) : std::nullopt;
    };
    ScopedEnv serviceUrl("ORVANE_GIPHY_URL", fake.baseUrl());
    ScopedEnv apiKey("GIPHY_API_KEY", kEnvKey);
    ui::GiphySearchModel model;
    auto stateOf = [&](int row) {
        return model.data(model.index(row), ui::GiphySearchModel::PreviewStateRole).value<State>();
    };
    auto previewRequests = [&] {
        return std::count_if(fake.http.requests.cbegin(), fake.http.requests.cend(),
                             [](const RecordedRequest &r) { return r.path.startsWith("/media/preview_"); });
    };

    model.begin("cats");
    ASSERT_TRUE(waitUntil([&] { return model.rowCount() == 24; }));
    ASSERT_TRUE(waitUntil([&] { return previewRequests() == ui::GiphyPreviews::kConcurrent; }));
    EXPECT_EQ(stateOf(0), State::Waiting);
    EXPECT_EQ(model.data(model.index(0), ui::GiphySearchModel::PreviewSourceRole).toUrl(), QUrl());
    model.stop();
    EXPECT_TRUE(waitUntil([&] { return fake.http.openConnections() <= 1; })) << "the previews' requests are closed";
    EXPECT_EQ(model.previews().waiting(), 0);

    fake.override = nullptr;
    model.begin("cats");
    EXPECT_EQ(fake.listRequests().size(), 1) << "the list shown is kept";
    ASSERT_TRUE(waitUntil([&] {
        for (int row = 0; row < model.rowCount(); ++row)
            if (stateOf(row) != State::Shown)
                return false;
        return true;
    }));
    const QUrl file = model.data(model.index(0), ui::GiphySearchModel::PreviewSourceRole).toUrl();
    ASSERT_TRUE(file.isLocalFile());
    EXPECT_TRUE(QFileInfo::exists(file.toLocalFile()));

    model.search("dogs");
    EXPECT_FALSE(QFileInfo::exists(file.toLocalFile()));
}

} // namespace
