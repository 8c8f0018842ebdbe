#include "host/wayland/pipewire_capture.h"

#include <pipewire/pipewire.h>
#include <spa/param/video/format-utils.h>
#include <spa/param/video/type-info.h>

#include <unistd.h>
#include <cstring>
#include <limits>

namespace orvane::host {

namespace {

void initPipeWire()
{
    static std::once_flag once;
    std::call_once(once, [] { pw_init(nullptr, nullptr); });
}

// The layouts the encoder takes, by the format's byte order in memory.
std::optional<RawFrame::Layout> layoutOf(uint32_t format)
{
    switch (format) {
    case SPA_VIDEO_FORMAT_BGRx:
    case SPA_VIDEO_FORMAT_BGRA: return RawFrame::Layout::BGRX;
    case SPA_VIDEO_FORMAT_xRGB:
    case SPA_VIDEO_FORMAT_ARGB: return RawFrame::Layout::XRGB;
    default: return std::nullopt;
    }
}

} // namespace

struct PipeWireCapture::Events {
    static void paramChanged(void *data, uint32_t id, const spa_pod *param)
    {
        auto *self = static_cast<PipeWireCapture *>(data);
        if (!param || id != SPA_PARAM_Format)
            return;
        spa_video_info_raw info{};
        if (spa_format_video_raw_parse(param, &info) < 0)
            return;
        const auto layout = layoutOf(info.format);
        const bool fits = info.size.width > 0 && info.size.height > 0 && info.size.width <= uint32_t(kMaxSide)
            && info.size.height <= uint32_t(kMaxSide);
        self->m_formatKnown = layout && fits;
        if (!self->m_formatKnown)
            return;
        self->m_width = int(info.size.width);
        self->m_height = int(info.size.height);
        self->m_layout = *layout;
        // Plain memory, which every compositor can give and a GPU-less machine can read.
        uint8_t buffer[256];
        spa_pod_builder builder = SPA_POD_BUILDER_INIT(buffer, sizeof buffer);
        const spa_pod *params[] = {static_cast<const spa_pod *>(spa_pod_builder_add_object(
            &builder, SPA_TYPE_OBJECT_ParamBuffers, SPA_PARAM_Buffers, SPA_PARAM_BUFFERS_dataType,
            SPA_POD_CHOICE_FLAGS_Int((1 << SPA_DATA_MemFd) | (1 << SPA_DATA_MemPtr))))};
        pw_stream_update_params(self->m_stream, params, 1);
    }

    static void process(void *data)
    {
        auto *self = static_cast<PipeWireCapture *>(data);
        // Only the newest buffer matters: older ones go straight back.
        pw_buffer *newest = nullptr;
        while (pw_buffer *next = pw_stream_dequeue_buffer(self->m_stream)) {
            if (newest)
                pw_stream_queue_buffer(self->m_stream, newest);
            newest = next;
        }
        if (!newest)
            return;
        if (self->m_formatKnown)
            self->copyOut(newest->buffer);
        pw_stream_queue_buffer(self->m_stream, newest);
    }

    static void stateChanged(void *data, pw_stream_state, pw_stream_state state, const char *error)
    {
        auto *self = static_cast<PipeWireCapture *>(data);
        if (state == PW_STREAM_STATE_STREAMING && !self->m_streaming) {
            self->m_streaming = true;
            QMetaObject::invokeMethod(
                self,
                [self, run = self->m_run.load()] {
                    if (run == self->m_run)
                        Q_EMIT self->streaming();
                },
                Qt::QueuedConnection);
        }
        QString reason;
        if (state == PW_STREAM_STATE_ERROR)
            reason = QStringLiteral("stream error: ") + QString::fromUtf8(error ? error : "unknown");
        else if (state == PW_STREAM_STATE_UNCONNECTED && self->m_streaming)
            reason = QStringLiteral("the stream was disconnected");
        if (!reason.isEmpty())
            QMetaObject::invokeMethod(
                self,
                [self, reason, run = self->m_run.load()] {
                    if (run == self->m_run) // not a stream stopped since
                        Q_EMIT self->ended(reason);
                },
                Qt::QueuedConnection);
    }

    static const pw_stream_events table;
};

const pw_stream_events PipeWireCapture::Events::table = [] {
    pw_stream_events events{};
    events.version = PW_VERSION_STREAM_EVENTS;
    events.state_changed = &Events::stateChanged;
    events.param_changed = &Events::paramChanged;
    events.process = &Events::process;
    return events;
}();

PipeWireCapture::PipeWireCapture(QObject *parent) : QObject(parent) {}

PipeWireCapture::~PipeWireCapture() { stop(); }

qsizetype PipeWireCapture::rowBytesFor(int width, int height, qint64 stride, qint64 offset, qint64 size, qint64 maxSize)
{
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
        return 0;
    const qint64 row = qint64(width) * 4;
    if (stride == 0)
        stride = row;
    if (stride < row || stride > row * 4 || offset < 0 || size <= 0 || maxSize <= 0 || offset > maxSize)
        return 0;
    // The last row needs only its pixels, not the whole stride.
    const qint64 needed = stride * (height - 1) + row;
    if (needed > size || offset + needed > maxSize)
        return 0;
    return qsizetype(stride);
}

void PipeWireCapture::copyOut(const spa_buffer *buffer)
{
    if (!buffer || buffer->n_datas < 1)
        return;
    const spa_data &d = buffer->datas[0];
    if (!d.data || !d.chunk || (d.chunk->flags & SPA_CHUNK_FLAG_CORRUPTED))
        return;
    const qsizetype stride = rowBytesFor(m_width, m_height, d.chunk->stride, d.chunk->offset, d.chunk->size,
                                         qint64(d.maxsize));
    if (!stride)
        return; // an empty buffer (some compositors send them for cursor moves) or a bad one
    const auto *source = static_cast<const unsigned char *>(d.data) + d.chunk->offset;
    const size_t row = size_t(m_width) * 4;
    m_back.pixels.resize(row * size_t(m_height));
    for (int y = 0; y < m_height; ++y)
        std::memcpy(m_back.pixels.data() + row * size_t(y), source + size_t(stride) * size_t(y), row);
    m_back.width = m_width;
    m_back.height = m_height;
    m_back.layout = m_layout;
    {
        std::lock_guard lock(m_mutex);
        std::swap(m_back, m_fresh);
        m_hasFresh = true;
    }
    if (!m_changed.exchange(true))
        emitFromStream(&PipeWireCapture::changed);
    if (m_frames.fetch_add(1) == 0)
        emitFromStream(&PipeWireCapture::firstFrame);
}

void PipeWireCapture::emitFromStream(void (PipeWireCapture::*signal)())
{
    QMetaObject::invokeMethod(
        this,
        [this, signal, run = m_run.load()] {
            if (run == m_run)
                Q_EMIT(this->*signal)();
        },
        Qt::QueuedConnection);
}

std::optional<RawFrame> PipeWireCapture::latest()
{
    {
        std::lock_guard lock(m_mutex);
        if (m_hasFresh) {
            std::swap(m_front, m_fresh);
            m_hasFresh = false;
        }
    }
    if (m_front.pixels.empty())
        return std::nullopt;
    return RawFrame{m_front.pixels.data(), m_front.width, m_front.height, m_front.width * 4, m_front.layout};
}

bool PipeWireCapture::start(int fd, quint32 node, QString *error)
{
    stop();
    initPipeWire();
    auto failWith = [&](const char *text) {
        if (error)
            *error = QString::fromLatin1(text);
        stop();
        return false;
    };
    m_loop = pw_thread_loop_new("orvane-capture", nullptr);
    if (!m_loop) {
        ::close(fd);
        return failWith("no PipeWire thread");
    }
    m_context = pw_context_new(pw_thread_loop_get_loop(m_loop), nullptr, 0);
    if (!m_context) {
        ::close(fd);
        return failWith("no PipeWire context");
    }
    if (pw_thread_loop_start(m_loop) < 0) {
        ::close(fd);
        return failWith("the PipeWire thread did not start");
    }
    pw_thread_loop_lock(m_loop);
    m_core = pw_context_connect_fd(m_context, fd, nullptr, 0); // owns fd from here, even on failure
    if (!m_core) {
        pw_thread_loop_unlock(m_loop);
        return failWith("could not connect to PipeWire");
    }
    m_stream = pw_stream_new(m_core, "orvane-screen",
                             pw_properties_new(PW_KEY_MEDIA_TYPE, "Video", PW_KEY_MEDIA_CATEGORY, "Capture",
                                               PW_KEY_MEDIA_ROLE, "Screen", nullptr));
    if (!m_stream) {
        pw_thread_loop_unlock(m_loop);
        return failWith("could not make a PipeWire stream");
    }
    auto *hook = new spa_hook{};
    m_listener = hook;
    pw_stream_add_listener(m_stream, hook, &Events::table, this);

    uint8_t buffer[1024];
    spa_pod_builder builder = SPA_POD_BUILDER_INIT(buffer, sizeof buffer);
    spa_rectangle defaultSize = SPA_RECTANGLE(1920, 1080), minSize = SPA_RECTANGLE(1, 1),
                  maxSize = SPA_RECTANGLE(uint32_t(kMaxSide), uint32_t(kMaxSide));
    spa_fraction defaultRate = SPA_FRACTION(30, 1), minRate = SPA_FRACTION(0, 1), maxRate = SPA_FRACTION(60, 1);
    const spa_pod *params[] = {static_cast<const spa_pod *>(spa_pod_builder_add_object(
        &builder, SPA_TYPE_OBJECT_Format, SPA_PARAM_EnumFormat, SPA_FORMAT_mediaType, SPA_POD_Id(SPA_MEDIA_TYPE_video),
        SPA_FORMAT_mediaSubtype, SPA_POD_Id(SPA_MEDIA_SUBTYPE_raw), SPA_FORMAT_VIDEO_format,
        SPA_POD_CHOICE_ENUM_Id(5, SPA_VIDEO_FORMAT_BGRx, SPA_VIDEO_FORMAT_BGRx, SPA_VIDEO_FORMAT_BGRA,
                               SPA_VIDEO_FORMAT_xRGB, SPA_VIDEO_FORMAT_ARGB),
        SPA_FORMAT_VIDEO_size, SPA_POD_CHOICE_RANGE_Rectangle(&defaultSize, &minSize, &maxSize),
        SPA_FORMAT_VIDEO_framerate, SPA_POD_CHOICE_RANGE_Fraction(&defaultRate, &minRate, &maxRate)))};
    const int connected = pw_stream_connect(m_stream, PW_DIRECTION_INPUT, node,
                                            pw_stream_flags(PW_STREAM_FLAG_AUTOCONNECT | PW_STREAM_FLAG_MAP_BUFFERS),
                                            params, 1);
    pw_thread_loop_unlock(m_loop);
    if (connected < 0)
        return failWith("the PipeWire stream did not connect");
    return true;
}

void PipeWireCapture::stop()
{
    if (m_loop) {
        pw_thread_loop_lock(m_loop);
        if (m_stream)
            pw_stream_destroy(m_stream);
        if (m_core)
            pw_core_disconnect(m_core);
        pw_thread_loop_unlock(m_loop);
        pw_thread_loop_stop(m_loop);
    }
    if (m_context)
        pw_context_destroy(m_context);
    if (m_loop)
        pw_thread_loop_destroy(m_loop);
    delete static_cast<spa_hook *>(m_listener);
    m_listener = nullptr;
    m_stream = nullptr;
    m_core = nullptr;
    m_context = nullptr;
    m_loop = nullptr;
    ++m_run;
    m_front = {};
    m_formatKnown = false;
    m_streaming = false;
    m_changed = false;
    m_frames = 0;
    std::lock_guard lock(m_mutex);
    m_hasFresh = false;
}

} // namespace orvane::host
