#pragma once

#include "LazyPicture.h"
#include "WindowBackground.h"

#include <QTimer>
#include <QWidget>
#include <functional>

namespace tk {

// The top-level widget of a loaded window: draws the background picture and reports
// close requests and showing to its Window.
class WindowWidget : public QWidget {
    Q_OBJECT
  public:
    explicit WindowWidget(QWidget* owner);

    // The picture as file bytes, decoded at once (the window is drawn from it).
    void setBackground(const QByteArray& picture, PictureMode mode, const QColor& colour);

    // Asked before the window closes; false keeps it open.
    std::function<bool()> onQueryClose;
    std::function<void()> onClosed;
    std::function<void()> onShown;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    LazyPicture background_;
    PictureMode mode_ = PictureMode::TopLeft;
    QColor colour_;
    // The background as painted at the widget's size, so that the frequent repaints behind
    // transparent units copy pixels instead of scaling the picture again. The decoded picture
    // is let go a while after the last change of size (it is decoded again for the next).
    QPixmap painted_;
    QTimer releaseSource_;
};

} // namespace tk
