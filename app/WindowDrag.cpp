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
    if (watched != window_)
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // Seen before the window's own handling, which calls begin() for the background.
        pressed_ = false;
        if (mouse->button() == Qt::LeftButton) {
            pressedAt_ = mouse->globalPosition().toPoint();
            windowAtPress_ = window_->pos();
        }
        break;
    case QEvent::MouseMove:
        if (following_)
            window_->move(windowAtPress_ + mouse->globalPosition().toPoint() - pressedAt_);
        else if (pressed_ && (mouse->buttons() & Qt::LeftButton))
            startMoving(mouse->globalPosition().toPoint());
        else
            pressed_ = false; // released where the window did not see it
        break;
    case QEvent::MouseButtonRelease:
        pressed_ = following_ = false;
        break;
    default:
        break;
    }
    return false;
}

} // namespace app
