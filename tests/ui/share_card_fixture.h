#pragma once
// The side bar's screen-share card over a real desktop store whose host capture
// channel is a fake: it lists the displays it is given, and starts, refuses or holds
// back each start as the test says.
#include "accessible_tree.h"
#include "channels/channel_names.h"
#include "channels/method_channel.h"
#include "module_view.h"
#include "ui_fixture.h"
#include "view_helpers.h"

#include <optional>

namespace orvane::test {

inline QVariantMap fakeDisplay(int id, const QString &name, int width, int height)
{
    return {{"id", id}, {"name", name}, {"width", width}, {"height", height}, {"x", 0}, {"y", 0}, {"isMain", id == 1}};
}

// "orvane/screen_capture" as the host would answer it, recording every call.
struct FakeCapture {
    explicit FakeCapture(channels::ChannelMessenger &messenger)
    {
        namespace names = channels::names::screenCapture;
        messenger.setHandler(names::channel,
                             [this](const QString &method, const QVariant &argument, channels::MethodResult result) {
                                 // The store follows each capture it starts: not a call the views make.
                                 if (method == names::waitForCaptureEnd)
                                     return result.success();
                                 calls << method;
                                 arguments << argument;
                                 if (method == names::getDisplays)
                                     return result.success(displays);
                                 if (method == names::startCapture)
                                     return start(result);
                                 result.success();
                             });
    }

    void start(const channels::MethodResult &result)
    {
        if (holdStarts)
            held = result;
        else if (!refusal.isEmpty())
            result.error(refusal, refusalMessage);
        else
            result.success(QVariantMap{{"port", startPort}, {"width", 1280}, {"height", 800}});
    }

    // The display id of each start, in order (-1 for the main display).
    QList<int> startedDisplays() const
    {
        QList<int> ids;
        for (qsizetype i = 0; i < calls.size(); ++i)
            if (calls[i] == channels::names::screenCapture::startCapture)
                ids << arguments[i].toMap().value("displayId", -1).toInt();
        return ids;
    }

    QVariantList displays{fakeDisplay(1, "Display 1", 1920, 1080)};
    int startPort = 53999; // the stream port a start answers
    QString refusal;       // an error code for starts, e.g. "PERMISSION_DENIED"; empty: starts succeed
    QString refusalMessage = "refused";
    bool holdStarts = false; // keep the start's answer in `held` for the test to give
    std::optional<channels::MethodResult> held;
    QStringList calls;
    QVariantList arguments;
};

// A desktop store with a paired phone, its capture channel faked, and the card in
// a window of its own.
struct ShareCard {
    // `connected`: a phone is on the link; `qml` shows the card (in a Loader it can
    // be removed while a start is still out).
    explicit ShareCard(bool connected, const QVariantList &displays = {fakeDisplay(1, "Display 1", 1920, 1080)},
                       const QByteArray &qml = "import QtQuick\nimport Orvane\n"
                                               "Item { MacScreenShareTile { width: 280 } }")
    {
        capture.displays = displays;
        f.messenger = &messenger;
        f.storeDocument(uiDocument(true, {pairedPhone()}));
        store = f.makeStore(true);
        waitFor(store->refreshDisplays());
        setConnected(connected);
        view = showModuleQml(store.get(), qml, dir, {320, 420});
    }

    void setConnected(bool up)
    {
        store->connectionStatus = up ? ConnectionStatus::connected : ConnectionStatus::notPaired;
        store->announce();
    }

    QObject *tile() const
    {
        for (QObject *o : view->rootObject()->findChildren<QObject *>())
            if (o->inherits("orvane::ui::ScreenShareTile"))
                return o;
        return nullptr;
    }
    QQuickItem *item(const QString &name) const { return findItem(*view, name); }
    QStringList texts() const { return accessibleNames(view.get(), QAccessible::StaticText); }
    QObject *dialog() const { return findNamed(view->rootObject(), "shareFailureDialog"); }
    bool dialogOpen() const
    {
        QObject *d = dialog();
        return d && d->property("opened").toBool();
    }
    void clickShareButton() { clickItem(*view, item("shareButton")); }

    channels::ChannelMessenger messenger;
    FakeCapture capture{messenger};
    UiStoreFixture f;
    std::unique_ptr<AppStore> store;
    QTemporaryDir dir;
    std::unique_ptr<QQuickView> view;
};

} // namespace orvane::test
