// A transparent label whose text runs through it: each step shows the text where the offset
// puts it, over what lies beneath, without repainting what lies beneath.
#include "TransparentLabel.h"
#include "WidgetGrab.h"

#include <QPainter>
#include <QStaticText>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A window painted in stripes, so that what lies under the text shows in every column.
class StripedWindow : public QWidget {
  public:
    int paints = 0;

  protected:
    void paintEvent(QPaintEvent*) override {
        ++paints;
        QPainter painter(this);
        for (int x = 0; x < width(); x += 4)
            painter.fillRect(x, 0, 4, height(), QColor(x % 255, 40, 255 - x % 255));
    }
};

// The label's pixels as they would be if the text were drawn straight over the window at
// `offset`: the window without the label, then the text twice, a period apart.
QImage expectedStep(tk::TransparentLabel& label, int offset) {
    QImage image = tk::grabUnderneath(label);
    QPainter painter(&image);
    painter.setPen(label.textColour());
    painter.setFont(label.font());
    QStaticText text(label.text());
    text.setTextFormat(Qt::PlainText);
    text.prepare(QTransform(), label.font());
    const int period =
        label.fontMetrics().horizontalAdvance(label.text()) + tk::TransparentLabel::kScrollGap;
    const int top = (label.height() - qRound(text.size().height())) / 2;
    for (int x = -offset; x < label.width(); x += period)
        painter.drawStaticText(x, top, text);
    return image;
}

int largestChannelDifference(const QImage& a, const QImage& b) {
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)),
                                std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    return largest;
}

TEST(TransparentLabel, AMovingTextStepsOverWhatLiesBeneathWithoutRepaintingIt) {
    StripedWindow window;
    window.resize(200, 40);
    auto* label = new tk::TransparentLabel(&window);
    label->setGeometry(20, 10, 80, 20);
    label->setText(QStringLiteral("一个很长很长的标题，比标签宽得多"));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    label->setScrolling(true);
    ASSERT_TRUE(label->isMoving());

    for (int step = 1; step <= 7; ++step)
        label->scrollStep();
    QApplication::processEvents();
    const int paints = window.paints;
    label->scrollStep();
    QApplication::processEvents();
    EXPECT_EQ(label->scrollOffset(), 8);
    EXPECT_EQ(window.paints, paints) << "a step repainted the window beneath the label";
    EXPECT_LE(largestChannelDifference(tk::grabShown(*label), expectedStep(*label, 8)), 2);

    // Steps redraw only the rows the text's ink reaches: a text with its ink in other rows
    // leaves nothing of the last one behind.
    label->setText(QStringLiteral("...................................................."));
    ASSERT_TRUE(label->isMoving());
    label->scrollStep();
    QApplication::processEvents();
    EXPECT_LE(largestChannelDifference(tk::grabShown(*label), expectedStep(*label, 1)), 2);

    // Still again, the text stands at the start, drawn over the window as before.
    label->setScrolling(false);
    QApplication::processEvents();
    EXPECT_FALSE(label->isMoving());
    EXPECT_LE(largestChannelDifference(tk::grabShown(*label), expectedStep(*label, 0)), 2);
}

} // namespace
