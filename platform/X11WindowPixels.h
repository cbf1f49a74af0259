#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <memory>
#include <span>

namespace platform {

// Writes pixels straight into X windows of the running Qt application, on its own connection
// to the server (the xcb platform): one request per frame, no copy of the window in between,
// the pixels in memory shared with a local server, else in the request. For pictures that
// change every frame. GUI thread.
class X11WindowPixels {
  public:
    // On the Qt application's X connection, if it has one; `shareMemory` false sends the
    // pixels in the requests even to a server that could share memory.
    explicit X11WindowPixels(bool shareMemory = true);
    ~X11WindowPixels();
    X11WindowPixels(const X11WindowPixels&) = delete;
    X11WindowPixels& operator=(const X11WindowPixels&) = delete;

    // False when the application is not on an X server: put() then does nothing.
    bool isUsable() const;
    // Puts `rects` (image coordinates, y-x banded as a QRegion's) of `image`, a 32-bit RGB
    // picture, into `window`, with the image's top-left corner at `at`. False when the window's
    // pixels are not 24- or 32-bit true colour laid out as the image's (the first call for a window
    // asks the server). The request waits in the connection's buffer until flush() or Qt's own next
    // write.
    bool put(unsigned long window, QPoint at, const QImage& image, std::span<const QRect> rects);
    // Sends what was put; the frame ends here.
    void flush();
    // Frees what is kept for `window`; call when it is destroyed.
    void forget(unsigned long window);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace platform
