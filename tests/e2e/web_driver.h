#pragma once
// Drives a real headless Chromium through chromedriver's WebDriver HTTP interface on
// a loopback port: open pages, click, run script, take screenshots, read the console.
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <chrono>
#include <nlohmann/json.hpp>
#include <optional>

class QNetworkAccessManager;

namespace orvane::test {

class WebDriver {
public:
    using Json = nlohmann::json;

    WebDriver();
    ~WebDriver();

    // Why no browser can be driven here (chromium or chromedriver missing), or "".
    static QString unavailableReason();

    // Starts chromedriver and a browser with a phone-sized, touch viewport, and these
    // further command-line switches for the browser.
    bool start(int width = 390, int height = 844, const QStringList &browserArguments = {});
    void navigate(const QString &url);
    // The element's WebDriver id for a CSS selector; none when it is not there.
    std::optional<QString> find(const QString &css);
    bool click(const QString &css);
    // Presses and releases one key on the focused element, as a keyboard does: a
    // WebDriver key value (a character, or "\uE012" ArrowLeft, "\uE014" ArrowRight,
    // "\uE004" Tab, "\uE007" Enter).
    bool pressKey(const QString &key);
    // Runs `script` (a function body; `arguments` holds args) and answers its value.
    Json execute(const QString &script, const Json &args = Json::array());
    // Waits until the script answers true.
    bool waitFor(const QString &script, std::chrono::milliseconds limit = std::chrono::seconds(15));
    bool screenshot(const QString &path);
    // Console entries of level SEVERE since the last call.
    QStringList consoleErrors();

    QString lastError;

private:
    Json call(const QByteArray &method, const QString &path, const Json &body = Json());

    QProcess m_driver;
    QTemporaryDir m_profile;
    QNetworkAccessManager *m_network = nullptr;
    int m_port = 0;
    QString m_session;
};

} // namespace orvane::test
