#pragma once

#include <QPoint>
#include <QTabWidget>

namespace tk {

// A tab control whose pages hold units placed from the control's own corner, as the layout
// gives them (the row of tabs and the frame included), not from the page's.
class TabControl final : public QTabWidget {
    Q_OBJECT
  public:
    using QTabWidget::QTabWidget;
    // Where the pages lie in the control at its present size and style.
    QPoint pageOrigin() const;
};

} // namespace tk
