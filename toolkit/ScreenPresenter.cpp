#include "ScreenPresenter.h"

#include <QWidget>

namespace tk {
namespace {

ScreenPresenter* installed = nullptr;
int openBatches = 0;

bool isOpaque(const QWidget& widget) {
    return widget.testAttribute(Qt::WA_OpaquePaintEvent) && widget.mask().isEmpty();
}

// Takes from `region` (in `parent`'s coordinates) what `parent`'s children from `first` on,
// stacked above what came before them, cover. False when one that is not opaque overlaps it.
bool subtractChildrenAbove(const QWidget& parent, qsizetype first, QRegion& region) {
    const QObjectList& children = parent.children(); // in stacking order, the top one last
    for (qsizetype i = first; i < children.size(); ++i) {
        if (!children[i]->isWidgetType())
            continue;
        const auto* child = static_cast<const QWidget*>(children[i]);
        if (child->isWindow() || child->isHidden() || !region.intersects(child->geometry()))
            continue;
        if (!isOpaque(*child))
            return false;
        region -= child->geometry();
    }
    return true;
}

} // namespace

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

std::optional<QRegion> unobscuredRegion(const QWidget& widget, const QRect& area) {
    QRegion region(area & widget.rect());
    if (!subtractChildrenAbove(widget, 0, region))
        return std::nullopt;
    // Up to the window: clip by each ancestor and take away the siblings above.
    const QWidget* current = &widget;
    QPoint offset; // `current`'s top-left in `widget`'s coordinates
    while (!current->isWindow()) {
        const QWidget* parent = current->parentWidget();
        if (!parent)
            return std::nullopt;
        offset -= current->pos();
        region.translate(current->pos()); // into the parent's coordinates
        region &= parent->rect();
        if (!subtractChildrenAbove(*parent, parent->children().indexOf(current) + 1, region))
            return std::nullopt;
        current = parent;
    }
    return region.translated(offset);
}

} // namespace tk
