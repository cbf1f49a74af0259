#include "X11WindowPixels.h"

#include <QGuiApplication>
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace platform {
namespace {

// The server's description of the visual `id`, or null.
const xcb_visualtype_t* findVisual(const xcb_setup_t* setup, xcb_visualid_t id) {
    for (auto screens = xcb_setup_roots_iterator(setup); screens.rem; xcb_screen_next(&screens))
        for (auto depths = xcb_screen_allowed_depths_iterator(screens.data); depths.rem;
             xcb_depth_next(&depths))
            for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem;
                 xcb_visualtype_next(&visuals))
                if (visuals.data->visual_id == id)
                    return visuals.data;
    return nullptr;
}

// Bits per pixel of Z-pixmap images at `depth`, or 0.
int bitsPerPixel(const xcb_setup_t* setup, uint8_t depth) {
    for (auto formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem;
         xcb_format_next(&formats))
        if (formats.data->depth == depth)
            return formats.data->bits_per_pixel;
    return 0;
}

// Whether the server can read images from memory we share with it: it has MIT-SHM 1.2 (which
// takes the memory as a file descriptor) and we reach it through a local socket, the only kind
// that carries descriptors. Asks the server once.
bool serverSharesMemory(xcb_connection_t* c) {
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(c, &xcb_shm_id);
    if (!extension || !extension->present)
        return false;
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (getsockname(xcb_get_file_descriptor(c), reinterpret_cast<sockaddr*>(&address), &length) !=
            0 ||
        address.ss_family != AF_UNIX)
        return false;
    auto* version = xcb_shm_query_version_reply(c, xcb_shm_query_version(c), nullptr);
    const bool usable = version && (version->major_version > 1 ||
                                    (version->major_version == 1 && version->minor_version >= 2));
    std::free(version);
    return usable;
}

// Memory the server reads images from (MIT-SHM segments). Shared with the images' cleanup,
// which may run after the pixels object is gone.
struct SharedSegments {
    struct Segment {
        const uchar* base = nullptr;
        size_t bytes = 0;
        xcb_shm_seg_t id = 0;
        // A request sent after the segment's last put: its reply means the server has read it.
        std::optional<xcb_get_input_focus_cookie_t> read;
    };

    Segment* find(const uchar* bits) {
        for (Segment& segment : segments)
            if (bits >= segment.base && bits < segment.base + segment.bytes)
                return &segment;
        return nullptr;
    }

    xcb_connection_t* connection = nullptr; // null once the pixels object is gone
    std::vector<Segment> segments;
};

// What an image made by createSharedImage needs to let its memory go.
struct SegmentRelease {
    std::weak_ptr<SharedSegments> owner;
    uchar* base;
    size_t bytes;
};

void releaseSegment(void* info) {
    std::unique_ptr<SegmentRelease> release(static_cast<SegmentRelease*>(info));
    if (const auto owner = release->owner.lock(); owner && owner->connection) {
        auto& segments = owner->segments;
        const auto found = std::find_if(segments.begin(), segments.end(),
                                        [&](const auto& s) { return s.base == release->base; });
        if (found != segments.end()) {
            if (found->read)
                xcb_discard_reply(owner->connection, found->read->sequence);
            // The server keeps its own mapping until it has handled the detach, after any put.
            xcb_shm_detach(owner->connection, found->id);
            segments.erase(found);
        }
    }
    munmap(release->base, release->bytes);
}

} // namespace

struct X11WindowPixels::Impl {
    struct Target {
        bool matches = false; // the window takes our pixels as they are
        uint8_t depth = 0;
        xcb_gcontext_t gc = 0;
        bool clipped = false; // the context has a clip
    };

    // Asks the server once how `window` lays out its pixels, and makes its graphics context.
    Target describe(xcb_window_t window) {
        Target target;
        auto* attributes = xcb_get_window_attributes_reply(
            connection, xcb_get_window_attributes(connection, window), nullptr);
        auto* geometry =
            xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
        if (attributes && geometry) {
            const xcb_setup_t* setup = xcb_get_setup(connection);
            const xcb_visualtype_t* visual = findVisual(setup, attributes->visual);
            // QImage::Format_RGB32 in memory: blue, green, red, then an unused byte.
            target.matches = visual && visual->_class == XCB_VISUAL_CLASS_TRUE_COLOR &&
                             visual->red_mask == 0xFF0000 && visual->green_mask == 0xFF00 &&
                             visual->blue_mask == 0xFF &&
                             (geometry->depth == 24 || geometry->depth == 32) &&
                             bitsPerPixel(setup, geometry->depth) == 32 &&
                             setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST &&
                             Q_BYTE_ORDER == Q_LITTLE_ENDIAN;
            target.depth = geometry->depth;
        }
        std::free(attributes);
        std::free(geometry);
        if (target.matches) {
            target.gc = xcb_generate_id(connection);
            const uint32_t noExposures = 0;
            xcb_create_gc(connection, target.gc, window, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
        }
        return target;
    }

    // Sets the clip of `target`'s context to `region` (image coordinates, image at `at`), or
    // takes it away.
    void clipTo(Target& target, QPoint at, const QRegion* region) {
        if (!region) {
            if (target.clipped) {
                const uint32_t none = XCB_NONE;
                xcb_change_gc(connection, target.gc, XCB_GC_CLIP_MASK, &none);
                target.clipped = false;
            }
            return;
        }
        clip.clear();
        for (const QRect& r : *region)
            clip.push_back({static_cast<int16_t>(r.x()), static_cast<int16_t>(r.y()),
                            static_cast<uint16_t>(r.width()), static_cast<uint16_t>(r.height())});
        xcb_set_clip_rectangles(connection, XCB_CLIP_ORDERING_YX_BANDED, target.gc,
                                static_cast<int16_t>(at.x()), static_cast<int16_t>(at.y()),
                                static_cast<uint32_t>(clip.size()), clip.data());
        target.clipped = true;
    }

    // The segment an image made by createSharedImage lies in; null for any other image.
    SharedSegments::Segment* sharedSegmentOf(const QImage& image) {
        SharedSegments::Segment* segment = shared->find(image.constBits());
        if (!segment || image.bytesPerLine() != qsizetype(image.width()) * 4 ||
            image.constBits() + image.sizeInBytes() > segment->base + segment->bytes)
            return nullptr;
        return segment;
    }

    xcb_connection_t* connection = nullptr;
    std::unordered_map<xcb_window_t, Target> targets;
    std::vector<xcb_rectangle_t> clip;
    std::shared_ptr<SharedSegments> shared = std::make_shared<SharedSegments>();
    std::optional<bool> sharesMemory; // asked on the first shared image
};

X11WindowPixels::X11WindowPixels() : impl_(std::make_unique<Impl>()) {
    const auto* x11 =
        qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    impl_->connection = x11 ? x11->connection() : nullptr;
    impl_->shared->connection = impl_->connection;
}

X11WindowPixels::~X11WindowPixels() {
    impl_->shared->connection = nullptr; // images still alive only unmap their memory
    if (!impl_->connection)
        return;
    for (const auto& segment : impl_->shared->segments) {
        if (segment.read)
            xcb_discard_reply(impl_->connection, segment.read->sequence);
        xcb_shm_detach(impl_->connection, segment.id);
    }
    for (const auto& [window, target] : impl_->targets)
        if (target.gc)
            xcb_free_gc(impl_->connection, target.gc);
    xcb_flush(impl_->connection);
}

bool X11WindowPixels::isUsable() const {
    return impl_->connection != nullptr;
}

bool X11WindowPixels::put(unsigned long window, QPoint at, const QImage& image,
                          const QRegion& region) {
    xcb_connection_t* c = impl_->connection;
    if (!c || image.format() != QImage::Format_RGB32 || window == 0)
        return false;
    const auto id = static_cast<xcb_window_t>(window);
    auto found = impl_->targets.find(id);
    if (found == impl_->targets.end())
        found = impl_->targets.emplace(id, impl_->describe(id)).first;
    Impl::Target& target = found->second;
    if (!target.matches)
        return false;
    const QRect rows = region.boundingRect() & image.rect();
    if (rows.isEmpty())
        return true;

    if (SharedSegments::Segment* segment = impl_->sharedSegmentOf(image)) {
        // The server copies each rectangle from the shared image: no pixels on the connection.
        impl_->clipTo(target, at, nullptr);
        const auto offset = static_cast<uint32_t>(image.constBits() - segment->base);
        for (const QRect& r : region) {
            const QRect part = r & image.rect();
            if (part.isEmpty())
                continue;
            xcb_shm_put_image(
                c, id, target.gc, static_cast<uint16_t>(image.width()),
                static_cast<uint16_t>(image.height()), static_cast<uint16_t>(part.x()),
                static_cast<uint16_t>(part.y()), static_cast<uint16_t>(part.width()),
                static_cast<uint16_t>(part.height()), static_cast<int16_t>(at.x() + part.x()),
                static_cast<int16_t>(at.y() + part.y()), target.depth, XCB_IMAGE_FORMAT_Z_PIXMAP, 0,
                segment->id, offset);
        }
        // The server answers requests in order: this one's reply means the puts are done.
        if (segment->read)
            xcb_discard_reply(c, segment->read->sequence);
        segment->read = xcb_get_input_focus(c);
        return true;
    }

    // The region becomes the clip; whole rows go out, and the server keeps what lies in it.
    impl_->clipTo(target, at, &region);
    const auto rowBytes = static_cast<uint32_t>(image.bytesPerLine());
    const uint32_t requestBytes = xcb_get_maximum_request_length(c) * 4u;
    constexpr uint32_t kHeaderBytes = 24; // a PutImage request before its data
    const int rowsPerRequest =
        requestBytes > kHeaderBytes + rowBytes ? int((requestBytes - kHeaderBytes) / rowBytes) : 0;
    if (rowsPerRequest == 0)
        return false;
    for (int top = rows.top(); top <= rows.bottom(); top += rowsPerRequest) {
        const int count = std::min(rowsPerRequest, rows.bottom() + 1 - top);
        xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, id, target.gc,
                      static_cast<uint16_t>(image.width()), static_cast<uint16_t>(count),
                      static_cast<int16_t>(at.x()), static_cast<int16_t>(at.y() + top), 0,
                      target.depth, rowBytes * static_cast<uint32_t>(count),
                      image.constScanLine(top));
    }
    return true;
}

QImage X11WindowPixels::createSharedImage(QSize size) {
    xcb_connection_t* c = impl_->connection;
    if (!c || size.isEmpty())
        return {};
    if (!impl_->sharesMemory)
        impl_->sharesMemory = serverSharesMemory(c);
    if (!*impl_->sharesMemory)
        return {};
    const qsizetype rowBytes = qsizetype(size.width()) * 4;
    const auto bytes = static_cast<size_t>(rowBytes * size.height());
    const int fd = memfd_create("tarvo-frame", MFD_CLOEXEC);
    if (fd < 0)
        return {};
    void* memory = MAP_FAILED;
    if (ftruncate(fd, static_cast<off_t>(bytes)) == 0)
        memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (memory == MAP_FAILED) {
        close(fd);
        return {};
    }
    // The server maps the memory read-only; xcb closes the descriptor once it is sent.
    const xcb_shm_seg_t id = xcb_generate_id(c);
    if (xcb_generic_error_t* error =
            xcb_request_check(c, xcb_shm_attach_fd_checked(c, id, fd, 1))) {
        std::free(error);
        munmap(memory, bytes);
        return {};
    }
    auto* base = static_cast<uchar*>(memory);
    impl_->shared->segments.push_back({base, bytes, id, std::nullopt});
    QImage image(base, size.width(), size.height(), rowBytes, QImage::Format_RGB32, &releaseSegment,
                 new SegmentRelease{impl_->shared, base, bytes});
    image.fill(Qt::black);
    return image;
}

void X11WindowPixels::waitUntilRead(const QImage& image) {
    SharedSegments::Segment* segment = impl_->sharedSegmentOf(image);
    if (!segment || !segment->read)
        return;
    // Long answered in the common case: the next frame comes tens of milliseconds later.
    std::free(xcb_get_input_focus_reply(impl_->connection, *segment->read, nullptr));
    segment->read.reset();
}

void X11WindowPixels::flush() {
    if (impl_->connection)
        xcb_flush(impl_->connection);
}

void X11WindowPixels::forget(unsigned long window) {
    const auto found = impl_->targets.find(static_cast<xcb_window_t>(window));
    if (found == impl_->targets.end())
        return;
    if (found->second.gc && impl_->connection)
        xcb_free_gc(impl_->connection, found->second.gc); // it outlives its window otherwise
    impl_->targets.erase(found);
}

} // namespace platform
