#include "open_file_limit.h"

#include "logging.h"

#include <QDebug>
#include <cerrno>
#include <cstring>
#include <sys/resource.h>

namespace orvane {

void raiseOpenFileLimit()
{
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) {
        qCWarning(lcHost).noquote() << "Could not read the open file limit:" << std::strerror(errno);
        return;
    }
    if (limit.rlim_cur == limit.rlim_max) {
        qCInfo(lcHost).noquote() << "Open file limit:" << quint64(limit.rlim_cur);
        return;
    }
    const rlim_t before = limit.rlim_cur;
    limit.rlim_cur = limit.rlim_max;
    if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) {
        qCWarning(lcHost).noquote() << "Could not raise the open file limit from" << quint64(before) << "to"
                                    << quint64(limit.rlim_max) << "-" << std::strerror(errno);
        return;
    }
    qCInfo(lcHost).noquote() << "Open file limit raised from" << quint64(before) << "to" << quint64(limit.rlim_max);
}

} // namespace orvane
