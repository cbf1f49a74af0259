#include "ScreenPresenter.h"

#include <QWidget>

namespace tk {
namespace {

ScreenPresenter* installed = nullptr;
int openBatches = 0;

bool isOpaque(const QWidget& widget) {
    return widget.testAttribute(Qt::WA_OpaquePaintEvent) && widget.mask().isEmpty();
}

// Takes from `area` (in `parent`'s coordinates) what `parent`'s children from `first` on,
// stacked above what came before them, cover. False when one that is not opaque overlaps it.
bool subtractChildrenAbove(const QWidget& parent, qsizetype first, ScreenArea& area) {
    const QObjectList& children = parent.children(); // in stacking order, the top one last
    for (qsizetype i = first; i < children.size(); ++i) {
        if (!children[i]->isWidgetType())
            continue;
        const auto* child = static_cast<const QWidget*>(children[i]);
        if (child->isWindow() || child->isHidden() || !area.intersects(child->geometry()))
            continue;
        if (!isOpaque(*child))
            return false;
        area.subtract(child->geometry());
    }
    return true;
}

} // namespace

bool ScreenArea::intersects(const QRect& r) const {
    return region_ ? region_->intersects(r) : rect_.intersects(r);
}

void ScreenArea::subtract(const QRect& r) {
    if (!region_)
        region_ = QRegion(rect_);
    *region_ -= r;
}

void ScreenArea::translate(const QPoint& by) {
    if (region_)
        region_->translate(by);
    else
        rect_.translate(by);
}

void ScreenArea::clipTo(const QRect& r) {
    if (region_)
        *region_ &= r;
    else
        rect_ &= r;
}

std::span<const QRect> ScreenArea::rects() const {
    if (region_)
        return {region_->begin(), region_->end()};
    if (rect_.isEmpty())
        return {};
    return {&rect_, 1};
}

const QWidget* nativeHost(const QWidget& widget) {
    return widget.internalWinId() ? &widget : widget.nativeParentWidget();
}

ScreenFrameBatch::ScreenFrameBatch() {
    ++openBatches;
}

ScreenFrameBatch::~ScreenFrameBatch() {
    if (--openBatches == 0 && installed)
        installed->flush();
}

bool ScreenFrameBatch::isOpen() {
    return openBatches > 0;
}

void setScreenPresenter(ScreenPresenter* presenter) {
    installed = presenter;
}

ScreenPresenter* screenPresenter() {
    return installed;
}

std::optional<ScreenArea> unobscuredArea(const QWidget& widget, const QRect& area) {
    ScreenArea visible(area & widget.rect());
    if (!subtractChildrenAbove(widget, 0, visible))
        return std::nullopt;
    // Up to the window: clip by each ancestor and take away the siblings above.
    const QWidget* current = &widget;
    QPoint offset; // `current`'s top-left in `widget`'s coordinates
    while (!current->isWindow()) {
        const QWidget* parent = current->parentWidget();
        if (!parent)
            return std::nullopt;
        offset -= current->pos();
        visible.translate(current->pos()); // into the parent's coordinates
        visible.clipTo(parent->rect());
        if (!subtractChildrenAbove(*parent, parent->children().indexOf(current) + 1, visible))
            return std::nullopt;
        current = parent;
    }
    visible.translate(offset);
    return visible;
}

} // namespace tk
