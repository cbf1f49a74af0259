#pragma once

#include <QUrl>
#include <QWidget>

class QTextBrowser;

namespace tk {

// The HTML view unit: a QTextBrowser, made the first time something asks for it. Until then
// the view draws nothing, so whatever lies beneath shows; a view that is never filled (the
// player offline) never costs the browser's start-up and memory.
class HtmlView : public QWidget {
    Q_OBJECT
  public:
    explicit HtmlView(QWidget* parent = nullptr);

    // The browser, filling the view; made at the first call. Its links are never followed by
    // itself: they are reported by anchorClicked.
    QTextBrowser* browser();
    bool hasBrowser() const { return browser_ != nullptr; }

  signals:
    void anchorClicked(const QUrl& address);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    QTextBrowser* browser_ = nullptr;
};

} // namespace tk
