#pragma once

#include <QImage>
#include <QPoint>
#include <QRegion>
#include <QSize>
#include <memory>

namespace platform {

// Writes pixels straight into X windows of the running Qt application, on its own connection
// to the server (the xcb platform): one request per frame, no copy of the window in between.
// For pictures that change every frame. GUI thread.
class X11WindowPixels {
  public:
    X11WindowPixels(); // on the Qt application's X connection, if it has one
    ~X11WindowPixels();
    X11WindowPixels(const X11WindowPixels&) = delete;
    X11WindowPixels& operator=(const X11WindowPixels&) = delete;

    // False when the application is not on an X server: put() then does nothing.
    bool isUsable() const;
    // Puts `region` (image coordinates) of `image`, a 32-bit RGB picture, into `window`, with
    // the image's top-left corner at `at`. False when the window's pixels are not 24- or 32-bit
    // true colour laid out as the image's (the first call for a window asks the server).
    // The request waits in the connection's buffer until flush() or Qt's own next write.
    bool put(unsigned long window, QPoint at, const QImage& image, const QRegion& region);
    // A 32-bit RGB image, black, in memory the X server shares with us: put() then has the
    // server read its pixels where they lie instead of sending them over the connection. Null
    // where the server cannot (no MIT-SHM 1.2, or it runs on another machine).
    QImage createSharedImage(QSize size);
    // Waits until the server has read what put() showed of a shared `image`, so that drawing
    // into it cannot change a frame still on its way. At once for any other image.
    void waitUntilRead(const QImage& image);
    // Sends what was put.
    void flush();
    // Frees what is kept for `window`; call when it is destroyed.
    void forget(unsigned long window);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace platform
