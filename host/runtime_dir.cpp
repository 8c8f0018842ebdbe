#include "runtime_dir.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvane {

namespace {

// The folder exists (made here when missing), is a real folder and not a link,
// belongs to us and only we can enter it.
bool isPrivateFolder(const QByteArray &path)
{
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info {};
    const bool ours = ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid()
        && ((info.st_mode & 07777) == 0700 || ::fchmod(fd, 0700) == 0);
    ::close(fd);
    return ours;
}

} // namespace

void usePrivateRuntimeDir()
{
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    QByteArray base = qgetenv("TMPDIR");
    if (base.isEmpty())
        base = "/tmp";
    // One folder per user, kept across starts.
    const QByteArray path = base + "/orvane-runtime-" + QByteArray::number(::getuid());
    if (isPrivateFolder(path)) {
        qputenv("XDG_RUNTIME_DIR", path);
        return;
    }
    // Someone else holds that name: a fresh folder of our own for this run.
    static QTemporaryDir fallback(QFile::decodeName(path) + QStringLiteral("-XXXXXX"));
    if (fallback.isValid())
        qputenv("XDG_RUNTIME_DIR", fallback.path().toLocal8Bit());
}

} // namespace orvane
