/*
 * Tests the main window's commands against a local HTTP server that stands in for the player's
 * site. SetUp builds the site from the server's address, wires a real Qt HTTP reader and
 * connectivity check into the fixture, then starts the player with the default track. Every test
 * then works against that server. It then points the commands' screen source at a test-controlled
 * cursor and a 1280×1024 screen, so edge hiding and centring can be checked with known numbers.
 * animate() drives the collapse and expand animation tick by tick and records each height.
 */
#include "HtmlView.h"
#include "LocalHttpServer.h"
#include "MainWindowCommands.h"
#include "OptionsWindow.h"
#include "PlayerFixture.h"
#include "PropertiesWindow.h"
#include "QtConnectivityCheck.h"
#include "QtHttpReader.h"

#include <QAction>
#include <QTest>
#include <QTextBrowser>
#include <QWidget>

namespace {

class WindowCommandsTest : public PlayerFixture {
  protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        ASSERT_TRUE(server.error().isEmpty()) << server.error().toStdString();
        // The site's addresses, home page included, all point at the local server.
        site = *app::MakerSite::fromAddress(server.url({}).toString(), nullptr);
        // The route check always answers false, and the check has 2000 ms to answer.
        online = std::make_unique<tk::QtConnectivityCheck>(http, site.homePage(), 2000,
                                                           [] { return false; });
        // Set before startPlayer(), which copies httpReader and connectivityCheck into the
        // player's services.
        httpReader = &http;
        connectivityCheck = online.get();
        installEngine();
        ASSERT_TRUE(startPlayer());
        // The cursor is read from the member on each call, so tests can move it between ticks.
        commands().setScreenSource([this] { return cursor; },
                                   [] { return QRect(0, 0, 1280, 1024); });
    }
    app::MainWindowCommands& commands() { return player->windowCommands(); }
    tk::Window& main() { return *player->mainWindow(); }
    tk::Unit& unit(const char* name) { return *main().unit(QString::fromUtf8(name)); }
    // Runs the animation's ticks until its timer stops, with the heights they gave.
    QList<int> animate() {
        QList<int> heights;
        // The cap of 100 ticks ends the loop even if the timer never stops.
        while (unit("动画时钟").interval() != 0 && heights.size() < 100) {
            commands().onAnimationTick();
            heights << main().height();
        }
        return heights;
    }

    FileHttpServer server;
    tk::QtHttpReader http;
    std::unique_ptr<tk::QtConnectivityCheck> online;
    QPoint cursor{640, 512};
};

TEST_F(WindowCommandsTest, CollapseAndExpandFollowTheSpringAndStayCentred) {
    EXPECT_EQ(main().height(), 355); // comes up expanded
    QTest::mouseClick(unit("按钮3").widget(), Qt::LeftButton);
    EXPECT_EQ(unit("动画时钟").interval(), 5);
    // The spring overshoots and settles: from 355 it drops to 158, below the target, and comes to
    // rest at 169. The window stays centred, with top = (1024 − 169) / 2 = 427.
    EXPECT_EQ(animate(), (QList<int>{243, 176, 158, 160, 165, 168, 169, 169}));
    EXPECT_EQ(main().top(), (1024 - 169) / 2);
    // Sets the height to 168 before expanding, so the expand starts from a known height and ends
    // at 354.
    main().move({}, {}, {}, 168);
    QTest::mouseClick(unit("按钮4").widget(), Qt::LeftButton);
    EXPECT_EQ(animate(), (QList<int>{280, 347, 365, 363, 358, 355, 354, 354}));
    // The hidden tuning sliders set the spring.
    unit("滑块条1").setPosition(50);
    unit("滑块条2").setPosition(10);
    // Each slider's position is divided by 10: 50 gives a stiffness of 5.0 and 10 gives a damping
    // of 1.0.
    EXPECT_FLOAT_EQ(player->state().springStiffness, 5.0f);
    EXPECT_FLOAT_EQ(player->state().springDamping, 1.0f);
}

TEST_F(WindowCommandsTest, TheWindowHidesAtTheLeftAndTopEdgesAndComesBack) {
    main().move(0, 0);
    cursor = {600, 600};
    // The window hides with a 2 px strip left on screen: left = 2 − 320 = −318.
    commands().onEdgeTick(); // at both edges: the left one wins
    EXPECT_EQ(main().left(), 2 - 320);
    EXPECT_EQ(main().top(), 0);
    // A cursor on the strip brings the window back to the edge, at left 0.
    cursor = {1, 100}; // onto the strip
    commands().onEdgeTick();
    EXPECT_EQ(main().left(), 0);
    main().move(400, 0);
    cursor = {600, 600};
    commands().onEdgeTick();
    EXPECT_EQ(main().top(), 2 - main().height());
    // Away from the edges the timer rests: its ticks could change nothing.
    main().move(400, 300);
    // The edge timer runs at 100 ms only while the window touches an edge.
    EXPECT_EQ(unit("时钟1").interval(), 0);
    main().move(1280 - 320, 300);
    EXPECT_EQ(unit("时钟1").interval(), 100);
    commands().onEdgeTick();
    // At the right edge 2 px stay on screen (1278 of 1280). The cursor on them brings the window
    // back to left 980.
    EXPECT_EQ(main().left(), 1278);
    cursor = {1279, 400};
    commands().onEdgeTick();
    EXPECT_EQ(main().left(), 1280 - 300);
}

TEST_F(WindowCommandsTest, TheBackgroundMovesTheWindowOnlyWhileTheButtonIsHeld) {
    QWidget* window = main().widget();
    QPoint background; // a point of the window with no unit over it
    // The window is scanned in 4 px steps for a point with no child widget on it.
    for (int y = 0; y < window->height() && background.isNull(); y += 4)
        for (int x = 1; x < window->width() && background.isNull(); x += 4)
            if (!window->childAt(x, y))
                background = {x, y};
    ASSERT_FALSE(background.isNull());
    main().move(400, 300);
    const QPoint start = window->pos();
    // A click that does not move leaves the window where it is, whatever the mouse does next.
    QTest::mouseClick(window, Qt::LeftButton, {}, background);
    QTest::mouseMove(window, background + QPoint(30, 20));
    EXPECT_EQ(window->pos(), start);
    // A press takes it along as the mouse moves; the release lets it go.
    QTest::mousePress(window, Qt::LeftButton, {}, background);
    QTest::mouseMove(window, background + QPoint(30, 20));
    EXPECT_EQ(window->pos(), start + QPoint(30, 20));
    QTest::mouseRelease(window, Qt::LeftButton, {}, background);
    QTest::mouseMove(window, background + QPoint(50, 50));
    EXPECT_EQ(window->pos(), start + QPoint(30, 20));
}

TEST_F(WindowCommandsTest, PicksWindowShowsTheServedTextOnce) {
    QByteArray body("今日精选");
    // The text after the NUL byte is not shown; the window's text ends at it.
    body.append('\0').append("ignored");
    server.put(QStringLiteral("/mrjx/ew.txt"), body);
    QTest::mousePress(unit("图片框1").widget(), Qt::LeftButton);
    tk::Window* picks = commands().picksWindow();
    ASSERT_NE(picks, nullptr);
    EXPECT_EQ(picks->caption(), QString::fromUtf8("每日精选-Tarvo网"));
    tk::Unit& text = *picks->unit(QStringLiteral("编辑框1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !text.text().isEmpty(); }, 5000));
    EXPECT_EQ(text.text(), QString::fromUtf8("今日精选"));
    // A second open gives back the same window rather than a new one.
    commands().openPicksWindow(); // the open one comes to the front
    EXPECT_EQ(commands().picksWindow(), picks);
}

TEST_F(WindowCommandsTest, AboutClosesFromItsPictureAndLinksGoToTheBrowser) {
    QTest::mousePress(unit("图片框5").widget(), Qt::LeftButton);
    tk::Window* about = commands().aboutWindow();
    ASSERT_NE(about, nullptr);
    // A press on the window's picture destroys the window.
    QTest::mousePress(about->unit(QStringLiteral("图片框2"))->widget(), Qt::LeftButton);
    EXPECT_TRUE(about->isDestroyed());

    QTest::mousePress(unit("图片框9").widget(), Qt::LeftButton);
    // The navigation event is fired by hand. The web opener gets the home page opened by the
    // picture press, then the link.
    main().fire(QStringLiteral("超文本浏览框1"), tk::EventKind::AboutToNavigate,
                {0, 0, 0, QStringLiteral("http://127.0.0.1/picked.html")});
    EXPECT_EQ(webOpener.opened, (QStringList{site.homePage().toString(),
                                             QStringLiteral("http://127.0.0.1/picked.html")}));
}

TEST_F(WindowCommandsTest, ThePicksPanelShowsWhenTheSiteAnswers) {
    // The check at start-up asked the site's home page, which this server does not have: the
    // panel's browser was never made.
    auto* view = qobject_cast<tk::HtmlView*>(unit("超文本浏览框1").object());
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->hasBrowser());
    // index.html makes the site answer the online check, and gg/gg.html is the panel's page.
    server.put(QStringLiteral("/index.html"), "home");
    server.put(QStringLiteral("/gg/gg.html"),
               "<p>每日精选 <a href=\"http://127.0.0.1/x\">看</a></p>");
    commands().showPicksPanelWhenOnline();
    // Once the panel shows, the banner picture hides.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !unit("图片框4").isVisible(); }, 5000));
    ASSERT_TRUE(view->hasBrowser());
    QTextBrowser* browser = view->browser();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !browser->toPlainText().isEmpty(); }, 5000));
    EXPECT_EQ(browser->toPlainText(), QString::fromUtf8("每日精选 看"));
    // The browser fills the whole view.
    EXPECT_EQ(browser->geometry(), view->rect());
    // Its links go to the web browser, not into the panel.
    emit browser->anchorClicked(QUrl(QStringLiteral("http://127.0.0.1/x")));
    EXPECT_EQ(webOpener.opened.value(webOpener.opened.size() - 1),
              QStringLiteral("http://127.0.0.1/x"));
    EXPECT_EQ(browser->toPlainText(), QString::fromUtf8("每日精选 看"));
}

TEST_F(WindowCommandsTest, APanelPageTheSiteCannotGiveLeavesTheBanner) {
    server.put(QStringLiteral("/index.html"), "home"); // the site answers; its page is missing
    auto* view = qobject_cast<tk::HtmlView*>(unit("超文本浏览框1").object());
    ASSERT_NE(view, nullptr);
    commands().showPicksPanelWhenOnline();
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return view->hasBrowser() && unit("图片框4").isVisible(); }, 5000))
        << "the panel shows an empty page";
}

TEST_F(WindowCommandsTest, TrayIconMenuAndTipFollowTheCaption) {
    tk::Window& options = player->optionsWindow()->window();
    options.unit(QString::fromUtf8("常规选择框系统栏显示图标"))->setChecked(true);
    // updateTrayIcon() is called after the box is set from code, and the icon's tip takes the
    // caption.
    player->optionsWindow()->updateTrayIcon();
    ASSERT_TRUE(trayIcon.visible);
    EXPECT_EQ(trayIcon.tip(), main().caption());
    // Play then pause, so the first menu action, play/pause, plays again.
    QTest::mouseClick(unit("图形按钮播放").widget(), Qt::LeftButton);
    QTest::mouseClick(unit("图形按钮暂停").widget(), Qt::LeftButton);
    main().setCaption(QStringLiteral("另一个标题"));
    EXPECT_EQ(trayIcon.tip(), QStringLiteral("另一个标题"));
    // The menu has exactly three actions.
    ASSERT_EQ(trayIcon.menu.size(), 3);
    trayIcon.menu[0]->trigger(); // play/pause
    EXPECT_EQ(player->playback().state(), playback::PlayState::Playing);
    // The options window is reachable from the keyboard (and the context menu).
    QAction* showOptions = nullptr;
    for (QAction* action : main().widget()->actions())
        if (action->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_P))
            showOptions = action;
    ASSERT_NE(showOptions, nullptr);
    showOptions->trigger();
    EXPECT_TRUE(options.widget()->isVisible());
    trayIcon.activated(); // a click hides the window, the next one shows it
    EXPECT_FALSE(main().widget()->isVisible());
    trayIcon.activated();
    EXPECT_TRUE(main().widget()->isVisible());
}

TEST_F(WindowCommandsTest, ADoubleClickOnTheTitleShowsTheTracksProperties) {
    QTest::mouseDClick(unit("透明标签信息").widget(), Qt::LeftButton);
    app::PropertiesWindow* properties = player->propertiesWindow();
    ASSERT_NE(properties, nullptr);
    EXPECT_TRUE(properties->isOpen());
    // The window shows the default track's properties, read from the track: a sample rate of
    // 44100.
    EXPECT_EQ(properties->properties().path, player->playback().track().path);
    EXPECT_EQ(properties->properties().format->sampleRate, 44100);
    QTest::mouseDClick(unit("透明标签信息").widget(), Qt::LeftButton);
    EXPECT_EQ(player->propertiesWindow(), properties); // the open one comes to the front
}

} // namespace
