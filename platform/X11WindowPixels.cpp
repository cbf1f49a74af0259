/*
 * Draws 32-bit images straight into the application's own X windows, after checking once per
 * window that its visual, depth and byte order match QImage::Format_RGB32 so the bytes can go as
 * they are. put() looks up or builds a per-window Target, then copies the needed rows into
 * X11SharedFrames and names them in one shared-memory put per rectangle. When no shared room is
 * given, it sends whole rows inside PutImage requests, split to the server's request size, with
 * the rectangles set as the graphics context's clip. flush() closes the frame in X11SharedFrames
 * before flushing, and forget() frees a window's context.
 */
#include "X11WindowPixels.h"

#include "X11SharedFrames.h"

#include <QGuiApplication>
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace platform {
namespace {

// The server's description of the visual `id`, or null.
const xcb_visualtype_t* findVisual(const xcb_setup_t* setup, xcb_visualid_t id) {
    // Walks every screen, each allowed depth of it and each visual of that depth until the id
    // matches.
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
    // Looks the depth up in the setup's pixmap formats; a depth the server lists no format for
    // gives 0, which describe() never treats as a match.
    for (auto formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem;
         xcb_format_next(&formats))
        if (formats.data->depth == depth)
            return formats.data->bits_per_pixel;
    return 0;
}

} // namespace

struct X11WindowPixels::Impl {
    struct Target {
        bool matches = false; // the window takes our pixels as they are
        uint8_t depth = 0;
        xcb_gcontext_t gc = 0;
        bool clipped = false; // the context's clip was set
    };

    // Asks the server once how `window` lays out its pixels, and makes its graphics context.
    Target describe(xcb_window_t window) {
        // A default Target has matches false, so a window whose attributes or geometry cannot be
        // read is refused by put() from then on.
        Target target;
        // Each reply call here waits for its own answer before the next request goes out, so
        // describing a window costs two round trips; put() keeps the result in targets so this
        // happens once per window.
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
            // The depth is passed with every put request, so the image is sent at the window's own
            // depth, 24 or 32.
            target.depth = geometry->depth;
        }
        std::free(attributes);
        std::free(geometry);
        // Only a matching window gets a context; put() returns before using one otherwise, and the
        // destructor and forget() free only a non-zero gc.
        if (target.matches) {
            target.gc = xcb_generate_id(connection);
            // Graphics exposures off: the context asks the server for no exposure events.
            const uint32_t noExposures = 0;
            xcb_create_gc(connection, target.gc, window, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
        }
        return target;
    }

    // Handing X11SharedFrames a null connection turns sharing off for the whole object, so
    // shareMemory false always takes the request path in put().
    Impl(xcb_connection_t* c, bool shareMemory)
        : connection(c), frames(shareMemory ? c : nullptr) {}

    // Clips what the window's graphics context draws to `rects`, placed at `at`.
    void clipTo(Target& target, QPoint at, std::span<const QRect> rects) {
        clip.clear();
        for (const QRect& r : rects)
            clip.push_back({static_cast<int16_t>(r.x()), static_cast<int16_t>(r.y()),
                            static_cast<uint16_t>(r.width()), static_cast<uint16_t>(r.height())});
        // The clip origin is `at`, so the rectangles stay in image coordinates and the server
        // moves them to where the image lands in the window.
        xcb_set_clip_rectangles(connection, XCB_CLIP_ORDERING_YX_BANDED, target.gc,
                                static_cast<int16_t>(at.x()), static_cast<int16_t>(at.y()),
                                static_cast<uint32_t>(clip.size()), clip.data());
        target.clipped = true;
    }
    // Lets the window's graphics context draw everywhere again.
    void unclip(Target& target) {
        // Skips a request when no clip is set, which is the usual case for a window that only ever
        // takes the shared path.
        if (!target.clipped)
            return;
        const uint32_t none = XCB_NONE;
        xcb_change_gc(connection, target.gc, XCB_GC_CLIP_MASK, &none);
        target.clipped = false;
    }

    xcb_connection_t* connection;
    X11SharedFrames frames;
    std::unordered_map<xcb_window_t, Target> targets;
    std::vector<xcb_rectangle_t> clip;
};

namespace {

xcb_connection_t* applicationConnection() {
    const auto* x11 =
        qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

} // namespace

X11WindowPixels::X11WindowPixels(bool shareMemory)
    : impl_(std::make_unique<Impl>(applicationConnection(), shareMemory)) {}

X11WindowPixels::~X11WindowPixels() {
    // Without a connection no context was ever made, and there is nothing to free or flush.
    if (!impl_->connection)
        return;
    for (const auto& [window, target] : impl_->targets)
        if (target.gc)
            xcb_free_gc(impl_->connection, target.gc);
    // Freeing a context only buffers the request; the flush sends the frees before the connection
    // is left to Qt.
    xcb_flush(impl_->connection);
}

bool X11WindowPixels::isUsable() const {
    return impl_->connection != nullptr;
}

bool X11WindowPixels::put(unsigned long window, QPoint at, const QImage& image,
                          std::span<const QRect> rects) {
    xcb_connection_t* c = impl_->connection;
    // A null connection, any other image format or window 0 is refused before the server is asked
    // anything.
    if (!c || image.format() != QImage::Format_RGB32 || window == 0)
        return false;
    const auto id = static_cast<xcb_window_t>(window);
    auto found = impl_->targets.find(id);
    if (found == impl_->targets.end())
        found = impl_->targets.emplace(id, impl_->describe(id)).first;
    Impl::Target& target = found->second;
    if (!target.matches)
        return false;
    // The union of all rectangles, clipped to the image, gives the band of rows that is copied or
    // sent: rects on rows 10–19 and 40–49 give rows 10–49, forty rows.
    QRect bounds;
    for (const QRect& r : rects)
        bounds |= r;
    const QRect rows = bounds & image.rect();
    if (rows.isEmpty())
        return true;

    // For Format_RGB32 a row is a whole number of 4-byte pixels, so rowBytes / 4 below is the
    // row's length in pixels, padding included.
    const auto rowBytes = static_cast<uint32_t>(image.bytesPerLine());
    const size_t bytes = size_t(rowBytes) * size_t(rows.height());
    const X11SharedFrames::Space shared = impl_->frames.reserve(bytes);
    // A null data pointer means no sharing or no room left in this frame, and only this call then
    // falls back to the request path.
    if (shared.data) {
        // The rows go to the shared memory once; each rectangle is put from there.
        std::memcpy(shared.data, image.constScanLine(rows.top()), bytes);
        // Each rectangle is cut out by its own source offsets, and a clip left from an earlier
        // request-path put would hide parts of it.
        impl_->unclip(target);
        for (const QRect& r : rects) {
            const QRect part = r & image.rect();
            if (part.isEmpty())
                continue;
            // The source y counts from the first copied row: with rows 10–49 copied, a rectangle
            // starting at row 40 reads from row 30 of the shared block.
            xcb_shm_put_image(
                c, id, target.gc, static_cast<uint16_t>(rowBytes / 4),
                static_cast<uint16_t>(rows.height()), static_cast<uint16_t>(part.x()),
                static_cast<uint16_t>(part.y() - rows.top()), static_cast<uint16_t>(part.width()),
                static_cast<uint16_t>(part.height()), static_cast<int16_t>(at.x() + part.x()),
                static_cast<int16_t>(at.y() + part.y()), target.depth, XCB_IMAGE_FORMAT_Z_PIXMAP, 0,
                impl_->frames.segment(), shared.offset);
        }
        return true;
    }
    // Without shared memory whole rows go in the requests, as many in each as it holds, and the
    // rectangles are the clip: the server keeps what lies in them.
    impl_->clipTo(target, at, rects);
    // The maximum request length is counted in 4-byte units.
    const uint32_t requestBytes = xcb_get_maximum_request_length(c) * 4u;
    constexpr uint32_t kHeaderBytes = 24; // a PutImage request before its data
    // As an example, with 262140 request bytes and rows of 1600 bytes, (262140 − 24) / 1600 gives
    // 163 rows per request; a row too long for one request yields 0, and the put is refused.
    const int rowsPerRequest =
        requestBytes > kHeaderBytes + rowBytes ? int((requestBytes - kHeaderBytes) / rowBytes) : 0;
    if (rowsPerRequest == 0)
        return false;
    // Every request carries full-width rows from the image's left edge; the clip set above keeps
    // only the rectangles' pixels.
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

void X11WindowPixels::flush() {
    if (!impl_->connection)
        return;
    // Ending the frame first lets X11SharedFrames add its fence to the buffer, so the same flush
    // sends it with the frame's requests.
    impl_->frames.endFrame();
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
