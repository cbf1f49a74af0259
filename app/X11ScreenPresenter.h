#pragma once

#include "ScreenPresenter.h"
#include "X11WindowPixels.h"

#include <QSet>

class QWindow;

namespace app {

// Shows canvas frames by writing them into the X window the widget is drawn in.
class X11ScreenPresenter final : public tk::ScreenPresenter {
  public:
    // `shareMemory` false: the pixels travel in the requests (as to a remote server).
    explicit X11ScreenPresenter(bool shareMemory = true) : pixels_(shareMemory) {}
    bool isUsable() const { return pixels_.isUsable(); }
    bool present(const QWidget& widget, const QImage& image, std::span<const QRect> rects) override;
    void flush() override { pixels_.flush(); }

  private:
    platform::X11WindowPixels pixels_;
    QSet<const QWindow*> watched_; // windows whose destruction frees what pixels_ keeps
};

} // namespace app
