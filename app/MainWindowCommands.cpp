/*
 * Connects the main window's buttons, tiles, sliders and timers to their actions. Expand and
 * collapse set a spring animation's target, which the animation timer steps until done. Edge
 * auto-hide runs on the edge timer, which is kept running only while the window touches a screen
 * edge; an event filter re-checks this on every move, resize and show. ProgramState is shared for
 * the spring parameters and the snow drift. The picks and about windows are built on demand and
 * raised while still alive. bind() must run once the window's units exist.
 */
#include "MainWindowCommands.h"

#include "AboutWindowUnits.h"
#include "EdgeAutoHide.h"
#include "HtmlView.h"
#include "Layouts.h"
#include "MainWindowUnits.h"
#include "PicksWindowUnits.h"
#include "ProgramState.h"
#include "ScreenCanvas.h"
#include "SiteFetch.h"
#include "SnowRunner.h"
#include "Window.h"
#include "X11Desktop.h"

#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace app {
namespace {

namespace units = ui::main_window;

} // namespace

// By default the cursor comes from QCursor::pos, and the screen is the available virtual geometry
// of the window's screen, else the primary screen, else an empty rect.
MainWindowCommands::MainWindowCommands(tk::Window& mainWindow, ProgramState& state,
                                       const tk::Services& services, MakerSite site)
    : window_(mainWindow), state_(state), services_(services), site_(std::move(site)),
      cursor_([] { return QCursor::pos(); }), screen_([this] {
          // The whole desktop, less its panels: with monitors side by side, the edge between
          // two of them is no edge to hide at (the window would bounce from one to the
          // other), and a window back from the top edge must not come back under a panel.
          const QScreen* screen = window_.widget() ? window_.widget()->screen() : nullptr;
          screen = screen ? screen : QGuiApplication::primaryScreen();
          return screen ? screen->availableVirtualGeometry() : QRect();
      }) {
    // Lets moves, resizes and shows of the window re-decide whether the edge timer runs.
    if (QWidget* widget = window_.widget())
        widget->installEventFilter(this);
}

MainWindowCommands::~MainWindowCommands() = default;

void MainWindowCommands::bind() {
    using E = tk::EventKind;
    // Wraps an action without arguments into a handler that always reports the event as handled.
    const auto on = [this](const QString& unit, E event, std::function<void()> f) {
        window_.bind(unit, event, [f = std::move(f)](const tk::EventArgs&) {
            f();
            return true;
        });
    };
    on(units::kExpandButton, E::Click, [this] { expand(); });
    on(units::kCollapseButton, E::Click, [this] { collapse(); });
    on(units::kAnimationTimer, E::Tick, [this] { onAnimationTick(); });
    on(units::kEdgeTimer, E::Tick, [this] { onEdgeTick(); });
    on(units::kStiffnessSlider, E::PositionChanged, [this] { onStiffnessChanged(); });
    on(units::kDampingSlider, E::PositionChanged, [this] { onDampingChanged(); });
    // The hidden "wind" button sets the snowfall's drift to the value start-up gives it.
    on(units::kWindButton, E::Click, [this] { state_.snowDrift = 2; });
    on(units::kSnowTile, E::LeftPressed, [this] { toggleSnow(); });
    on(units::kWebTile, E::LeftPressed, [this] { openHomePage(); });
    on(units::kPanelCover, E::LeftPressed, [this] { openHomePage(); });
    on(units::kPicksTile, E::LeftPressed, [this] { openPicksWindow(); });
    on(units::kAboutTile, E::LeftPressed, [this] { openAboutWindow(); });
    window_.bind(units::kPanelBrowser, E::AboutToNavigate, [this](const tk::EventArgs& args) {
        onPanelNavigation(args.address);
        return true;
    });
    // Sets the edge timer for the starting position, since no move event may arrive before the
    // first tick.
    updateEdgeTimer();
}

// Both sources are replaced together; every later screenGeometry call and edge tick reads them.
void MainWindowCommands::setScreenSource(std::function<QPoint()> cursor,
                                         std::function<QRect()> screen) {
    cursor_ = std::move(cursor);
    screen_ = std::move(screen);
}

QRect MainWindowCommands::screenGeometry() const {
    return screen_();
}

// A nonzero interval starts the animation timer; onAnimationTick sets it back to 0 once the step
// reports done.
void MainWindowCommands::startAnimation(float target) {
    height_.setTarget(target);
    window_.unit(units::kAnimationTimer)->setInterval(kAnimationInterval);
}

void MainWindowCommands::expand() {
    startAnimation(HeightAnimation::ExpandedHeight);
}

void MainWindowCommands::collapse() {
    startAnimation(HeightAnimation::CollapsedHeight);
}

void MainWindowCommands::onAnimationTick() {
    const QRect screen = screenGeometry();
    // The step's top is relative to the screen, so it is offset by the screen's top before the
    // window moves.
    const HeightStep step = height_.step(window_.height(), screen.height(), state_.springStiffness,
                                         state_.springDamping);
    window_.move({}, screen.top() + step.top, {}, step.height);
    if (step.done)
        window_.unit(units::kAnimationTimer)->setInterval(0);
}

void MainWindowCommands::onStiffnessChanged() {
    // Position divided by ten, so position 25 gives a stiffness of 2.5.
    state_.springStiffness =
        static_cast<float>(window_.unit(units::kStiffnessSlider)->position() / 10.0);
}

void MainWindowCommands::onDampingChanged() {
    state_.springDamping =
        static_cast<float>(window_.unit(units::kDampingSlider)->position() / 10.0);
}

// Works in screen-relative coordinates and converts back. With the screen at x 1920, a Left value
// of 5 puts the window at 1925, and no move is made when it is already there.
void MainWindowCommands::onEdgeTick() {
    const QRect screen = screenGeometry();
    const QRect rect(window_.left(), window_.top(), window_.width(), window_.height());
    // The screen's own origin is the reference of the edges.
    const QPoint origin = screen.topLeft();
    const auto move = edgeAutoHide(cursor_() - origin, rect.translated(-origin), screen.width());
    if (!move)
        return;
    // At most one coordinate changes per tick.
    if (move->coordinate == EdgeMove::Coordinate::Left && move->value + origin.x() != rect.left())
        window_.move(move->value + origin.x(), {});
    else if (move->coordinate == EdgeMove::Coordinate::Top &&
             move->value + origin.y() != rect.top())
        window_.move({}, move->value + origin.y());
}

void MainWindowCommands::updateEdgeTimer() {
    const QRect screen = screenGeometry();
    const int left = window_.left() - screen.left();
    const int top = window_.top() - screen.top();
    // With a screen at 0 of width 1920, a window at left 1700 and width 220 reaches 1920 and
    // counts as at the edge. The bottom edge is not tested, and an empty screen rect keeps the
    // timer on.
    const bool atEdge =
        left <= 0 || left + window_.width() >= screen.width() || top <= 0 || screen.isEmpty();
    // Interval 0 stops the timer while the window is clear of every edge tested.
    window_.unit(units::kEdgeTimer)->setInterval(atEdge ? kEdgeInterval : 0);
}

bool MainWindowCommands::eventFilter(QObject* watched, QEvent* event) {
    // The event's type first: a widget being destroyed is no longer of its own type.
    const QEvent::Type type = event->type();
    if ((type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show) &&
        watched == window_.widget())
        updateEdgeTimer();
    // Never consumes the event, so the widget still handles it.
    return false;
}

void MainWindowCommands::openHomePage() {
    if (services_.webOpener)
        services_.webOpener->open(site_.homePage().toString());
}

void MainWindowCommands::onPanelNavigation(const QString& address) {
    // An empty address opens nothing.
    if (services_.webOpener && !address.isEmpty())
        services_.webOpener->open(address);
}

void MainWindowCommands::raise(tk::Window& window) {
    if (QWidget* widget = window.widget()) {
        // showNormal brings a minimised window back before it is raised and activated.
        widget->showNormal();
        widget->raise();
        widget->activateWindow();
    }
}

void MainWindowCommands::openPicksWindow() {
    // A window that is still alive is raised rather than built a second time.
    if (picks_ && !picks_->isDestroyed()) {
        raise(*picks_);
        return;
    }
    picks_ = ui::buildWindow(QStringLiteral("picks"));
    tk::Window& picks = *picks_;
    // The handler holds a reference to the window that picks_ owns.
    picks.bind({}, tk::EventKind::Created, [this, &picks](const tk::EventArgs&) {
        picks.setCaption(ui::picks_window::kCaption);
        // Filled when the text arrives; a failed fetch leaves the box empty, without a word.
        if (services_.httpReader)
            fetchSiteText(*services_.httpReader, site_.picksText(), picks.widget(),
                          [&picks](const QString& text) {
                              picks.unit(ui::picks_window::kText)->setText(text);
                          });
        return true;
    });
    picks.load();
}

void MainWindowCommands::openAboutWindow() {
    if (about_ && !about_->isDestroyed()) {
        raise(*about_);
        return;
    }
    about_ = ui::buildWindow(QStringLiteral("about"));
    tk::Window& about = *about_;
    // Destroying the window here makes the next openAboutWindow build a fresh one.
    about.bind(ui::about_window::kClosePicture, tk::EventKind::LeftPressed,
               [&about](const tk::EventArgs&) {
                   about.destroy();
                   return true;
               });
    about.load();
}

void MainWindowCommands::toggleSnow() {
    // Built on the first toggle and reused afterwards. The drift callback reads state_.snowDrift
    // each time it is called, so later changes reach the running snowfall.
    if (!snow_)
        snow_ = std::make_unique<vis::SnowRunner>(
            std::make_unique<vis::ScreenCanvas<platform::X11Desktop>>(),
            std::make_unique<vis::SeededRandom>(vis::clockSeed()),
            [this] { return state_.snowDrift; });
    snow_->toggle();
}

void MainWindowCommands::stopSnow() {
    // Before any toggle there is no runner and nothing to stop.
    if (snow_)
        snow_->stop();
}

bool MainWindowCommands::isSnowing() const {
    return snow_ && snow_->isRunning();
}

void MainWindowCommands::showPicksPanelWhenOnline() {
    // The cover unit is dereferenced before the service check, so it must exist even without a
    // connectivity check.
    tk::Unit& cover = *window_.unit(units::kPanelCover);
    if (!services_.connectivityCheck)
        return;
    QWidget* context = cover.widget();
    // When online, the cover is hidden and the panel page is fetched; a failed fetch shows the
    // cover again. A second check then shows the cover again if the connection has gone.
    services_.connectivityCheck->check(context, [this, &cover, context](bool online) {
        if (!online)
            return; // the banner keeps its place
        cover.setVisible(false);
        if (services_.httpReader) {
            if (auto* view =
                    qobject_cast<tk::HtmlView*>(window_.unit(units::kPanelBrowser)->object()))
                // A page the site cannot give would leave an empty box: the banner is back.
                fetchSitePage(*services_.httpReader, site_.panelPage(), view->browser(),
                              [&cover] { cover.setVisible(true); });
        }
        services_.connectivityCheck->check(context, [&cover](bool stillOnline) {
            if (!stillOnline)
                cover.setVisible(true);
        });
    });
}

} // namespace app
