#include "bench/capture/frame_watcher.h"

#include "services/mjpeg/mjpeg_parser.h"

#include <QCoreApplication>
#include <QThread>
#include <arpa/inet.h>
#include <cstdlib>
#include <netinet/in.h>
#include <sys/socket.h>
#include <turbojpeg.h>
#include <unistd.h>
#include <vector>

namespace {

bool near(quint32 a, quint32 b)
{
    return std::abs(qRed(a) - qRed(b)) < 40 && std::abs(qGreen(a) - qGreen(b)) < 40
        && std::abs(qBlue(a) - qBlue(b)) < 40;
}

} // namespace

FrameWatcher::FrameWatcher(quint16 port, QByteArray target, QPointF probe)
    : m_probe(probe), m_thread([this, port, target] { run(port, target); })
{}

FrameWatcher::~FrameWatcher()
{
    m_stop = true;
    if (const int fd = m_fd; fd >= 0)
        ::shutdown(fd, SHUT_RDWR);
    m_thread.join();
    if (m_fd >= 0)
        ::close(m_fd);
}

QSize FrameWatcher::frameSize()
{
    std::lock_guard lock(m_lock);
    return m_size;
}

void FrameWatcher::run(quint16 port, QByteArray target)
{
    m_tid = pid_t(::gettid());
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    int fd = -1;
    while (!m_stop && Clock::now() < deadline) {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0)
            break;
        ::close(fd);
        fd = -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (fd < 0)
        return;
    m_fd = fd;
    const QByteArray request = "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    ::send(fd, request.constData(), size_t(request.size()), MSG_NOSIGNAL);
    orvane::MjpegParser parser;
    bool headDone = false;
    bool chunked = false; // ffmpeg's HTTP server sends its body in chunks
    QByteArray head;
    QByteArray chunkText;    // chunked: bytes not yet taken apart
    qsizetype chunkLeft = 0; // chunked: body bytes left in the current chunk
    char chunk[65536];
    while (!m_stop) {
        const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n <= 0)
            return;
        QByteArrayView bytes(chunk, n);
        if (!headDone) {
            head.append(bytes.data(), bytes.size());
            const qsizetype end = head.indexOf("\r\n\r\n");
            if (end < 0)
                continue;
            headDone = true;
            chunked = head.first(end).toLower().contains("transfer-encoding: chunked");
            bytes = QByteArrayView(head).sliced(end + 4);
        }
        QByteArray body;
        if (chunked) {
            chunkText.append(bytes.data(), bytes.size());
            for (;;) {
                if (chunkLeft > 0) {
                    const qsizetype take = std::min(chunkLeft, chunkText.size());
                    body.append(chunkText.first(take));
                    chunkText.remove(0, take);
                    chunkLeft -= take;
                    if (chunkLeft > 0)
                        break;
                }
                // "\r\n" after a chunk, then "<hex size>\r\n"
                while (chunkText.startsWith("\r\n"))
                    chunkText.remove(0, 2);
                const qsizetype line = chunkText.indexOf("\r\n");
                if (line < 0)
                    break;
                chunkLeft = chunkText.first(line).toLongLong(nullptr, 16);
                chunkText.remove(0, line + 2);
                if (chunkLeft == 0)
                    break;
            }
            bytes = body;
        }
        const auto result = parser.feed(bytes);
        const auto at = Clock::now();
        for (const QByteArray &jpeg : result.frames)
            note(jpeg, at);
        head.clear();
        if (result.error)
            return;
    }
}

void FrameWatcher::note(const QByteArray &jpeg, Clock::time_point at)
{
    ++m_frames;
    m_jpegBytes += jpeg.size();
    // An eighth of the size is enough to read one colour, and cheap.
    tjhandle handle = tjInitDecompress();
    int width = 0, height = 0, subsampling = 0, colourspace = 0;
    quint32 rgb = 0;
    auto *data = reinterpret_cast<const unsigned char *>(jpeg.constData());
    if (tjDecompressHeader3(handle, data, jpeg.size(), &width, &height, &subsampling, &colourspace) == 0) {
        const int w = TJSCALED(width, (tjscalingfactor{1, 8})), h = TJSCALED(height, (tjscalingfactor{1, 8}));
        std::vector<unsigned char> pixels(size_t(w) * size_t(h) * 3);
        if (tjDecompress2(handle, data, jpeg.size(), pixels.data(), w, 0, h, TJPF_RGB, TJFLAG_FASTDCT) == 0) {
            const int x = std::clamp(int(m_probe.x() * w), 0, w - 1), y = std::clamp(int(m_probe.y() * h), 0, h - 1);
            const unsigned char *p = pixels.data() + (size_t(y) * size_t(w) + size_t(x)) * 3;
            rgb = qRgb(p[0], p[1], p[2]);
        }
    }
    tjDestroy(handle);
    std::lock_guard lock(m_lock);
    m_size = QSize(width, height);
    m_arrivals.push_back({at, rgb});
    while (m_arrivals.size() > 64)
        m_arrivals.pop_front();
}

std::optional<FrameWatcher::Clock::time_point> FrameWatcher::waitForColour(quint32 rgb, Clock::time_point since,
                                                                           std::chrono::milliseconds limit)
{
    const auto deadline = Clock::now() + limit;
    while (Clock::now() < deadline) {
        {
            std::lock_guard lock(m_lock);
            for (const Arrival &a : m_arrivals)
                if (a.at > since && near(a.rgb, rgb))
                    return a.at;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        QThread::usleep(200);
    }
    return std::nullopt;
}
