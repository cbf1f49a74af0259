#include "WindowDrag.h"

#include <QEvent>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace app {

WindowDrag::WindowDrag(QWidget* window) : QObject(window), window_(window) {
    window_->installEventFilter(this);
}

void WindowDrag::begin() {
    pressed_ = true;
}

void WindowDrag::startMoving(const QPoint& mouse) {
    pressed_ = false;
    // The window manager is asked only now, with the button still held: one asked on the press
    // itself may get it after a quick click's release is already gone, and then moves the
    // window with the mouse until the next click.
    QWindow* handle = window_->windowHandle();
    if (handle && handle->startSystemMove())
        return;
    following_ = true;
    window_->move(windowAtPress_ + mouse - pressedAt_);
}

bool WindowDrag::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched != window_ || (type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
                               type != QEvent::MouseButtonRelease))
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint at = mouse->globalPosition().toPoint();
    if (type == QEvent::MouseButtonPress) {
        // Seen before the window's own handling, which calls begin() for the background.
        pressed_ = false;
        if (mouse->button() == Qt::LeftButton) {
            pressedAt_ = at;
            windowAtPress_ = window_->pos();
        }
    } else if (type == QEvent::MouseButtonRelease) {
        pressed_ = following_ = false;
    } else if (following_) {
        window_->move(windowAtPress_ + at - pressedAt_);
    } else if (pressed_ && (mouse->buttons() & Qt::LeftButton)) {
        startMoving(at);
    } else {
        pressed_ = false; // released where the window did not see it
    }
    return false;
}

} // namespace app
