#include "web_driver.h"

#include "support/test_support.h"

#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTimer>
#include <unistd.h>

namespace orvane::test {

namespace {

QString program(const char *name) { return QStandardPaths::findExecutable(QString::fromLatin1(name)); }

// A port nobody listens on right now on either loopback (chromedriver takes both).
int freeLoopbackPort()
{
    for (;;) {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        QTcpServer probe6;
        if (probe6.listen(QHostAddress::LocalHostIPv6, probe.serverPort())
            || probe6.serverError() != QAbstractSocket::AddressInUseError)
            return probe.serverPort();
    }
}

} // namespace

WebDriver::WebDriver() : m_network(new QNetworkAccessManager) {}

WebDriver::~WebDriver()
{
    if (!m_session.isEmpty())
        call("DELETE", "/session/" + m_session);
    if (m_driver.state() != QProcess::NotRunning) {
        m_driver.terminate();
        if (!m_driver.waitForFinished(5000))
            m_driver.kill();
    }
    delete m_network;
}

QString WebDriver::unavailableReason()
{
    if (program("chromium").isEmpty())
        return QStringLiteral("chromium is not installed (Debian package chromium)");
    if (program("chromedriver").isEmpty())
        return QStringLiteral("chromedriver is not installed (Debian package chromium-driver)");
    return {};
}

bool WebDriver::start(int width, int height, const QStringList &browserArguments)
{
    // Another program may take the chosen port before chromedriver does (tests start
    // drivers side by side): it then exits, and another port is tried. Until it says it
    // listens, a ready answer on that port could be someone else's.
    m_driver.setProcessChannelMode(QProcess::MergedChannels);
    QByteArray said;
    for (int attempt = 0; attempt < 5; ++attempt) {
        m_port = freeLoopbackPort();
        said.clear();
        m_driver.start(program("chromedriver"), {QStringLiteral("--port=%1").arg(m_port), "--allowed-ips=127.0.0.1"});
        if (!m_driver.waitForStarted(5000))
            return false;
        waitUntil(
            [&] {
                said += m_driver.readAll();
                return said.contains("started successfully") || m_driver.state() == QProcess::NotRunning;
            },
            std::chrono::seconds(15));
        if (said.contains("started successfully") && m_driver.state() == QProcess::Running)
            break;
        m_driver.kill();
        m_driver.waitForFinished(5000);
    }
    if (m_driver.state() != QProcess::Running) {
        lastError = "chromedriver did not start: " + QString::fromUtf8(said);
        return false;
    }
    const auto ready = [&] {
        const Json status = call("GET", "/status");
        return status.is_object() && status.value("ready", false);
    };
    if (!waitUntil(ready, std::chrono::seconds(15))) {
        lastError = "chromedriver did not become ready: " + QString::fromUtf8(said + m_driver.readAll());
        return false;
    }
    Json args = {"--headless=new",
                 "--disable-gpu",
                 "--no-first-run",
                 "--disable-background-networking",
                 "--disable-component-update",
                 "--disable-sync",
                 "--user-data-dir=" + m_profile.path().toStdString()};
    if (geteuid() == 0)
        args.push_back("--no-sandbox"); // Chromium refuses to run as root with its sandbox
    for (const QString &argument : browserArguments)
        args.push_back(argument.toStdString());
    const Json options = {
        {"binary", program("chromium").toStdString()},
        {"args", args},
        {"mobileEmulation",
         {{"deviceMetrics", {{"width", width}, {"height", height}, {"pixelRatio", 2}, {"touch", true}}}}},
    };
    const Json capabilities = {{"capabilities",
                                {{"alwaysMatch",
                                  {{"browserName", "chrome"},
                                   {"goog:loggingPrefs", {{"browser", "ALL"}}},
                                   {"goog:chromeOptions", options}}}}}};
    const Json session = call("POST", "/session", capabilities);
    m_session = QString::fromStdString(session.value("sessionId", std::string()));
    if (m_session.isEmpty())
        lastError = QString::fromStdString(session.dump());
    return !m_session.isEmpty();
}

WebDriver::Json WebDriver::call(const QByteArray &method, const QString &path, const Json &body)
{
    QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path)));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    const QByteArray payload = body.is_null() ? QByteArray() : QByteArray::fromStdString(body.dump());
    QNetworkReply *reply = m_network->sendCustomRequest(request, method, payload);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(60'000, &loop, &QEventLoop::quit);
    loop.exec();
    const QByteArray answer = reply->isFinished() ? reply->readAll() : QByteArray();
    reply->abort();
    reply->deleteLater();
    const Json parsed = Json::parse(answer.toStdString(), nullptr, false);
    if (!parsed.is_object() || !parsed.contains("value"))
        return Json();
    const Json &value = parsed["value"];
    if (value.is_object() && value.contains("error"))
        lastError = QString::fromStdString(value.value("message", value["error"].dump()));
    return value;
}

void WebDriver::navigate(const QString &url)
{
    call("POST", "/session/" + m_session + "/url", {{"url", url.toStdString()}});
}

std::optional<QString> WebDriver::find(const QString &css)
{
    const Json found = call("POST", "/session/" + m_session + "/element",
                            {{"using", "css selector"}, {"value", css.toStdString()}});
    if (!found.is_object() || found.contains("error") || found.empty())
        return std::nullopt;
    return QString::fromStdString(found.begin().value().get<std::string>());
}

bool WebDriver::click(const QString &css)
{
    // Pages redraw their buttons as state changes: an element found a moment ago may
    // be gone by the click, so a stale one is looked up again.
    return waitUntil([&] {
        const std::optional<QString> element = find(css);
        return element
            && call("POST", "/session/" + m_session + "/element/" + *element + "/click", Json::object()).is_null();
    });
}

bool WebDriver::pressKey(const QString &key)
{
    const Json press = {{"type", "key"},
                        {"id", "keyboard"},
                        {"actions",
                         Json::array({{{"type", "keyDown"}, {"value", key.toStdString()}},
                                      {{"type", "keyUp"}, {"value", key.toStdString()}}})}};
    return call("POST", "/session/" + m_session + "/actions", {{"actions", Json::array({press})}}).is_null();
}

WebDriver::Json WebDriver::execute(const QString &script, const Json &args)
{
    return call("POST", "/session/" + m_session + "/execute/sync", {{"script", script.toStdString()}, {"args", args}});
}

bool WebDriver::waitFor(const QString &script, std::chrono::milliseconds limit)
{
    return waitUntil([&] { return execute(script) == Json(true); }, limit);
}

bool WebDriver::screenshot(const QString &path)
{
    const Json png = call("GET", "/session/" + m_session + "/screenshot");
    if (!png.is_string())
        return false;
    QFile file(path);
    return file.open(QIODevice::WriteOnly)
        && file.write(QByteArray::fromBase64(QByteArray::fromStdString(png.get<std::string>()))) > 0;
}

QStringList WebDriver::consoleErrors()
{
    QStringList errors;
    const Json entries = call("POST", "/session/" + m_session + "/se/log", {{"type", "browser"}});
    if (!entries.is_array())
        return errors;
    for (const Json &entry : entries) {
        if (entry.value("level", std::string()) == "SEVERE")
            errors << QString::fromStdString(entry.value("message", std::string()));
    }
    return errors;
}

} // namespace orvane::test
