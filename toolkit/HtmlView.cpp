/*
 * A plain widget that makes its QTextBrowser on demand and keeps it sized to fill the widget.
 */
#include "HtmlView.h"

#include <QResizeEvent>
#include <QTextBrowser>

namespace tk {

HtmlView::HtmlView(QWidget* parent) : QWidget(parent) {}

QTextBrowser* HtmlView::browser() {
    if (!browser_) {
        browser_ = new QTextBrowser(this);
        browser_->setOpenLinks(false);
        browser_->setGeometry(rect());
        browser_->setFocusPolicy(focusPolicy());
        connect(browser_, &QTextBrowser::anchorClicked, this, &HtmlView::anchorClicked);
        browser_->show();
    }
    return browser_;
}

void HtmlView::resizeEvent(QResizeEvent* event) {
    // Before the browser exists, a resize has nothing to move. browser() sizes a new browser from
    // rect().
    if (browser_)
        browser_->setGeometry(QRect(QPoint(), event->size()));
    QWidget::resizeEvent(event);
}

} // namespace tk
