/*
 * Draws the main window's analyser box one frame per spectrum tick and clears it when playback
 * stops. Ticks do nothing until useSettingsOf has supplied the options window, and nothing while
 * the box is not visible on a screen. Each frame asks the model for magnitudes and hands showFrame
 * either that spectrum or none, together with the current settings and the persistent bar state.
 */
#include "MainWindowAnalyser.h"

#include "AnalyserBox.h"
#include "Bitmap.h"
#include "MainWindowUnits.h"
#include "OptionsWindow.h"
#include "WidgetGrab.h"
#include "Window.h"

#include <QScreen>
#include <QWidget>
#include <array>
#include <cstdio>

namespace app {

MainWindowAnalyser::MainWindowAnalyser(playback::PlaybackModel& model, tk::Window& mainWindow)
    : model_(model), window_(mainWindow), box_(*mainWindow.unit(ui::main_window::kAnalyserBox)) {
    connect(&model_, &playback::PlaybackModel::stateChanged, this,
            [this](playback::PlayState state) {
                if (state == playback::PlayState::Stopped)
                    vis::clearFrame(box_);
            });
}

MainWindowAnalyser::~MainWindowAnalyser() = default;

void MainWindowAnalyser::captureBackground() {
    // Without a widget there is nothing to grab; otherwise the encoded grab replaces picture 1.
    if (QWidget* box = box_.widget())
        box_.setPicture(1, tk::encodeImage(tk::grabUnderneath(*box)));
}

bool MainWindowAnalyser::boxIsOnScreen() const {
    const QWidget* box = box_.widget();
    const QWidget* window = window_.widget();
    if (!box || !window || !window->isVisible() || window->isMinimized())
        return false;
    const QScreen* screen = window->screen();
    // The window's own position and the box's place in it: no trip through the platform.
    const QRect onScreen(window->pos() + box->mapTo(window, QPoint(0, 0)), box->size());
    // With no screen the box counts as visible, and a box only partly on the screen also counts as
    // visible.
    return !screen || screen->geometry().intersects(onScreen);
}

void MainWindowAnalyser::onSpectrumTick() {
    if (!options_ || !boxIsOnScreen())
        return; // nothing to see, nothing to spend
    std::array<float, playback::PlaybackModel::kSpectrumBins> magnitudes{};
    std::optional<std::span<const float>> spectrum;
    // When the model has no spectrum, showFrame gets an empty optional instead of the zeroed
    // array.
    if (model_.spectrum(magnitudes))
        spectrum = std::span<const float>(magnitudes);
    vis::showFrame(box_, analyser_, spectrum, options_->analyserSettings(), bars_);
}

} // namespace app
