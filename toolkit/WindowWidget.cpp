/*
 * Draws a window's background and hands close and show notices to callbacks its Window sets. The
 * picture is decoded when it is set, painted once into painted_ at the widget's size in device
 * pixels, and each repaint copies the needed rectangle from that cache. releaseSource_ lets the
 * decoded picture go two seconds after the cache was last rebuilt.
 */
#include "WindowWidget.h"

#include <QCloseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace tk {

namespace {

// How long the decoded background is kept after the window last changed size: an animated
// resize paints it again at every step.
constexpr int kKeepSourceMs = 2000;

} // namespace

WindowWidget::WindowWidget(QWidget* owner) : QWidget(owner, owner ? Qt::Dialog : Qt::Window) {
    releaseSource_.setSingleShot(true);
    releaseSource_.setInterval(kKeepSourceMs);
    connect(&releaseSource_, &QTimer::timeout, this, [this] { background_.release(); });
}

void WindowWidget::setBackground(const QByteArray& picture, PictureMode mode,
                                 const QColor& colour) {
    background_.set(picture);
    background_.pixmap(); // decoded now: the window's first frame needs it
    mode_ = mode;
    colour_ = colour;
    // An empty cache never matches the widget's size, so the next paint rebuilds it from the new
    // picture.
    painted_ = QPixmap();
    update();
}

void WindowWidget::paintEvent(QPaintEvent* event) {
    // Sizes are compared in device pixels: at a ratio of 2, a 400×300 widget needs an 800×600
    // cache.
    if (painted_.size() != size() * devicePixelRatioF()) {
        painted_ = QPixmap(size() * devicePixelRatioF());
        painted_.setDevicePixelRatio(devicePixelRatioF());
        QPainter background(&painted_);
        paintWindowBackground(background, rect(), background_.pixmap(), mode_, colour_);
        // Each rebuild restarts the countdown.
        releaseSource_.start();
    }
    const qreal ratio = painted_.devicePixelRatio();
    const QRect area = event->rect();
    QPainter painter(this);
    // The source rectangle is scaled to device pixels: an area of (10, 10, 50×20) at ratio 2 reads
    // (20, 20, 100×40) of the cache.
    painter.drawPixmap(area, painted_,
                       QRectF(area.topLeft() * ratio, area.size() * ratio).toRect());
}

void WindowWidget::closeEvent(QCloseEvent* event) {
    if (onQueryClose && !onQueryClose()) {
        event->ignore();
        return;
    }
    event->accept();
    if (onClosed)
        onClosed();
}

void WindowWidget::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Shows the window system makes on its own are not reported, only shows the program makes.
    if (onShown && !event->spontaneous())
        onShown();
}

} // namespace tk
