// Screenshots and screen recordings, saved on the user's Desktop.
#include "services/actions/action_executor.h"
#include "services/actions/outcome_text.h"

#include <QDateTime>

namespace orvane {

namespace {

// Local time as 2025-03-14T09-26-53: safe in file names on every system.
QString fileStamp() { return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH-mm-ss")); }

} // namespace

QCoro::Task<ActionOutcome> ActionExecutor::_runScreenshot()
{
    const QString folder = co_await m_tools->capture().desktopFolder();
    // The stamp has whole seconds, so two screenshots within the same second get the same path.
    const QString path = folder + QStringLiteral("/Screenshot_") + fileStamp() + QStringLiteral(".png");
    const ProcessResult r = co_await m_tools->capture().screenshot(path);
    co_return r.ok() ? succeeded(QStringLiteral("Screenshot saved to Desktop"))
                     : failed(QStringLiteral("Screenshot failed"));
}

// One action both starts and stops: m_env.recording, not the recorder pointer, decides which half
// runs.
QCoro::Task<ActionOutcome> ActionExecutor::_runToggleRecording()
{
    if (m_env.recording) {
        // The exchange empties recorder before the wait, so a second call arriving during it finds
        // null and does not interrupt the process twice. A null recorder skips the interrupt, yet
        // the flag is still cleared.
        if (auto running = std::exchange(recorder, nullptr))
            co_await running->interrupt();
        m_env.recording = false;
        co_await m_tools->media().beep();
        co_return succeeded(QStringLiteral("Recording stopped"));
    }

    const QString folder = co_await m_tools->capture().desktopFolder();
    const QString path = folder + QStringLiteral("/Recording_") + fileStamp() + QStringLiteral(".mp4");
    LongRunStart start = co_await m_tools->capture().startRecording(path);
    // The handle is kept in the member because the next toggle needs it to interrupt the process.
    recorder = std::move(start.process);
    m_env.recording = true;
    co_await m_tools->media().beep();
    co_return succeeded(QStringLiteral("Recording started"));
}

} // namespace orvane
