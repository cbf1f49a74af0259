#pragma once

#include <QImage>
#include <QRect>
#include <QRegion>
#include <optional>

class QWidget;

namespace tk {

// Puts freshly drawn pixels of a widget straight on the screen, without a trip through Qt's
// repaint. For canvases that change many times a second (the analyser): there the repaint's
// compositing into the window's backing store and its flush cost several times the drawing.
// The program installs one where the platform allows it (X11); without one, canvases are shown
// by an ordinary update.
class ScreenPresenter {
  public:
    virtual ~ScreenPresenter() = default;
    // Shows `region` (in `widget`'s coordinates, nothing lying over it) of `image`, which holds
    // the whole widget from its top-left corner at one pixel per device pixel. False when it
    // cannot (a scaled screen among others); nothing is shown then.
    // What is presented may wait for flush().
    virtual bool present(const QWidget& widget, const QImage& image, const QRegion& region) = 0;
    // Sends what was presented on its way to the screen.
    virtual void flush() = 0;
};

// While one lives, frames presented go to the screen together when it ends (one write to the
// display server for all the canvases of an animation frame). GUI thread; they nest.
class ScreenFrameBatch {
  public:
    ScreenFrameBatch();
    ~ScreenFrameBatch();
    ScreenFrameBatch(const ScreenFrameBatch&) = delete;
    ScreenFrameBatch& operator=(const ScreenFrameBatch&) = delete;
    // Whether a batch is open: presenting then leaves the flush to its end.
    static bool isOpen();
};

// The presenter canvases use; null (the default) has them repaint through Qt. GUI thread.
void setScreenPresenter(ScreenPresenter* presenter);
ScreenPresenter* screenPresenter();

// The part of `area` (widget coordinates) where the widget itself shows on screen: clipped by
// its ancestors, less what opaque widgets stacked above it cover. None when a widget that is
// not opaque lies over part of it: only a repaint can compose the two.
std::optional<QRegion> unobscuredRegion(const QWidget& widget, const QRect& area);

} // namespace tk
