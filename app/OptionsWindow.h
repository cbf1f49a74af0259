#pragma once

#include "AnalyserSettings.h"
#include "LayoutData.h"
#include "Services.h"
#include "Window.h"

#include <functional>
#include <memory>
#include <optional>

namespace vis {
class AnalyserSettingsReader;
}

namespace app {

// The options window: loaded once at start-up, hidden, owned by the main window; closing it
// only hides it, so its settings live as long as the process.
// Loading reads its layout data, which holds what the rest of the player needs of it (the
// analyser's settings, whether the tray icon shows); its widgets are made the first time the
// window itself is wanted, and from then on its controls give those settings.
class OptionsWindow {
  public:
    // `currentTitle` gives the title of the playing track (empty when none is known).
    OptionsWindow(const tk::Services& services, tk::Window& mainWindow,
                  std::function<QString()> currentTitle);
    ~OptionsWindow();

    // Reads the layout data (also done by the first call that needs it).
    void load();
    // The window, made (hidden, its created steps run) at the first call.
    tk::Window& window();
    bool isMade() const { return window_ != nullptr; }

    // What the analyser draws with, as the visual-effects page sets it.
    const vis::AnalyserSettings& analyserSettings() const;
    // The "show the icon in the notification area" check box.
    bool showsTrayIcon() const;
    void setShowsTrayIcon(bool shows);
    // Shows or removes the tray icon as that check box says.
    void updateTrayIcon();

  private:
    void bindHandlers();
    void onCreated();
    void showPage(const QString& shown, const QString& hidden, const QString& title);
    void showSliderValue(const QString& slider, const QString& label, double scale = 1.0);

    tk::Services services_;
    tk::Window& mainWindow_;
    std::function<QString()> currentTitle_;
    void ensureLoaded() const;

    mutable std::optional<tk::WindowSpec> spec_;     // read at the first need
    mutable vis::AnalyserSettings startingSettings_; // from the layout data, until it is made
    mutable bool showsTrayIcon_ = false;             // likewise
    std::unique_ptr<tk::Window> window_;
    std::unique_ptr<vis::AnalyserSettingsReader> settingsReader_;
};

} // namespace app
