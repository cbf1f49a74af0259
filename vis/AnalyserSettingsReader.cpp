/*
 * Builds the analyser's settings from the options window's controls, which are found by name
 * through kUnitNames in Control order. fromLayout takes the starting values from layout data
 * before any control exists. create looks up the live units once and watches them, and read
 * refills the cached settings only after a watched value has changed. Both lookups stop at the
 * first missing unit and report its name.
 */
#include "AnalyserSettingsReader.h"

#include "LayoutData.h"
#include "OptionsWindowUnits.h"
#include "Window.h"

#include <algorithm>
#include <tuple>

namespace vis {
namespace {

// The options window's units, in the order of AnalyserSettings.
enum Control {
    BarWidth,
    BarGap,
    BandFall,
    PeakFall,
    PeakDelay,
    ShowBars,
    ShowPeaks,
    PeakColour,
    TopColour,
    MiddleColour,
    BottomColour,
    ControlCount
};

// Entries must stay in Control order, because every lookup indexes this table with the enum value.
const QString* const kUnitNames[ControlCount] = {
    &ui::options_window::kBarWidthSlider,  &ui::options_window::kBarGapSlider,
    &ui::options_window::kBandFallSlider,  &ui::options_window::kPeakFallSlider,
    &ui::options_window::kPeakDelaySlider, &ui::options_window::kShowBars,
    &ui::options_window::kShowPeaks,       &ui::options_window::kPeakColour,
    &ui::options_window::kTopColour,       &ui::options_window::kMiddleColour,
    &ui::options_window::kBottomColour,
};

QString missingUnit(int control) {
    return QStringLiteral("the options window has no unit %1").arg(*kUnitNames[control]);
}

} // namespace

std::optional<AnalyserSettings> AnalyserSettingsReader::fromLayout(const tk::WindowSpec& options,
                                                                   QString* error) {
    std::array<const tk::UnitSpec*, ControlCount> specs{};
    for (int c = 0; c < ControlCount; ++c) {
        specs[c] = options.unit(*kUnitNames[c]);
        if (!specs[c]) {
            if (error)
                *error = missingUnit(c);
            return std::nullopt;
        }
    }
    // What the controls start at: a slider keeps its position within its range.
    const auto position = [&specs](int c) {
        const tk::UnitSpec& s = *specs[c];
        // std::clamp needs low <= high, so an inverted range collapses to rangeMin: with range
        // 10..4 and position 7, max gives 10 and the result is 10.
        return std::clamp(s.position, s.rangeMin, std::max(s.rangeMin, s.rangeMax));
    };
    AnalyserSettings s;
    s.barWidth = position(BarWidth);
    s.barGap = position(BarGap);
    s.bandFall = position(BandFall);
    s.peakFall = position(PeakFall);
    s.peakDelay = position(PeakDelay);
    s.showBars = specs[ShowBars]->checked;
    s.showPeaks = specs[ShowPeaks]->checked;
    s.peakColour = specs[PeakColour]->colour;
    s.topColour = specs[TopColour]->colour;
    s.middleColour = specs[MiddleColour]->colour;
    s.bottomColour = specs[BottomColour]->colour;
    return s;
}

std::unique_ptr<AnalyserSettingsReader> AnalyserSettingsReader::create(const tk::Window& options,
                                                                       QString* error) {
    std::unique_ptr<AnalyserSettingsReader> reader(new AnalyserSettingsReader);
    // units_ is declared with a literal 11, so this stops the build if Control gains or loses a
    // member without it.
    static_assert(std::tuple_size_v<decltype(reader->units_)> == ControlCount);
    for (int c = 0; c < ControlCount; ++c) {
        const tk::Unit* unit = options.unit(*kUnitNames[c]);
        if (!unit) {
            if (error)
                *error = missingUnit(c);
            return nullptr;
        }
        reader->units_[c] = unit;
        // Marks the cache stale instead of reading at once, so several changes between frames cost
        // a single read in read().
        unit->watchValue(&reader->watching_, [r = reader.get()] { r->stale_ = true; });
    }
    return reader;
}

const AnalyserSettings& AnalyserSettingsReader::read() const {
    // stale_ starts true, so the first call always reads the units.
    if (!stale_)
        return settings_;
    stale_ = false;
    // settings_ and stale_ are mutable so this const getter can refresh the cache; the returned
    // reference stays valid while the reader lives and changes on the next refresh.
    AnalyserSettings& s = settings_;
    s.barWidth = units_[BarWidth]->position();
    s.barGap = units_[BarGap]->position();
    s.bandFall = units_[BandFall]->position();
    s.peakFall = units_[PeakFall]->position();
    s.peakDelay = units_[PeakDelay]->position();
    s.showBars = units_[ShowBars]->isChecked();
    s.showPeaks = units_[ShowPeaks]->isChecked();
    s.peakColour = units_[PeakColour]->colour();
    s.topColour = units_[TopColour]->colour();
    s.middleColour = units_[MiddleColour]->colour();
    s.bottomColour = units_[BottomColour]->colour();
    return s;
}

} // namespace vis
