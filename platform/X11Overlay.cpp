/*
 * Draws settled snow as a white window that takes no clicks and whose X shape is the set of
 * covered pixels. cover and uncover change a per-pixel byte in state_ and note the pixel in
 * touched_. flush compares each touched pixel with what the server was last sent, then adds or
 * cuts one-pixel rectangles in two shape requests. coverOrder_ and coveredCount_ cap the covered
 * pixels at kMostCovered, uncovering the oldest first.
 */
#include "X11Overlay.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>
#include <algorithm>

namespace platform {

X11Overlay::X11Overlay(Display* display, int width, int height)
    : display_(display), width_(width), height_(height),
      state_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0) {
    const int screen = DefaultScreen(display_);
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True; // no window manager frame, focus or placement
    attributes.background_pixel = WhitePixel(display_, screen);
    attributes.border_pixel = 0;
    window_ =
        XCreateWindow(display_, RootWindow(display_, screen), 0, 0, static_cast<unsigned>(width),
                      static_cast<unsigned>(height), 0, CopyFromParent, InputOutput, CopyFromParent,
                      CWOverrideRedirect | CWBackPixel | CWBorderPixel, &attributes);
    // Empty before it is mapped: nothing shows and nothing is clickable.
    XShapeCombineRectangles(display_, window_, ShapeBounding, 0, 0, nullptr, 0, ShapeSet, Unsorted);
    // The input shape stays empty for good, so pointer events pass to the windows beneath.
    XShapeCombineRectangles(display_, window_, ShapeInput, 0, 0, nullptr, 0, ShapeSet, Unsorted);

    XStoreName(display_, window_, "tarvo snow");
    XClassHint hint{const_cast<char*>("snow"), const_cast<char*>("tarvo")};
    XSetClassHint(display_, window_, &hint);
    // A compositor must not stop compositing the desktop for this screen-sized window.
    const long keepCompositing = 2;
    XChangeProperty(display_, window_, XInternAtom(display_, "_NET_WM_BYPASS_COMPOSITOR", False),
                    XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&keepCompositing), 1);
    // XMapRaised puts the window above its siblings at once; raise() repeats this later.
    XMapRaised(display_, window_);
}

X11Overlay::~X11Overlay() {
    XDestroyWindow(display_, window_);
    // Flushed so the destroy request reaches the server even if nothing else is sent on the
    // display.
    XFlush(display_);
}

void X11Overlay::change(int x, int y, bool covered) {
    std::uint8_t& bits = state_[index(x, y)];
    // If the pixel is already in that state, nothing changes: repeated covers neither count twice
    // nor add to the order list.
    if (static_cast<bool>(bits & kCovered) == covered)
        return;
    bits = static_cast<std::uint8_t>(covered ? bits | kCovered : bits & ~kCovered);
    const auto at = static_cast<std::uint32_t>(index(x, y));
    // kTouched keeps a pixel in touched_ just once per flush, however often it flips.
    if (!(bits & kTouched)) {
        bits |= kTouched;
        touched_.push_back(at);
    }
    // When a pixel is uncovered, only the count changes; its entry stays in coverOrder_ until it
    // is dropped or reaches the front.
    if (!covered) {
        --coveredCount_;
        return;
    }
    ++coveredCount_;
    coverOrder_.push_back(at);
    // Example: with 1500 covered, a new cover makes 1501, so the front entry is taken. If it is
    // still covered, the recursive uncover brings the count back to 1500; an entry whose pixel is
    // already uncovered is just discarded, and the loop goes on.
    while (coveredCount_ > kMostCovered) {
        const std::uint32_t oldest = coverOrder_.front();
        coverOrder_.pop_front();
        // index is y * width + x, so x is the remainder and y the quotient: with width 1920, index
        // 3845 gives x 5 and y 2.
        if (state_[oldest] & kCovered)
            change(static_cast<int>(oldest % static_cast<std::uint32_t>(width_)),
                   static_cast<int>(oldest / static_cast<std::uint32_t>(width_)), false);
    }
    // Flakes cover and uncover a pixel every few frames: their entries are dropped now and
    // then, so that the list stays near the number covered.
    if (coverOrder_.size() > 4 * kMostCovered)
        std::erase_if(coverOrder_, [this](std::uint32_t i) { return !(state_[i] & kCovered); });
}

void X11Overlay::uncoverRect(int left, int top, int width, int height) {
    // Right and bottom are clipped before left and top are raised, so a rectangle starting off the
    // left edge keeps its true right edge: left -10 and width 30 give x 0..19.
    const int right = std::min(left + width, width_);
    const int bottom = std::min(top + height, height_);
    left = std::max(left, 0);
    top = std::max(top, 0);
    // Nothing is done for an empty rectangle or one wholly off screen.
    if (left >= right || top >= bottom)
        return;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x)
            uncover(x, y);
    }
}

void X11Overlay::raise() {
    XRaiseWindow(display_, window_);
}

void X11Overlay::flush() {
    std::vector<XRectangle> shown;
    std::vector<XRectangle> hidden;
    for (const std::uint32_t i : touched_) {
        std::uint8_t& bits = state_[i];
        const bool covered = bits & kCovered;
        // Only pixels whose covered state differs from what the server has get a rectangle; a
        // pixel covered and uncovered again between flushes sends nothing.
        if (covered != static_cast<bool>(bits & kShown)) {
            const XRectangle pixel{static_cast<short>(i % static_cast<std::uint32_t>(width_)),
                                   static_cast<short>(i / static_cast<std::uint32_t>(width_)), 1,
                                   1};
            (covered ? shown : hidden).push_back(pixel);
        }
        // kShown now matches kCovered, and kTouched is cleared for the next round.
        bits = static_cast<std::uint8_t>(covered ? kCovered | kShown : 0);
    }
    touched_.clear();
    // Each kind goes in one request, skipped when empty; after both, the window's shape equals the
    // covered pixels.
    if (!hidden.empty())
        XShapeCombineRectangles(display_, window_, ShapeBounding, 0, 0, hidden.data(),
                                static_cast<int>(hidden.size()), ShapeSubtract, Unsorted);
    if (!shown.empty())
        XShapeCombineRectangles(display_, window_, ShapeBounding, 0, 0, shown.data(),
                                static_cast<int>(shown.size()), ShapeUnion, Unsorted);
    // Xlib buffers requests; this pushes both shape changes to the server now.
    XFlush(display_);
}

} // namespace platform
