#include "TransparentLabel.h"

#include "Bitmap.h"
#include "WidgetGrab.h"

#include <QEvent>
#include <QPainter>
#include <algorithm>
#include <cstring>

namespace tk {

TransparentLabel::TransparentLabel(QWidget* parent) : QWidget(parent) {
    layout_.setTextFormat(Qt::PlainText);
    layout_.setPerformanceHint(QStaticText::AggressiveCaching);
}

void TransparentLabel::ensureLayout() const {
    if (laidOut_)
        return;
    layout_.setText(text_);
    layout_.prepare(QTransform(), font());
    textWidth_ = fontMetrics().horizontalAdvance(text_);
    laidOut_ = true;
}

void TransparentLabel::setText(const QString& text) {
    if (text_ == text)
        return;
    text_ = text;
    offset_ = 0;
    laidOut_ = false;
    updateScrolling();
    redraw();
}

void TransparentLabel::setTextColour(const QColor& colour) {
    colour_ = colour;
    redraw();
}

void TransparentLabel::setAlignment(int alignment) {
    alignment_ = alignment;
    redraw();
}

void TransparentLabel::redraw() {
    strip_ = QImage(); // drawn again with the new text, colour or font
    if (canvas_.isShown())
        showStep(); // a moving text is drawn by the label itself
    else
        update();
}

void TransparentLabel::setScrolling(bool scrolling) {
    if (scrolling_ == scrolling)
        return;
    scrolling_ = scrolling;
    if (!scrolling)
        offset_ = 0;
    updateScrolling();
    update();
}

int TransparentLabel::textWidth() const {
    ensureLayout();
    return textWidth_;
}

void TransparentLabel::updateScrolling() {
    moving_ = scrolling_ && textWidth() > width(); // measured only while scrolling is on
    if (!moving_) {
        offset_ = 0;
        stopSteps();
    }
}

void TransparentLabel::scrollStep() {
    if (!moving_)
        return;
    offset_ = (offset_ + 1) % (textWidth() + kScrollGap);
    showStep();
}

void TransparentLabel::showStep() {
    if (!isVisible()) {
        update(); // drawn as it is when it shows
        return;
    }
    if (backdrop_.size() != size())
        backdrop_ = grabUnderneath(*this).convertToFormat(QImage::Format_RGB32);
    // A new strip may put its ink in other rows: the whole frame is drawn again then.
    bool whole = canvas_.startsOver(size());
    if (strip_.isNull()) {
        strip_ = textStrip();
        whole = true;
    }
    QImage& frame = canvas_.image(size());
    if (frame.isNull() || backdrop_.isNull() || strip_.isNull()) {
        update();
        return;
    }
    // Only the rows the text's ink reaches change from step to step.
    const QRect rows = whole ? rect() : QRect(0, inkTop_, width(), strip_.height()) & rect();
    const qsizetype rowBytes = frame.bytesPerLine();
    std::memcpy(frame.scanLine(rows.top()), backdrop_.constScanLine(rows.top()),
                size_t(rowBytes) * size_t(rows.height()));
    // The text and, after the gap, its start again, so that the label is never empty.
    for (int x = -offset_; x < width(); x += strip_.width())
        blendOver(frame, strip_, x, inkTop_);
    if (canvas_.isShown()) {
        canvas_.showFrame(rows);
        return;
    }
    canvas_.show();
    setAttribute(Qt::WA_OpaquePaintEvent); // the frame covers all of it
}

QImage TransparentLabel::textStrip() {
    ensureLayout();
    QImage strip(textWidth() + kScrollGap, height(), QImage::Format_ARGB32_Premultiplied);
    if (strip.isNull())
        return strip;
    strip.fill(Qt::transparent);
    QPainter painter(&strip);
    painter.setPen(colour_);
    painter.setFont(font());
    painter.drawStaticText(0, (height() - qRound(layout_.size().height())) / 2, layout_);
    painter.end();
    // Kept to the rows with ink: the rest of the label stays as the backdrop.
    const auto hasInk = [&strip](int y) {
        const auto* row = reinterpret_cast<const QRgb*>(strip.constScanLine(y));
        return std::any_of(row, row + strip.width(), [](QRgb p) { return qAlpha(p) != 0; });
    };
    int top = 0;
    int bottom = strip.height();
    while (top < bottom && !hasInk(top))
        ++top;
    while (bottom > top && !hasInk(bottom - 1))
        --bottom;
    if (top == bottom) { // nothing to draw: one transparent row keeps the strip's width
        top = 0;
        bottom = 1;
    }
    inkTop_ = top;
    return strip.copy(0, top, strip.width(), bottom - top);
}

void TransparentLabel::stopSteps() {
    strip_ = QImage();
    if (!canvas_.isShown() && backdrop_.isNull())
        return;
    canvas_.clear();
    backdrop_ = QImage();
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    update();
}

void TransparentLabel::resizeEvent(QResizeEvent*) {
    stopSteps(); // the backdrop is taken again at the new size
    updateScrolling();
}

void TransparentLabel::moveEvent(QMoveEvent*) {
    stopSteps(); // something else lies beneath now
}

void TransparentLabel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        laidOut_ = false;
        updateScrolling();
        redraw();
    }
    QWidget::changeEvent(event);
}

void TransparentLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (canvas_.paint(painter))
        return;
    drawText(painter);
}

void TransparentLabel::drawText(QPainter& painter) {
    painter.setPen(colour_);
    painter.setFont(font());
    ensureLayout();
    const int top = (height() - qRound(layout_.size().height())) / 2;
    if (isMoving()) {
        // The text and, after the gap, its start again, so that the label is never empty.
        const int width = textWidth() + kScrollGap;
        for (int x = -offset_; x < this->width(); x += width)
            painter.drawStaticText(x, top, layout_);
        return;
    }
    const int room = this->width() - textWidth();
    const int left = alignment_ == 2 ? room : alignment_ == 1 ? room / 2 : 0;
    // A text wider than the label is cut where the alignment puts it, as a clipped line is.
    painter.setClipRect(rect());
    painter.drawStaticText(left, top, layout_);
}

} // namespace tk
