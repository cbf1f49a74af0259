#pragma once

#include "AnalyserSettings.h"

#include <QObject>
#include <QString>
#include <array>
#include <memory>
#include <optional>

namespace tk {
class Unit;
class Window;
struct WindowSpec;
} // namespace tk

namespace vis {

// The analyser's settings as the controls of the options window's visual-effects page give
// them (slider positions, check boxes, colour pickers): a change there shows in the next
// frame. The controls are read again only after one of them changed, so a frame costs no
// lookups. The units are found once; the window must outlive the reader.
class AnalyserSettingsReader {
  public:
    // Null, and the missing unit's name in `error`, when the window lacks one of them.
    static std::unique_ptr<AnalyserSettingsReader> create(const tk::Window& options,
                                                          QString* error);
    // The settings the page's layout data starts its controls with, before any control exists;
    // nothing, and the missing unit's name in `error`, when the data lacks one of them.
    static std::optional<AnalyserSettings> fromLayout(const tk::WindowSpec& options,
                                                      QString* error);

    const AnalyserSettings& read() const;

  private:
    AnalyserSettingsReader() = default;

    std::array<const tk::Unit*, 11> units_{}; // in the order of AnalyserSettings
    QObject watching_;                        // lives as long as the connections to the units
    mutable AnalyserSettings settings_;
    mutable bool stale_ = true;
};

} // namespace vis
