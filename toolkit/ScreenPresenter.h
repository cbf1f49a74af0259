#pragma once

#include <QImage>
#include <QRect>
#include <QRegion>
#include <optional>
#include <span>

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
    // Shows `rects` (in `widget`'s coordinates, y-x banded as a QRegion's, nothing lying over
    // them) of `image`, which holds the whole widget from its top-left corner at one pixel per
    // device pixel. False when it cannot (a scaled screen among others); nothing is shown then.
    // What is presented may wait for flush().
    virtual bool present(const QWidget& widget, const QImage& image,
                         std::span<const QRect> rects) = 0;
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

// The widget whose X window (or other native window) `widget` is drawn in: its own if it has
// one, else its nearest ancestor's; null when none has one yet.
const QWidget* nativeHost(const QWidget& widget);

// The presenter canvases use; null (the default) has them repaint through Qt. GUI thread.
void setScreenPresenter(ScreenPresenter* presenter);
ScreenPresenter* screenPresenter();

// An area of a widget as it is cut down, as y-x banded rectangles: one rectangle, held without
// a region's allocation, for as long as only clipping has touched it (what happens at nearly
// every frame), a region once something was taken out of it.
class ScreenArea {
  public:
    explicit ScreenArea(const QRect& rect) : rect_(rect) {}
    bool intersects(const QRect& r) const;
    void subtract(const QRect& r);
    void translate(const QPoint& by);
    void clipTo(const QRect& r);
    std::span<const QRect> rects() const;
    bool isEmpty() const { return rects().empty(); }

  private:
    QRect rect_;
    std::optional<QRegion> region_;
};

// The part of `area` (widget coordinates) where the widget itself shows on screen: clipped by
// its ancestors, less what opaque widgets stacked above it cover. None when a widget that is
// not opaque lies over part of it: only a repaint can compose the two.
std::optional<ScreenArea> unobscuredArea(const QWidget& widget, const QRect& area);

} // namespace tk
