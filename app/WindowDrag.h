#pragma once

#include <QObject>
#include <QPoint>

class QWidget;

namespace app {

// Moves a frameless window with the mouse, once it moves with the left button held after a
// press on the window's background: through the window manager where one runs, otherwise by
// following the mouse until the button is released.
class WindowDrag : public QObject {
    Q_OBJECT
  public:
    explicit WindowDrag(QWidget* window);

    // Call from a left-button press on the window's background.
    void begin();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void startMoving(const QPoint& mouse);

    QWidget* window_;
    QPoint pressedAt_;       // the mouse, on the screen, at the last left press
    QPoint windowAtPress_;   // the window's position then
    bool pressed_ = false;   // a press on the background that has not moved yet
    bool following_ = false; // moving the window itself, with no window manager to ask
};

} // namespace app
