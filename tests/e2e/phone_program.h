#pragma once
// The real phone program (`orvane --phone`) in its window on the test's display, with
// its own config folder.
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>
#include <chrono>

namespace orvane::test {

class AccessibilityBus;

// Waits until the phone's screen view counts frames arriving ("Live · N fps", N > 0).
bool screenIsLive(const AccessibilityBus &bus, std::chrono::milliseconds limit);

class PhoneProgram {
public:
    // `arguments` follow --phone (a pairing link, say).
    explicit PhoneProgram(QProcessEnvironment env, const QStringList &arguments = {});
    ~PhoneProgram();
    bool started() { return m_process.waitForStarted(10000); }
    // What it printed since the last call.
    QString output() { return QString::fromUtf8(m_process.readAll()); }
    QString configDir() const { return m_config.path(); }
    // Its preferences file as it last wrote it (where it keeps its link to the desktop).
    QByteArray preferences() const;

private:
    QTemporaryDir m_config;
    QProcess m_process;
};

} // namespace orvane::test
