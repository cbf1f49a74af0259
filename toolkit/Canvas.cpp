/*
 * Keeps an image that the owner widget paints in place of its own picture. shown_ decides whether
 * paint draws the image and whether image() keeps what was drawn. showFrame tries to send only the
 * changed area to the screen through the presenter, going around Qt. Afterwards it watches the
 * native window's exposes, so that Qt's copy, which is now behind the screen, is repainted before
 * it is shown.
 */
#include "Canvas.h"

#include "Bitmap.h"
#include "ScreenPresenter.h"

#include <QEvent>
#include <QPainter>
#include <QWidget>
#include <QWindow>

namespace tk {

Canvas::Canvas(QWidget& owner) : owner_(owner) {}

bool Canvas::ExposeWatch::eventFilter(QObject* watched, QEvent* event) {
    // Marked dirty now, the widget is painted in the expose's own repaint, before the flush.
    if (event->type() == QEvent::Expose && canvas_.behindScreen_ &&
        watched == canvas_.watchedWindow_) {
        canvas_.behindScreen_ = false;
        canvas_.owner_.update();
    }
    return false;
}

QImage& Canvas::image(QSize size, const QImage& start) {
    if (!startsOver(size))
        return image_;
    shown_ = false; // a fresh image is not on screen until show()
    image_ = createImage(size.width(), size.height(), &error_);
    if (!image_.isNull() && !start.isNull()) {
        QPainter painter(&image_);
        painter.drawImage(0, 0, start);
    }
    return image_;
}

QImage& Canvas::image(QSize size) {
    if (!startsOver(size))
        return image_;
    return image(size, QImage());
}

void Canvas::show() {
    shown_ = !image_.isNull();
    behindScreen_ = false;
    owner_.update();
}

void Canvas::showFrame(const QRect& changed) {
    // The direct path needs an image that is already shown and covers the whole widget. Otherwise
    // the widget is updated through Qt.
    if (shown_ && covers(owner_.size()) && presentDirectly(changed)) {
        behindScreen_ = true;
        watchExposes();
        return;
    }
    shown_ = !image_.isNull();
    owner_.update(changed);
}

bool Canvas::presentDirectly(const QRect& changed) {
    ScreenPresenter* presenter = screenPresenter();
    if (!presenter || !owner_.isVisible())
        return false;
    const std::optional<ScreenArea> visible = unobscuredArea(owner_, changed);
    if (!visible)
        return false;
    // A changed area that is entirely hidden counts as presented, since there is nothing to draw.
    if (visible->isEmpty())
        return true;
    if (!presenter->present(owner_, image_, visible->rects()))
        return false;
    // While a frame batch is open, nothing is flushed here.
    if (!ScreenFrameBatch::isOpen())
        presenter->flush();
    return true;
}

void Canvas::watchExposes() {
    // The window the frames went into, which receives the exposes of the widget's area.
    const QWidget* host = nativeHost(owner_);
    QWindow* window = host ? host->windowHandle() : nullptr;
    // Each change of window moves the one filter, so only one window is ever watched. The QPointer
    // becomes null if the window is destroyed.
    if (window == watchedWindow_)
        return;
    if (watchedWindow_)
        watchedWindow_->removeEventFilter(&exposeWatch_);
    watchedWindow_ = window;
    if (window)
        window->installEventFilter(&exposeWatch_);
}

void Canvas::clear() {
    const bool wasShown = shown_;
    shown_ = false;
    behindScreen_ = false;
    image_ = QImage();
    // The widget is repainted only when it was actually showing the image.
    if (wasShown)
        owner_.update();
}

bool Canvas::covers(QSize size) const {
    return shown_ && image_.width() >= size.width() && image_.height() >= size.height();
}

bool Canvas::paint(QPainter& painter) const {
    if (!shown_)
        return false;
    painter.drawImage(0, 0, image_);
    return true;
}

} // namespace tk
