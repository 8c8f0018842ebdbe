#include "orvane_process.h"

#include "store/activity_log.h"

#include "services/protocol.h"
#include "support/test_support.h"
#include "support/ws_peer.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <sys/resource.h>
#include <gtest/gtest.h>

namespace orvane::test {

OrvaneProcess::OrvaneProcess(QString dir)
{
    configDir = dir.isEmpty() ? m_ownDir.path() : dir;
    QObject::connect(&m_process, &QProcess::readyReadStandardOutput, [this] { collect(); });
    QObject::connect(&m_process, &QProcess::readyReadStandardError, [this] { collect(); });
}

OrvaneProcess::~OrvaneProcess()
{
    // The text buffers are declared after m_process and so destroyed before it. Ending the child
    // here keeps late output from reaching the handlers once the buffers are gone.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

void OrvaneProcess::writeRawPreferences(const QByteArray &bytes)
{
    QFile file(QDir(configDir).filePath("preferences.json"));
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
}

void OrvaneProcess::writeDocument(const QString &documentText)
{
    // The document is stored as a JSON string inside the outer object, so even malformed document
    // text leaves the preferences file itself valid.
    Json prefs = {{"orvane.v1", documentText.toStdString()}};
    writeRawPreferences(QByteArray::fromStdString(prefs.dump()));
}

OrvaneProcess::Json OrvaneProcess::savedDocument() const
{
    QFile file(QDir(configDir).filePath("preferences.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    Json prefs = Json::parse(file.readAll().toStdString(), nullptr, false);
    if (!prefs.is_object() || !prefs.contains("orvane.v1"))
        return {};
    Json document = Json::parse(prefs["orvane.v1"].get<std::string>(), nullptr, false);
    // Runs logged since the document was written are in the run log beside it.
    QList<orvane::ActionResult> fromDocument;
    for (const Json &entry : document.value("activity", Json::array())) {
        try {
            fromDocument.append(orvane::ActionResult::fromJson(entry));
        } catch (const std::exception &) {}
    }
    const auto logged = orvane::ActivityLog::read(
        orvane::ActivityLog::besidePreferences(QDir(configDir).filePath("preferences.json")));
    if (document.is_object() && (document.contains("activity") || !logged.isEmpty())) {
        Json activity = Json::array();
        for (const auto &entry : orvane::mergedActivity(fromDocument, logged))
            activity.push_back(entry.toJson());
        document["activity"] = std::move(activity);
    }
    return document;
}

bool OrvaneProcess::start(QStringList arguments, std::chrono::milliseconds limit)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ORVANE_CONFIG_DIR", configDir);
    env.insert("ORVANE_BROADCAST_ADDR", "127.255.255.255");
    env.insert("ORVANE_TOOLS", "linux");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert(environment);
    m_process.setProcessEnvironment(env);
    m_process.setChildProcessModifier([soft = openFileLimit] {
        struct rlimit files {};
        if (soft && ::getrlimit(RLIMIT_NOFILE, &files) == 0) {
            files.rlim_cur = std::min<rlim_t>(rlim_t(*soft), files.rlim_max);
            ::setrlimit(RLIMIT_NOFILE, &files);
        }
    });
    m_out.clear();
    m_err.clear();
    m_port = 0;
    m_codesSeen = 0;
    // A port the test can start the program on again after stopping it.
    if (!arguments.contains("--port"))
        arguments << "--port" << QString::number(restartablePort());
    const QString exe = program.isEmpty() ? QStringLiteral(ORVANE_EXE) : program;
    if (launcher.isEmpty())
        m_process.start(exe, arguments);
    else
        m_process.start(launcher.first(), launcher.mid(1) + QStringList{exe} + arguments);
    if (!m_process.waitForStarted(5000))
        return false;
    static const QRegularExpression portLine("Link server listening on port (\\d+)");
    return waitUntil(
               [&] {
                   auto match = portLine.match(m_err);
                   if (match.hasMatch())
                       m_port = match.captured(1).toInt();
                   return m_port > 0 || m_process.state() == QProcess::NotRunning;
               },
               limit)
        && m_port > 0;
}

bool OrvaneProcess::kill()
{
    m_process.kill(); // SIGKILL
    return m_process.waitForFinished(5000);
}

bool OrvaneProcess::stop()
{
    m_process.terminate();
    return waitUntil([&] { return m_process.state() == QProcess::NotRunning; }, std::chrono::seconds(10));
}

int OrvaneProcess::exitCode()
{
    if (m_process.state() != QProcess::NotRunning && !m_process.waitForFinished(10000))
        return -1;
    return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
}

void OrvaneProcess::collect()
{
    m_out += QString::fromUtf8(m_process.readAllStandardOutput());
    m_err += QString::fromUtf8(m_process.readAllStandardError());
}

QString OrvaneProcess::output() const { return m_out; }
QString OrvaneProcess::errors() const { return m_err; }

QString OrvaneProcess::nextPairingCode(std::chrono::milliseconds limit)
{
    static const QRegularExpression codeLine("Pairing code: (\\d{6})");
    QString code;
    waitUntil(
        [&] {
            // Each try rescans all output and skips codes already handed out: with m_codesSeen at
            // 1 and two codes printed, the second is returned and the count becomes 2. On timeout
            // the result is empty.
            qsizetype seen = 0;
            auto it = codeLine.globalMatch(m_out);
            while (it.hasNext()) {
                auto match = it.next();
                if (++seen > m_codesSeen) {
                    code = match.captured(1);
                    m_codesSeen = seen;
                    return true;
                }
            }
            return false;
        },
        limit);
    return code;
}

void OrvaneProcess::pressEnter() { m_process.write("\n"); }

QString OrvaneProcess::url() const { return QString("ws://127.0.0.1:%1").arg(m_port); }

OrvaneProcess::Json pairWithCode(WsPeer &peer, const QString &code, const char *name)
{
    peer.send(Msg::pair(code, {{"name", name}}));
    return peer.next("pairResult").value_or(OrvaneProcess::Json());
}

bool startPairedOnDeck(OrvaneProcess &app, WsPeer &phone, const OrvaneProcess::Json &deck)
{
    const OrvaneProcess::Json document = {{"decks", OrvaneProcess::Json::array({deck})},
                                          {"activeDeckId", deck["id"]},
                                          {"settings", {{"macName", "Desk"}}}};
    app.writeDocument(QString::fromStdString(document.dump()));
    if (!app.start({"--headless", "--pair"})) {
        ADD_FAILURE() << app.errors().toStdString();
        return false;
    }
    return phone.open(app.url()) && phone.next("hello") && pairWithCode(phone, app.nextPairingCode())["ok"] == true;
}

} // namespace orvane::test
