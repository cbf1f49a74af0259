#include "Canvas.h"

#include "Bitmap.h"
#include "ScreenPresenter.h"

#include <QPainter>
#include <QWidget>

namespace tk {
namespace {

// How long after the last frame shown past Qt its copy of the window is brought up to date.
constexpr int kCatchUpMs = 300;

} // namespace

Canvas::Canvas(QWidget& owner) : owner_(owner) {
    catchUp_.setSingleShot(true);
    catchUp_.setInterval(kCatchUpMs);
    QObject::connect(&catchUp_, &QTimer::timeout, &owner_, [this] {
        if (shown_)
            owner_.update();
    });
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

void Canvas::show() {
    shown_ = !image_.isNull();
    owner_.update();
}

void Canvas::showFrame(const QRect& changed) {
    if (shown_ && covers(owner_.size()) && presentDirectly(changed)) {
        catchUp_.start();
        return;
    }
    shown_ = !image_.isNull();
    owner_.update(changed);
}

bool Canvas::presentDirectly(const QRect& changed) {
    ScreenPresenter* presenter = screenPresenter();
    if (!presenter || !owner_.isVisible())
        return false;
    const std::optional<QRegion> visible = unobscuredRegion(owner_, changed);
    if (!visible)
        return false;
    if (visible->isEmpty())
        return true;
    if (!presenter->present(owner_, image_, *visible))
        return false;
    if (!ScreenFrameBatch::isOpen())
        presenter->flush();
    return true;
}

void Canvas::clear() {
    const bool wasShown = shown_;
    shown_ = false;
    image_ = QImage();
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
