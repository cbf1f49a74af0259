// Canvas frames shown straight in the X window (run under Xvfb): what reaches the screen,
// around what lies over the canvas, and when Qt's own repaint takes over.
#include "PictureBox.h"
#include "PictureButton.h"
#include "X11ScreenPresenter.h"

#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>
#include <xcb/xcb.h>

namespace {

constexpr QRgb kRed = 0xFFC00000;
constexpr QRgb kGreen = 0xFF00A000;
constexpr QRgb kBlue = 0xFF0000C0;
constexpr QRgb kGrey = 0xFF808080;

// Counts the paint events a widget gets.
class PaintCounter : public QObject {
  public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int count = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

// A grey window; in it a container that clips the analyser-like box at its right edge, and an
// opaque picture button over the box's top-right corner. The parameter: whether the pixels
// travel through memory shared with the server (else in the requests, as to a remote one).
class DirectFramesTest : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "frames go straight to the screen only on X11";
        presenter_.emplace(GetParam());
        ASSERT_TRUE(presenter_->isUsable());
        tk::setScreenPresenter(&*presenter_);
        window_.setWindowFlag(Qt::FramelessWindowHint);
        window_.setGeometry(100, 100, 220, 160);
        window_.setAutoFillBackground(true);
        QPalette palette;
        palette.setColor(QPalette::Window, QColor(kGrey));
        window_.setPalette(palette);
        container_ = new QWidget(&window_);
        container_->setGeometry(10, 10, 150, 130);
        box_ = new tk::PictureBox(container_);
        box_->setGeometry(20, 20, 160, 80); // its right 30 pixels lie outside the container
        cover_ = new tk::PictureButton(container_);
        cover_->setGeometry(120, 20, 20, 15); // black, over the box's top-right corner
        paints_.emplace(box_);
        window_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
        fill(box_->canvas(), kRed, 0, 80);
        box_->showCanvas();
        QTest::qWait(100); // the first frame goes through Qt
    }
    void TearDown() override { tk::setScreenPresenter(nullptr); }

    static void fill(QImage& image, QRgb colour, int top, int rows) {
        QPainter(&image).fillRect(0, top, image.width(), rows, colour);
    }
    // Has the X server expose the whole of `widget`'s window, as when something that covered
    // it goes away, and lets Qt answer.
    void expose(const QWidget& widget) {
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        ASSERT_NE(x11, nullptr);
        xcb_clear_area(x11->connection(), 1, xcb_window_t(widget.winId()), 0, 0, 0, 0);
        xcb_flush(x11->connection());
        QTest::qWait(200);
    }
    // The screen's pixel at the box's (x, y), as any client reads it.
    QRgb onScreen(int x, int y) const {
        const QPoint at = box_->mapToGlobal(QPoint(x, y));
        return window_.screen()->grabWindow(0, at.x(), at.y(), 1, 1).toImage().pixel(0, 0);
    }

    std::optional<app::X11ScreenPresenter> presenter_;
    QWidget window_;
    QWidget* container_ = nullptr;
    tk::PictureBox* box_ = nullptr;
    tk::PictureButton* cover_ = nullptr;
    std::optional<PaintCounter> paints_;
};

TEST_P(DirectFramesTest, FramesReachTheScreenAtOnceOnlyWhereTheBoxItselfShows) {
    ASSERT_EQ(onScreen(5, 50), kRed);
    const int paints = paints_->count;
    fill(box_->canvas(), kGreen, 0, 80);
    box_->showCanvas(QRect(0, 0, 160, 80));
    // No event loop turn: the frame is on the screen already, without a paint.
    EXPECT_EQ(onScreen(5, 50), kGreen);
    EXPECT_EQ(onScreen(5, 5), kGreen);
    EXPECT_EQ(onScreen(110, 5), qRgb(0, 0, 0)); // under the button: the button shows
    EXPECT_EQ(onScreen(150, 50), kGrey);        // beyond the container: the window shows
    // Only the rows said to have changed go out.
    fill(box_->canvas(), kBlue, 0, 80);
    box_->showCanvas(QRect(0, 40, 160, 40));
    EXPECT_EQ(onScreen(5, 50), kBlue);
    EXPECT_EQ(onScreen(5, 5), kGreen);
    EXPECT_EQ(paints_->count, paints);
    // Once frames stop, nothing is drawn again until the window is exposed; Qt's copy of the
    // window, which it puts back on an expose, is brought up to date first.
    QTest::qWait(400);
    EXPECT_EQ(paints_->count, paints);
    expose(window_);
    EXPECT_EQ(paints_->count, paints + 1);
    EXPECT_EQ(onScreen(5, 5), kBlue);
    EXPECT_EQ(onScreen(5, 50), kBlue);
    // Later exposes, with no frame in between, put back Qt's copy without a repaint.
    expose(window_);
    EXPECT_EQ(paints_->count, paints + 1);
    EXPECT_EQ(onScreen(5, 50), kBlue);
}

TEST_P(DirectFramesTest, FramesInARowReachTheScreenEachAsDrawn) {
    // More frames than the shared memory holds at once, each of a few rows at another height:
    // a frame written over one the server has not read, or read from the wrong place, shows.
    const QRgb colours[] = {kGreen, kBlue, kRed};
    for (int frame = 0; frame < 12; ++frame) {
        const QRgb colour = colours[frame % 3];
        const int top = (frame * 7) % 70;
        fill(box_->canvas(), colour, top, 10);
        box_->showCanvas(QRect(0, top, 160, 10));
        ASSERT_EQ(onScreen(5, top), colour) << "frame " << frame;
        ASSERT_EQ(onScreen(60, top + 9), colour) << "frame " << frame;
    }
    QFile maps(QStringLiteral("/proc/self/maps"));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    EXPECT_EQ(maps.readAll().contains("tarvo-frames"), GetParam()) << "shared memory in use";
}

TEST_P(DirectFramesTest, ABoxWithAWindowOfItsOwnIsRepaintedWhenThatWindowIsExposed) {
    box_->setAttribute(Qt::WA_NativeWindow);
    QTest::qWait(100);
    fill(box_->canvas(), kGreen, 0, 80);
    box_->showCanvas(QRect(0, 0, 160, 80));
    ASSERT_EQ(onScreen(5, 50), kGreen);
    const int paints = paints_->count;
    expose(*box_);
    EXPECT_EQ(paints_->count, paints + 1);
    EXPECT_EQ(onScreen(5, 50), kGreen);
}

TEST_P(DirectFramesTest, AWidgetAboveThatIsNotOpaqueLeavesFramesToQtsRepaint) {
    auto* label = new QWidget(container_); // draws nothing: the box must show through it
    label->setGeometry(0, 60, 60, 20);
    label->show();
    QTest::qWait(50);
    const int paints = paints_->count;
    fill(box_->canvas(), kBlue, 0, 80);
    box_->showCanvas(QRect(0, 0, 160, 80));
    EXPECT_EQ(paints_->count, paints); // an update is only scheduled
    QTest::qWait(100);
    EXPECT_GT(paints_->count, paints);
    EXPECT_EQ(onScreen(5, 50), kBlue);
    EXPECT_EQ(onScreen(25, 45), kBlue); // under the label
}

INSTANTIATE_TEST_SUITE_P(Pixels, DirectFramesTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Shared" : "InRequests"; });

} // namespace
