/*
 * Holds the options window, whose layout is read lazily and whose window is built lazily.
 * ensureLoaded reads the layout once, keeping the starting analyser settings and the tray check
 * box's default. window() builds the real window, binds its handlers, copies in the pending tray
 * choice, loads it and creates a settings reader. Until then, analyserSettings and showsTrayIcon
 * answer from the layout values and the cached flag; afterwards they read the live units. The tray
 * icon is shown or removed on load, on setShowsTrayIcon and on clicks of its check box.
 */
#include "OptionsWindow.h"

#include "AnalyserSettingsReader.h"
#include "Layouts.h"
#include "OptionsWindowUnits.h"
#include "TransportTexts.h"
#include "UnitFactory.h"

#include <QWidget>

namespace app {
namespace {

using namespace ui::options_window;

} // namespace

// currentTitle gives the title put into the main window's caption when the scroll-title option is
// clicked.
OptionsWindow::OptionsWindow(const tk::Services& services, tk::Window& mainWindow,
                             std::function<QString()> currentTitle)
    : services_(services), mainWindow_(mainWindow), currentTitle_(std::move(currentTitle)) {}

OptionsWindow::~OptionsWindow() = default;

void OptionsWindow::load() {
    ensureLoaded();
    // What the created steps do outside the window happens now; the rest when it is made.
    updateTrayIcon();
}

// A set spec_ marks the layout as read. Settings the layout cannot supply end the program through
// qFatal.
void OptionsWindow::ensureLoaded() const {
    if (spec_)
        return;
    spec_ = ui::windowSpec(QStringLiteral("options"));
    QString error;
    const auto settings = vis::AnalyserSettingsReader::fromLayout(*spec_, &error);
    if (!settings)
        qFatal("%s", qPrintable(error)); // the layout data is part of the program
    startingSettings_ = *settings;
    const tk::UnitSpec* tray = spec_->unit(kShowTrayIcon);
    // A layout without the tray unit counts as unchecked.
    showsTrayIcon_ = tray && tray->checked;
}

tk::Window& OptionsWindow::window() {
    if (window_)
        return *window_;
    ensureLoaded();
    // Handlers and the tray choice are set before load(); the settings reader is created only
    // after it.
    window_ = std::make_unique<tk::Window>(*spec_, mainWindow_.widget());
    bindHandlers();
    window_->unit(kShowTrayIcon)->setChecked(showsTrayIcon_);
    window_->load();
    QString error;
    settingsReader_ = vis::AnalyserSettingsReader::create(*window_, &error);
    if (!settingsReader_)
        qFatal("%s", qPrintable(error));
    return *window_;
}

// Once the window is built, the settings come from its controls at every call; before that, the
// layout's starting values are used.
const vis::AnalyserSettings& OptionsWindow::analyserSettings() const {
    if (settingsReader_)
        return settingsReader_->read();
    ensureLoaded();
    return startingSettings_;
}

bool OptionsWindow::showsTrayIcon() const {
    if (window_)
        return window_->unit(kShowTrayIcon)->isChecked();
    ensureLoaded();
    return showsTrayIcon_;
}

// Before the window exists, the choice is kept in showsTrayIcon_, which window() copies into the
// check box.
void OptionsWindow::setShowsTrayIcon(bool shows) {
    ensureLoaded();
    if (window_)
        window_->unit(kShowTrayIcon)->setChecked(shows);
    else
        showsTrayIcon_ = shows;
    updateTrayIcon();
}

void OptionsWindow::bindHandlers() {
    tk::Window& w = *window_;
    using E = tk::EventKind;
    w.bind({}, E::Created, [this](const tk::EventArgs&) {
        onCreated();
        return true;
    });
    w.bind({}, E::Shown, [this](const tk::EventArgs&) {
        window_->setPlacement(1);
        return true;
    });
    // Closing only hides the window, so its check boxes keep their state.
    w.bind({}, E::QueryClose, [this](const tk::EventArgs&) {
        // Returning false refuses the close, so the window is only hidden.
        window_->setVisible(false);
        return false;
    });
    w.bind(kCloseButton, E::Click, [this](const tk::EventArgs&) {
        if (window_->isVisible())
            window_->setVisible(false);
        return true;
    });
    w.bind(kGeneralPageButton, E::Click, [this](const tk::EventArgs&) {
        // The general and effects buttons swap those two pages; the playback page is not touched
        // here.
        showPage(kGeneralPage, kEffectsPage, QStringLiteral(" 常规操作的参数设置"));
        return true;
    });
    w.bind(kEffectsPageButton, E::Click, [this](const tk::EventArgs&) {
        showPage(kEffectsPage, kGeneralPage, QStringLiteral(" 视觉效果相关的参数设置"));
        return true;
    });
    w.bind(kShowTrayIcon, E::Click, [this](const tk::EventArgs&) {
        updateTrayIcon();
        return true;
    });
    w.bind(kScrollTitle, E::Click, [this](const tk::EventArgs&) {
        mainWindow_.setCaption(currentTitle_() + texts::kProgramName);
        return true;
    });
    // The multi-column menu option has nothing to act on in this player.
    w.bind(kMultiColumnMenu, E::Click, [](const tk::EventArgs&) { return true; });
    // Captures the slider, label and scale by value, since the lambda outlives this call.
    const auto bindSlider = [this, &w](const QString& slider, const QString& label, double scale) {
        w.bind(slider, E::PositionChanged, [this, slider, label, scale](const tk::EventArgs&) {
            showSliderValue(slider, label, scale);
            return true;
        });
    };
    // A scale of 1 shows the plain position.
    bindSlider(kPeakFallSlider, kPeakFallLabel, 1.0);
    bindSlider(kPeakDelaySlider, kPeakDelayLabel, 1.0);
    bindSlider(kBarWidthSlider, kBarWidthLabel, 1.0);
    bindSlider(kBarGapSlider, kBarGapLabel, 1.0);
    // The band fall is shown in hundredths: position 6 reads "0.06".
    bindSlider(kBandFallSlider, kBandFallLabel, 0.01);
}

void OptionsWindow::onCreated() {
    tk::Window& w = *window_;
    // Fixes the window at 558 by 440 and hides it on creation; it is shown only when asked for.
    w.move({}, {}, 558, 440);
    // The three page frames lie side by side in the layout; they share one place at run time.
    for (const QString& page : {kGeneralPage, kEffectsPage, kPlaybackPage})
        w.unit(page)->move(115, 8, 424, 370);
    w.unit(kGeneralPage)->setVisible(true);
    w.unit(kEffectsPage)->setVisible(false);
    w.unit(kPlaybackPage)->setVisible(false);
    w.setVisible(false);
}

void OptionsWindow::showPage(const QString& shown, const QString& hidden, const QString& title) {
    window_->unit(shown)->setVisible(true);
    window_->unit(kPageTitle)->setText(title);
    window_->unit(hidden)->setVisible(false);
}

void OptionsWindow::showSliderValue(const QString& slider, const QString& label, double scale) {
    const int position = window_->unit(slider)->position();
    // A scale other than 1 prints the scaled value, so position 6 at 0.01 shows "0.06".
    window_->unit(label)->setText(scale == 1.0 ? QString::number(position)
                                               : QString::number(position * scale));
}

void OptionsWindow::updateTrayIcon() {
    // Without a tray service nothing happens. Otherwise the icon carries the main window's caption
    // as it is at the time of the call.
    if (!services_.trayIcon)
        return;
    if (showsTrayIcon())
        services_.trayIcon->show(tk::skinPicture(QStringLiteral("icons/tray.ico")),
                                 mainWindow_.caption());
    else
        services_.trayIcon->remove();
}

} // namespace app
