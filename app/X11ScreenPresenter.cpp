/*
 * Writes a widget's canvas frame into its native host's X window, at the widget's offset within
 * the host, and declines when there is no window, or it is not exposed, or it is scaled.
 */
#include "X11ScreenPresenter.h"

#include <QWidget>
#include <QWindow>

namespace app {

bool X11ScreenPresenter::present(const QWidget& widget, const QImage& image,
                                 std::span<const QRect> rects) {
    const QWidget* host = tk::nativeHost(widget);
    QWindow* window = host ? host->windowHandle() : nullptr;
    // On a scaled screen the image is not the window's pixels.
    if (!window || !window->isExposed() || window->devicePixelRatio() != 1.0)
        return false;
    const WId id = host->internalWinId();
    // On the first frame for a window, its destruction is tied to removing it from the set and
    // having pixels_ forget its id, which is captured by value.
    if (!watched_.contains(window)) {
        watched_.insert(window);
        QObject::connect(window, &QObject::destroyed, [this, window, id] {
            watched_.remove(window);
            pixels_.forget(id);
        });
    }
    return pixels_.put(id, widget.mapTo(host, QPoint(0, 0)), image, rects);
}

} // namespace app
