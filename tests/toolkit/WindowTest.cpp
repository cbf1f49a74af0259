/*
 * Builds `tk::Window`s from JSON window specs and checks how their units behave: placement inside
 * containers and tab pages, stacking order, which events can be bound, how events reach handlers,
 * timers, refusing a close, and clamping of geometry. Captions, centring on small screens, slider
 * steps from the data and the font squeezing of `FittingCheckBox` are covered as well. The tests
 * depend on the order of the spec's units: the first of the two overlapping picture boxes is the
 * one expected on top.
 */
#include "Window.h"
#include "FittingCheckBox.h"
#include "LayoutData.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QSignalSpy>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>
#include <limits>

namespace {

using tk::EventKind;

// A small window: a picture box holding a label, a tab control with a button on page 1, a
// timer, an edit box and a covering pair of picture boxes (the first lies on top).
std::unique_ptr<tk::Window> makeWindow() {
    // Units are listed in order; "上" and "下" share one rectangle, and "钮" sits on page 1 of the
    // tab control "夹".
    const auto spec = tk::parseWindowSpec(R"({
        "name": "test", "width": 200, "height": 150, "caption": "测试", "visible": true,
        "events": ["created", "queryClose"],
        "units": [
          {"kind": "图片框", "name": "上", "left": 0, "top": 100, "width": 50, "height": 50, "state": "V",
           "events": ["leftPressed"]},
          {"kind": "图片框", "name": "下", "left": 0, "top": 100, "width": 50, "height": 50, "state": "V"},
          {"kind": "图片框", "name": "框", "left": 10, "top": 10, "width": 80, "height": 40, "state": "V"},
          {"kind": "标签", "name": "字", "left": 5, "top": 5, "width": 40, "height": 16,
           "container": "框", "state": "V", "text": "你好"},
          {"kind": "选择夹", "name": "夹", "left": 100, "top": 0, "width": 100, "height": 100,
           "state": "V", "items": ["一", "二"]},
          {"kind": "按钮", "name": "钮", "container": "夹", "page": 1, "left": 2, "top": 2,
           "width": 30, "height": 20, "state": "VF", "text": "按", "events": ["click"]},
          {"kind": "时钟", "name": "钟", "interval": 0, "events": ["tick"]},
          {"kind": "编辑框", "name": "编", "left": 10, "top": 60, "width": 50, "height": 20,
           "state": "V", "events": ["textChanged"]}
        ]})",
                                          nullptr);
    EXPECT_TRUE(spec);
    return std::make_unique<tk::Window>(*spec);
}

// A unit with a container gets that container's widget as its parent, and a button on a tab page
// gets that page's widget.
TEST(Window, UnitsSitInTheirContainersAndFollowThem) {
    auto window = makeWindow();
    window->load();
    tk::Unit* label = window->unit("字");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->widget()->parentWidget(), window->unit("框")->widget());
    EXPECT_EQ(label->left(), 5);
    EXPECT_EQ(label->text(), "你好");
    auto* tabs = qobject_cast<QTabWidget*>(window->unit("夹")->widget());
    EXPECT_EQ(window->unit("钮")->widget()->parentWidget(), tabs->widget(1));
    // Placed from the control's corner, the row of tabs included, as the layout gives it.
    window->widget()->show();
    // The window is shown first so the tab control lays out its pages; then the button sits at (2,
    // 2) measured from the control's own corner.
    EXPECT_EQ(window->unit("钮")->widget()->mapTo(tabs, QPoint(0, 0)), QPoint(2, 2));

    // Runs of spaces show as en spaces, half a Chinese character each, and read back as set.
    label->setText(QStringLiteral("标  题: a b"));
    // The widget shows two U+2002 en spaces in place of the two spaces, while the unit's text
    // reads back exactly as set.
    EXPECT_EQ(qobject_cast<QLabel*>(label->widget())->text(),
              QStringLiteral("标\u2002\u2002题: a b"));
    EXPECT_EQ(label->text(), QStringLiteral("标  题: a b"));

    window->unit("框")->setVisible(false);
    EXPECT_FALSE(label->widget()->isVisible());
    // Hiding the container hides the label's widget, but the label's own visible flag stays set,
    // so showing the container shows the label again.
    EXPECT_TRUE(label->isVisible()); // its own flag is unchanged
    window->unit("框")->setVisible(true);
    EXPECT_TRUE(label->widget()->isVisible());
}

TEST(Window, FirstUnitLiesOnTop) {
    auto window = makeWindow();
    window->load();
    // The point (10, 110) lies inside both "上" and "下"; `childAt` finds "上", the unit listed
    // first.
    EXPECT_EQ(window->widget()->childAt(10, 110), window->unit("上")->widget());
}

// `bind` succeeds only for an event the spec lists for that unit: "钮" lists click but not
// doubleClick, "不存在" is no unit, and an empty name means the window, whose list lacks destroying.
TEST(Window, BindsOnlyWhatTheDataBinds) {
    auto window = makeWindow();
    const auto none = [](const tk::EventArgs&) { return true; };
    EXPECT_FALSE(window->bind("钮", EventKind::DoubleClick, none));
    EXPECT_FALSE(window->bind("不存在", EventKind::Click, none));
    EXPECT_FALSE(window->bind({}, EventKind::Destroying, none));
    // Unbound events read as "unit/event", in spec order, and the window's own events have an
    // empty unit name before the slash.
    EXPECT_EQ(window->unboundEvents(), (QStringList{"/created", "/queryClose", "上/leftPressed",
                                                    "钮/click", "钟/tick", "编/textChanged"}));
    EXPECT_TRUE(window->bind("钮", EventKind::Click, none));
    EXPECT_FALSE(window->unboundEvents().contains("钮/click"));
}

TEST(Window, DeliversEventsWithMousePositions) {
    auto window = makeWindow();
    QStringList seen;
    window->bind({}, EventKind::Created, [&](const tk::EventArgs&) {
        seen << "created";
        return true;
    });
    window->bind("钮", EventKind::Click, [&](const tk::EventArgs&) {
        seen << "click";
        return true;
    });
    window->bind("上", EventKind::LeftPressed, [&](const tk::EventArgs& a) {
        seen << QString("press %1,%2").arg(a.x).arg(a.y);
        return true;
    });
    window->bind("编", EventKind::TextChanged, [&](const tk::EventArgs&) {
        seen << "text";
        return true;
    });
    // Created fires during `load`, which is why it comes first in the list.
    window->load();
    auto* tabs = qobject_cast<QTabWidget*>(window->unit("夹")->widget());
    // Page 1 is made current so the button on it is visible and can take the click.
    tabs->setCurrentIndex(1);
    QTest::mouseClick(window->unit("钮")->widget(), Qt::LeftButton);
    // The press is reported at (7, 9), the position given within the picture box.
    QTest::mousePress(window->unit("上")->widget(), Qt::LeftButton, {}, {7, 9});
    window->unit("编")->setText("12"); // a change by program code is reported too
    EXPECT_EQ(seen, (QStringList{"created", "click", "press 7,9", "text"}));
}

TEST(Window, TimersTickAtTheirIntervalUntilStopped) {
    auto window = makeWindow();
    int ticks = 0;
    window->bind("钟", EventKind::Tick, [&](const tk::EventArgs&) {
        ++ticks;
        return true;
    });
    window->load();
    tk::Unit* timer = window->unit("钟");
    // An interval of 0 leaves the timer stopped; setting 10 starts it, and 120 ms leaves room for
    // at least 3 ticks.
    EXPECT_EQ(timer->interval(), 0);
    timer->setInterval(10);
    EXPECT_EQ(timer->interval(), 10);
    QTest::qWait(120);
    EXPECT_GE(ticks, 3);
    // Setting the interval back to 0 stops the ticks, and the timer reads 0 through its Text
    // property as well.
    timer->setInterval(0);
    const int stoppedAt = ticks;
    QTest::qWait(50);
    EXPECT_EQ(ticks, stoppedAt);
    EXPECT_EQ(timer->intProperty(tk::Prop::Text), 0);
}

TEST(Window, QueryCloseCanKeepTheWindowOpen) {
    auto window = makeWindow();
    bool allow = false;
    window->bind({}, EventKind::QueryClose, [&](const tk::EventArgs&) { return allow; });
    window->load();
    // `close` returns false while the QueryClose handler returns false, and the window is not
    // destroyed; once it returns true, both change.
    EXPECT_FALSE(window->widget()->close());
    EXPECT_FALSE(window->isDestroyed());
    allow = true;
    EXPECT_TRUE(window->widget()->close());
    EXPECT_TRUE(window->isDestroyed());
}

TEST(Window, HidingDuringCreatedKeepsTheWindowHidden) {
    auto window = makeWindow();
    window->bind({}, EventKind::Created, [&](const tk::EventArgs&) {
        // Empty left and top keep the position and change only the size.
        window->move({}, {}, 120, 90);
        window->setVisible(false);
        return true;
    });
    window->load();
    // The spec asks for a visible window, yet hiding it inside Created keeps it hidden after
    // `load`.
    EXPECT_FALSE(window->widget()->isVisible());
    EXPECT_EQ(window->width(), 120);
    EXPECT_EQ(window->height(), 90);
}

} // namespace

namespace {

TEST(Window, ExtremeGeometryIsClampedNotOverflowed) {
    auto window = makeWindow();
    tk::Unit* box = window->unit("框");
    // Extreme values stay on their sides of zero, not wrapping round: left stays positive, top
    // negative, width positive, and the negative height becomes 0.
    box->move(std::numeric_limits<int>::max(), std::numeric_limits<int>::min(),
              std::numeric_limits<int>::max(), -5);
    EXPECT_GT(box->left(), 0);
    EXPECT_LT(box->top(), 0);
    EXPECT_EQ(box->height(), 0);
    EXPECT_GT(box->width(), 0);
}

// A caption is one line of plain text: a track's name may hold a line break or Qt's
// "modified" mark [*], and the title bar shows it as written, on one line.
TEST(Window, ACaptionIsShownOnOneLineAsWritten) {
    auto window = makeWindow();
    // The caption reads back exactly as set, while the title bar gets line break and tab as spaces
    // and keeps "[*]" as plain characters.
    window->setCaption(QStringLiteral("a\nb\tc [*] d"));
    EXPECT_EQ(window->caption(), QStringLiteral("a\nb\tc [*] d"));
    // Asking for the native id creates the platform window, so `windowHandle` exists and its title
    // can be read.
    window->widget()->winId(); // the window the desktop sees
    ASSERT_TRUE(window->widget()->windowHandle());
    EXPECT_EQ(window->widget()->windowHandle()->title(), QStringLiteral("a b c [*] d"));
}

// Centred on a screen too small for it, a window keeps its top-left corner on the screen.
TEST(Window, ACentredWindowLargerThanTheScreenKeepsItsCornerOnIt) {
    const QRect screen(0, 0, 1280, 1024);
    // (1280 − 558) / 2 = 361 and (1024 − 440) / 2 = 292. On a 640 × 400 screen the top would be
    // −20, so it becomes 0, giving (41, 0). On the third screen both offsets would be negative, so
    // the corner sits at the screen's own corner (100, 30).
    EXPECT_EQ(tk::centredIn(screen, QSize(558, 440)), QPoint(361, 292));
    EXPECT_EQ(tk::centredIn(QRect(0, 0, 640, 400), QSize(558, 440)), QPoint(41, 0));
    EXPECT_EQ(tk::centredIn(QRect(100, 30, 300, 200), QSize(558, 440)), QPoint(100, 30));
}

} // namespace

namespace {

TEST(Window, ATimerNobodyListensToKeepsItsIntervalButDoesNotRun) {
    const auto spec = tk::parseWindowSpec(R"({"units": [
        {"kind": "时钟", "name": "钟", "interval": 100, "events": ["tick"]}]})",
                                          nullptr);
    ASSERT_TRUE(spec);
    tk::Window window(*spec);
    window.load();
    tk::Unit* timer = window.unit("钟");
    EXPECT_EQ(timer->interval(), 100);
    // A timer with a nonzero interval stays inactive while no handler is bound to its tick, and
    // binding one starts it.
    EXPECT_FALSE(qobject_cast<QTimer*>(timer->object())->isActive());
    int ticks = 0;
    window.bind("钟", EventKind::Tick, [&](const tk::EventArgs&) {
        ++ticks;
        return true;
    });
    EXPECT_TRUE(qobject_cast<QTimer*>(timer->object())->isActive());
    timer->setInterval(5);
    QTest::qWait(60);
    EXPECT_GT(ticks, 2);
}

// A click in the track moves by the data's page step; sliders without steps keep Qt's own.
TEST(Window, SliderStepsComeFromTheData) {
    const auto spec = tk::parseWindowSpec(R"({"units": [
          {"kind": "滑块条", "name": "定", "range": [1, 10], "lineStep": 1, "pageStep": 3},
          {"kind": "滑块条", "name": "默", "range": [1, 100]}]})",
                                          nullptr);
    ASSERT_TRUE(spec);
    tk::Window window(*spec);
    auto* stepped = qobject_cast<QSlider*>(window.unit("定")->widget());
    auto* plain = qobject_cast<QSlider*>(window.unit("默")->widget());
    ASSERT_TRUE(stepped && plain);
    EXPECT_EQ(stepped->pageStep(), 3);
    EXPECT_EQ(stepped->singleStep(), 1);
    // The second slider has no steps in its data, so it keeps Qt's defaults of 10 and 1.
    EXPECT_EQ(plain->pageStep(), 10);
    EXPECT_EQ(plain->singleStep(), 1);
}

} // namespace

namespace {

TEST(FittingCheckBox, ASentenceALittleTooWideIsSqueezedButNeverIllegibly) {
    QFont font;
    font.setPixelSize(12);
    const QString text = QStringLiteral("向MSN和百度HI发送播放的歌曲信息");
    const int natural = qCeil(QFontMetricsF(font).horizontalAdvance(text));
    // A font that already fits comes back unchanged; one 8 pixels too wide is squeezed until the
    // text fits.
    EXPECT_EQ(tk::fontFitting(font, text, natural), font);
    const QFont squeezed = tk::fontFitting(font, text, natural - 8);
    EXPECT_LE(QFontMetricsF(squeezed).horizontalAdvance(text), natural - 8);
    // Far too narrow: a pixel closer per letter at most, and the rest is cut off.
    EXPECT_EQ(tk::fontFitting(font, text, natural / 2).letterSpacing(), -1.0);
}

} // namespace
