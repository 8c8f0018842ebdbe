#pragma once
// A step that cannot be carried out on this desktop. Unlike other errors, whose
// text follows "Execution error: ", its message is the failed outcome as is
// (for example "Missing program: xdotool (install the xdotool package)").
#include <QString>
#include <stdexcept>

namespace orvane {

class StepFailure : public std::runtime_error {
public:
    explicit StepFailure(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

} // namespace orvane
