// A share whose backend asks the user first (a Wayland portal's dialog): the start's
// answer waits for it, carries the restore token both ways, follows the display the
// chooser picked, reports a refusal with the backend's code, and a stop while waiting
// answers the waiting start.
#include "channels/channel_names.h"
#include "host_fixture.h"
#include "host/plugins/screen_backend.h"
#include "host/plugins/screen_capture_plugin.h"

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::test;

namespace {

const QString kChannel = channels::names::screenCapture::channel;
const QString kStart = channels::names::screenCapture::startCapture;

class AskingBackend : public host::ScreenBackend {
public:
    QList<host::DisplayInfo> displays() override
    {
        return {{7, QRect(0, 0, 1280, 720), true}, {9, QRect(1280, 0, 800, 600), false}};
    }
    bool screenRecordingAllowed() override { return true; }
    bool accessibilityTrusted(bool) override { return true; }
    void beginShare(quint32 displayId, const QString &restoreToken, std::function<void(host::ShareStart)> done) override
    {
        askedFor = displayId;
        tokenGiven = restoreToken;
        pending = std::move(done);
    }
    void endShare() override
    {
        ++ended;
        pending = nullptr;
    }
    std::optional<host::RawFrame> grab(quint32) override { return host::RawFrame{pixels, 2, 2, 8}; }
    void click(QPointF, int) override {}
    void move(QPointF) override {}
    void scroll(int, int) override {}
    void typeText(const QString &) override {}

    void answer(host::ShareStart start)
    {
        if (auto done = std::exchange(pending, nullptr))
            done(std::move(start));
    }

    std::function<void(host::ShareStart)> pending;
    quint32 askedFor = 0;
    QString tokenGiven;
    int ended = 0;
    unsigned char pixels[16] = {};
};

} // namespace

TEST(ShareStart, WaitsForTheUserAndCarriesTheRestoreToken)
{
    auto backend = std::make_shared<AskingBackend>();
    HostChannels host(backend);
    std::optional<channels::ChannelMessenger::Reply> reply;
    const QVariantMap arguments{{"restoreToken", "token-1"}};
    auto start = [&]() -> QCoro::Task<> { reply = co_await host.messenger.send(kChannel, kStart, arguments); };
    auto running = start();
    ASSERT_TRUE(waitUntil([&] { return bool(backend->pending); }));
    EXPECT_EQ(backend->askedFor, 7u); // the main display, until the chooser says otherwise
    EXPECT_EQ(backend->tokenGiven, "token-1");
    spin(std::chrono::milliseconds(200));
    EXPECT_FALSE(reply) << "the start must wait for the dialog";

    // The user picked the other screen in the system's chooser.
    backend->answer({{}, {}, 9u, "token-2"});
    ASSERT_TRUE(waitUntil([&] { return reply.has_value(); }));
    const QVariantMap answer = reply->value.toMap();
    EXPECT_EQ(answer["width"].toInt(), 800);
    EXPECT_EQ(answer["height"].toInt(), 600);
    EXPECT_EQ(answer["restoreToken"].toString(), "token-2");
    EXPECT_GT(answer["port"].toInt(), 0);
    EXPECT_TRUE(host.plugins.screenCapture->isCapturing());
    EXPECT_EQ(host.plugins.screenCapture->activeDisplayId(), 9u);
    host.capture("stopCapture");
    EXPECT_FALSE(host.plugins.screenCapture->isCapturing());
}

TEST(ShareStart, ARefusalOrAStopEndsTheWaitingStart)
{
    struct Case {
        const char *name;
        std::function<void(AskingBackend &, HostChannels &)> end;
        QString code;
    };
    const Case cases[] = {
        {"dialog cancelled",
         [](AskingBackend &b, HostChannels &) {
             b.answer({"SHARE_REFUSED", "Start: cancelled", {}, {}});
         },
         "SHARE_REFUSED"},
        {"no portal",
         [](AskingBackend &b, HostChannels &) {
             b.answer({"PORTAL_UNAVAILABLE", "no ScreenCast portal", {}, {}});
         },
         "PORTAL_UNAVAILABLE"},
        {"stopped while waiting", [](AskingBackend &, HostChannels &h) { h.capture("stopCapture"); }, "CANCELLED"},
    };
    for (const Case &c : cases) {
        auto backend = std::make_shared<AskingBackend>();
        HostChannels host(backend);
        std::optional<channels::ChannelMessenger::Reply> reply;
        const QVariantMap arguments;
        auto start = [&]() -> QCoro::Task<> { reply = co_await host.messenger.send(kChannel, kStart, arguments); };
        auto running = start();
        ASSERT_TRUE(waitUntil([&] { return bool(backend->pending); })) << c.name;
        c.end(*backend, host);
        ASSERT_TRUE(waitUntil([&] { return reply.has_value(); })) << c.name;
        ASSERT_EQ(reply->kind, channels::ChannelMessenger::Reply::Error) << c.name;
        EXPECT_EQ(reply->code, c.code) << c.name;
        EXPECT_FALSE(host.plugins.screenCapture->isCapturing()) << c.name;
        EXPECT_GE(backend->ended, 1) << c.name << ": what the backend prepared is ended";
    }
}
