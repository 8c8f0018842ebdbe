// Test rigs only, preloaded into xdg-desktop-portal-wlr 0.7 on a machine without a GPU.
// That portal starts a screencast only once wlroots' screencopy has offered a DMA-BUF
// format, which a pixman-rendered sway never does. Every zwlr_screencopy_frame_v1
// listener is wrapped so that its shared-memory "buffer" event is followed by a
// "linux_dmabuf" event of the same size; with no DMA-BUF global the portal then falls
// back to shared-memory buffers for PipeWire, which is the path under test.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdint.h>
#include <string.h>
#include <wayland-client-core.h>

// The frame's events in the order of version 3 of the protocol.
struct frame_events {
    void (*buffer)(void *data, void *frame, uint32_t format, uint32_t width, uint32_t height, uint32_t stride);
    void (*flags)(void *data, void *frame, uint32_t flags);
    void (*ready)(void *data, void *frame, uint32_t sec_hi, uint32_t sec_lo, uint32_t nsec);
    void (*failed)(void *data, void *frame);
    void (*damage)(void *data, void *frame, uint32_t x, uint32_t y, uint32_t width, uint32_t height);
    void (*linux_dmabuf)(void *data, void *frame, uint32_t format, uint32_t width, uint32_t height);
    void (*buffer_done)(void *data, void *frame);
};

static const struct frame_events *portal_events;
static struct frame_events wrapped_events;

// wl_shm formats 0 and 1 are ARGB8888 and XRGB8888; DRM fourccs are used for the rest.
static uint32_t fourcc_of(uint32_t shm_format)
{
    if (shm_format == 0)
        return 0x34325241; // 'AR24'
    if (shm_format == 1)
        return 0x34325258; // 'XR24'
    return shm_format;
}

static void buffer_then_dmabuf(void *data, void *frame, uint32_t format, uint32_t width, uint32_t height,
                               uint32_t stride)
{
    portal_events->buffer(data, frame, format, width, height, stride);
    if (portal_events->linux_dmabuf)
        portal_events->linux_dmabuf(data, frame, fourcc_of(format), width, height);
}

int wl_proxy_add_listener(struct wl_proxy *proxy, void (**implementation)(void), void *data)
{
    static int (*next)(struct wl_proxy *, void (**)(void), void *);
    if (!next)
        next = (int (*)(struct wl_proxy *, void (**)(void), void *))dlsym(RTLD_NEXT, "wl_proxy_add_listener");
    if (strcmp(wl_proxy_get_class(proxy), "zwlr_screencopy_frame_v1") == 0) {
        portal_events = (const struct frame_events *)implementation;
        wrapped_events = *portal_events;
        wrapped_events.buffer = buffer_then_dmabuf;
        implementation = (void (**)(void))&wrapped_events;
    }
    return next(proxy, implementation, data);
}
