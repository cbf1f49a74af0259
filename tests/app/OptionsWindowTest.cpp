/*
 * Tests the options window of a player started with the engine but no default track. SetUp
 * installs the engine, starts the player and keeps a pointer to the options window's tk::Window,
 * so each test starts from a started player. unit() looks a unit up by its UTF-8 name and hands
 * back a reference for direct clicks, checks and slider moves. The tests check closing, page
 * switching, the tray icon, slider labels and the colour picker.
 */
#include "OptionsWindow.h"
#include "PlayerFixture.h"

#include <QColorDialog>
#include <QTest>
#include <QWidget>

namespace {

class OptionsWindowTest : public PlayerFixture {
  protected:
    // Only a successful start makes the options window, so the pointer is taken after
    // startPlayer() and never before.
    void SetUp() override {
        PlayerFixture::SetUp();
        installEngine(false);
        ASSERT_TRUE(startPlayer());
        options = &player->optionsWindow()->window();
    }
    tk::Unit& unit(const char* name) { return *options->unit(QString::fromUtf8(name)); }

    tk::Window* options = nullptr;
};

TEST_F(OptionsWindowTest, ClosingOnlyHidesAndKeepsTheSettings) {
    options->setVisible(true);
    unit("常规选择框最小化").setChecked(true);
    // close() returns false, meaning the close is refused: the window is only hidden, and
    // reopening it shows the check box still checked.
    EXPECT_FALSE(options->widget()->close());
    EXPECT_FALSE(options->isDestroyed());
    EXPECT_FALSE(options->widget()->isVisible());
    options->setVisible(true);
    EXPECT_TRUE(unit("常规选择框最小化").isChecked());
    QTest::mouseClick(unit("按钮3").widget(), Qt::LeftButton);
    EXPECT_FALSE(options->widget()->isVisible());
}

TEST_F(OptionsWindowTest, NavigationSwitchesPagesAndTitle) {
    options->setVisible(true);
    // Only one page is visible at a time, and the heading label changes its text to match the
    // page.
    QTest::mouseClick(unit("超级按钮5").widget(), Qt::LeftButton);
    EXPECT_TRUE(unit("视觉效果外形框").isVisible());
    EXPECT_FALSE(unit("外形框常规").isVisible());
    EXPECT_EQ(unit("标签参数设置").text(), QString::fromUtf8(" 视觉效果相关的参数设置"));
    QTest::mouseClick(unit("超级按钮2").widget(), Qt::LeftButton);
    EXPECT_TRUE(unit("外形框常规").isVisible());
    EXPECT_FALSE(unit("视觉效果外形框").isVisible());
    EXPECT_EQ(unit("标签参数设置").text(), QString::fromUtf8(" 常规操作的参数设置"));
}

TEST_F(OptionsWindowTest, TrayCheckBoxPutsTheIconWithTheCaptionAsTip) {
    options->setVisible(true);
    unit("视觉效果外形框").setVisible(false);
    QTest::mouseClick(unit("常规选择框系统栏显示图标").widget(), Qt::LeftButton);
    EXPECT_TRUE(trayIcon.visible);
    EXPECT_EQ(trayIcon.tip(), QString::fromUtf8("Tarvo播放器"));
    // The icon is compared by the size of its bytes, not by its pixels.
    EXPECT_EQ(trayIcon.iconBytes, 9662);
    QTest::mouseClick(unit("常规选择框系统栏显示图标").widget(), Qt::LeftButton);
    EXPECT_FALSE(trayIcon.visible);
}

TEST_F(OptionsWindowTest, SliderValuesShowBesideTheSliders) {
    EXPECT_EQ(unit("视觉效果标签频带衰减").text(), "0.06");
    // The label follows the slider at once: 6 shows "0.06" and 9 shows "0.09", so this slider
    // shows its position divided by 100. The other two show their position as it is.
    unit("视觉效果滑块条频带衰减").setPosition(9);
    EXPECT_EQ(unit("视觉效果标签频带衰减").text(), "0.09");
    unit("视觉效果滑块条间隔").setPosition(4);
    EXPECT_EQ(unit("视觉效果标签间隔").text(), "4");
    unit("视觉效果滑块条顶峰延迟").setPosition(10);
    EXPECT_EQ(unit("视觉效果标签顶峰延迟").text(), "10");
}

TEST_F(OptionsWindowTest, AColourPickerOffersTheColourDialogAndTheAnalyserTakesItsChoice) {
    options->setVisible(true);
    QTest::mouseClick(unit("超级按钮5").widget(), Qt::LeftButton);
    QTest::mouseClick(unit("视觉效果颜色选择器高峰").widget(), Qt::LeftButton);
    auto* dialog = options->widget()->findChild<QColorDialog*>();
    ASSERT_NE(dialog, nullptr) << "no colour dialog";
    EXPECT_EQ(dialog->currentColor(), QColor(0, 136, 255));
    dialog->setCurrentColor(QColor(10, 20, 30));
    dialog->accept();
    // The colour is kept as 0x00BBGGRR: (10, 20, 30) gives 0x1E140A, with red in the low byte and
    // blue in the high one. The analyser settings get the same value.
    EXPECT_EQ(unit("视觉效果颜色选择器高峰").colour(), 0x1E140Au);
    EXPECT_EQ(player->optionsWindow()->analyserSettings().peakColour, 0x1E140Au);
}

} // namespace
