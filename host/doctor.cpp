#include "doctor.h"

#include "services/connection_check/connection_check.h"

#include <QTextStream>
#include <QCoro/QCoroTask>

namespace orvane {

int runDoctor(const CliOptions &options)
{
    ConnectionCheckInputs inputs = connectionCheckInputs();
    if (options.port && *options.port != 0)
        inputs.linkPort = *options.port;
    // The check's firewalld questions need an event loop; waitFor runs one.
    const ConnectionCheckReport report = QCoro::waitFor(runConnectionCheck(inputs));
    QTextStream(stdout) << connectionCheckText(report);
    return report.hasProblem() ? 1 : 0;
}

} // namespace orvane
