#include "PictureBox.h"

#include "WidgetGrab.h"

#include <QPainter>

namespace tk {

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {}

void PictureBox::setPicture(const QByteArray& bytes) {
    picture_.set(bytes);
    canvas_.clear();
    updateOpaque();
    update();
}

QImage& PictureBox::canvas() {
    return canvas_.startsOver(size()) ? canvas_.image(size(), grabShown(*this))
                                      : canvas_.image(size());
}

void PictureBox::showCanvas(const QRect& changed) {
    if (changed.isNull() || !canvas_.isShown()) {
        canvas_.show();
        updateOpaque();
        return;
    }
    canvas_.showFrame(changed);
}

void PictureBox::clearCanvas() {
    canvas_.clear();
    updateOpaque();
}

void PictureBox::updateOpaque() {
    // A canvas that covers the box hides everything beneath it: Qt then paints nothing under
    // the box, and a frame costs one copy of the image. Its own picture is not drawn then
    // either: only its bytes are kept.
    const bool covered = canvas_.covers(size());
    setAttribute(Qt::WA_OpaquePaintEvent, covered);
    if (covered)
        picture_.release();
}

void PictureBox::paintEvent(QPaintEvent*) {
    if (!canvas_.isShown() && picture_.pixmap().isNull())
        return;
    QPainter painter(this);
    if (!canvas_.paint(painter))
        painter.drawPixmap(0, 0, picture_.pixmap());
}

void PictureBox::resizeEvent(QResizeEvent* event) {
    updateOpaque();
    QWidget::resizeEvent(event);
}

} // namespace tk
