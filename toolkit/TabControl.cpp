#include "TabControl.h"

#include <QStyle>
#include <QStyleOptionTabWidgetFrame>

namespace tk {

QPoint TabControl::pageOrigin() const {
    // As the control lays its pages out, which it does only once it is shown.
    QStyleOptionTabWidgetFrame option;
    initStyleOption(&option);
    return style()->subElementRect(QStyle::SE_TabWidgetTabContents, &option, this).topLeft();
}

} // namespace tk
