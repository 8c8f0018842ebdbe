// What each side shows when a phone cannot connect: the phone's problem card over its
// pairing screen, the desktop's connection check, and the pairing views' pointer to it
// once a code has been up a while with no phone.
#include "mockup_fixture.h"
#include "module_view.h"
#include "ui_fixture.h"
#include "view_helpers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace orvane;
using namespace orvane::test;

namespace {

bool visibleItem(QQuickView &view, const char *name)
{
    QQuickItem *item = findItem(view, name);
    return item && item->isVisible();
}

QString textOf(QQuickView &view, const char *name)
{
    QQuickItem *item = findItem(view, name);
    return item ? item->property("text").toString() : QString();
}

// `type` on the desktop panel's colour, filling the view but for a margin.
std::unique_ptr<QQuickView> showOnPanel(AppStore *store, const QByteArray &type, QTemporaryDir &dir, QSize size)
{
    return showModuleQml(store,
                         "import QtQuick\nimport Orvane\nRectangle { color: \"#1C1C1E\"\n  " + type
                             + " { anchors.fill: parent; anchors.margins: 24 } }",
                         dir, size);
}

} // namespace

TEST(PhoneLinkProblem, TheCardSaysWhyUntilOk)
{
    UiStoreFixture f;
    auto store = f.makeStore(false);
    QTemporaryDir dir;
    auto view = showModuleQml(store.get(), "import QtQuick\nimport Orvane\nPhoneWelcome { }", dir, {390, 844});
    ASSERT_TRUE(view);
    QObject *entry = findNamed(view->rootObject(), "phonePairingEntry");
    ASSERT_TRUE(entry);
    QMetaObject::invokeMethod(entry, "showCodeEntry");
    EXPECT_FALSE(visibleItem(*view, "phoneLinkProblem"));

    struct Case {
        const char *name;
        LinkProblem problem;
        QString title;
    };
    const Case cases[] = {
        {"announced but blocked",
         {LinkProblemKind::AnnouncedButBlocked, "Desk", "127.0.0.30", 53117, 0, false, {}},
         "Desk is on this network, but its link on port 53117 is closed"},
        {"time-out",
         {LinkProblemKind::TimedOut, {}, "127.0.0.30", 53117, 0, true, {}},
         "No answer from the computer at 127.0.0.30:53117"},
        {"refused",
         {LinkProblemKind::Refused, "Desk", "127.0.0.30", 53117, 0, false, {}},
         "Desk at 127.0.0.30:53117 turned the link away"},
        {"no route",
         {LinkProblemKind::NoRoute, {}, "10.8.0.4", 53117, 0, false, {}},
         "No way to the computer at 10.8.0.4:53117"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        store->linkProblem = c.problem;
        store->announce();
        ASSERT_TRUE(waitUntil([&] { return visibleItem(*view, "phoneLinkProblem"); }));
        EXPECT_EQ(textOf(*view, "linkProblemTitle"), c.title);
        EXPECT_EQ(textOf(*view, "linkProblemReason"), describeLinkProblem(c.problem).reason);
        EXPECT_EQ(textOf(*view, "linkProblemStep"), describeLinkProblem(c.problem).nextStep);
        EXPECT_TRUE(findItem(*view, "linkProblemOk")->hasActiveFocus()) << "OK takes the keyboard";
        const QString name = QString("phone_link_problem_%1.png").arg(QString(c.name).replace(' ', '_'));
        EXPECT_TRUE(view->grabWindow().save(QDir(screenshotDir()).filePath(name)));
    }
    // "OK": the card goes, and so does the problem the store kept.
    clickItem(*view, findItem(*view, "linkProblemOk"));
    EXPECT_TRUE(waitUntil([&] { return !visibleItem(*view, "phoneLinkProblem"); }));
    EXPECT_FALSE(store->linkProblem);

    // A success at a typed address with silent discovery is a toast, never the card.
    store->linkProblem = LinkProblem{LinkProblemKind::DiscoverySilent, "Desk", "127.0.0.30", 53117, 0, true, {}};
    store->announce();
    spin(std::chrono::milliseconds(50));
    EXPECT_FALSE(visibleItem(*view, "phoneLinkProblem"));
}

TEST(ConnectionCheckViews, ThePanelShowsTheFindingsWithTheCommand)
{
    // ufw on, dropping by default, with no rule for the link: the check names it.
    QTemporaryDir root;
    ASSERT_TRUE(writeTextFile(root.filePath("etc/ufw/ufw.conf"), "ENABLED=yes\n"));
    ASSERT_TRUE(writeTextFile(root.filePath("etc/default/ufw"), "DEFAULT_INPUT_POLICY=\"DROP\"\n"));
    ASSERT_TRUE(
        writeTextFile(root.filePath("etc/ufw/user.rules"), "### tuple ### allow tcp 22 0.0.0.0/0 any 0.0.0.0/0 in\n"));
    qputenv("ORVANE_SYSTEM_ROOT", root.path().toLocal8Bit());

    UiStoreFixture f;
    f.withServices = true; // the link server runs
    f.storeDocument(uiDocument(true));
    auto store = f.makeStore(true);
    QTemporaryDir dir;
    auto view = showOnPanel(store.get(), "ConnectionCheckPanel", dir, {520, 760});
    qunsetenv("ORVANE_SYSTEM_ROOT");
    ASSERT_TRUE(view);
    ASSERT_TRUE(waitUntil([&] { return textOf(*view, "connectionCheckSummary").endsWith("found."); },
                          std::chrono::seconds(15)));
    EXPECT_EQ(textOf(*view, "connectionCheckSummary"), "1 problem found.");
    // The one finding with a command: the others keep their command row hidden.
    QQuickItem *command = findItemWhere(view->rootObject(), [](QQuickItem *item) {
        return item->objectName() == "connectionCheckCommand" && !item->property("text").toString().isEmpty();
    });
    ASSERT_TRUE(command);
    EXPECT_EQ(command->property("text").toString(), "sudo ufw allow 53117/tcp && sudo ufw allow 53118/udp");
    EXPECT_TRUE(view->grabWindow().save(QDir(screenshotDir()).filePath("connection_check.png")));

    // "Check again" looks afresh: ufw turned off, nothing keeps phones out.
    ASSERT_TRUE(writeTextFile(root.filePath("etc/ufw/ufw.conf"), "ENABLED=no\n"));
    clickItem(*view, findItem(*view, "connectionCheckAgain"));
    EXPECT_TRUE(
        waitUntil([&] { return textOf(*view, "connectionCheckSummary") == "Nothing found that keeps phones out."; },
                  std::chrono::seconds(15)));
}

TEST(ConnectionCheckViews, PairingViewsPointAtTheCheckWhenNoPhoneComes)
{
    UiStoreFixture f;
    f.storeDocument(uiDocument(true));
    auto store = f.makeStore(true);
    QTemporaryDir dir;
    auto view = showOnPanel(store.get(), "PairingDialogContent", dir, {420, 620});
    ASSERT_TRUE(view);
    QObject *state = findNamed(view->rootObject(), "pairingCodeState");
    ASSERT_TRUE(state);
    ASSERT_TRUE(waitUntil([&] { return store->pairing.has_value(); }));
    EXPECT_FALSE(visibleItem(*view, "connectionCheckHint")) << "not in the first minute";
    state->setProperty("hintAfterMs", 0);
    ASSERT_TRUE(waitUntil([&] { return visibleItem(*view, "connectionCheckHint"); }));
    spin(std::chrono::milliseconds(100));
    EXPECT_TRUE(view->grabWindow().save(QDir(screenshotDir()).filePath("pairing_check_hint.png")));
}
