/*
 * Hands a box's picture canvas to the spectrum analyser each frame and repaints only what changed;
 * either call does nothing unless the unit holds a picture box.
 */
#include "AnalyserBox.h"

#include "PictureBox.h"
#include "Unit.h"

namespace vis {

void showFrame(tk::Unit& box, SpectrumAnalyser& analyser,
               std::optional<std::span<const float>> magnitudes, const AnalyserSettings& settings,
               BarState& bars) {
    auto* picture = qobject_cast<tk::PictureBox*>(box.widget());
    if (!picture)
        return;
    QImage& canvas = picture->canvas();
    if (canvas.isNull())
        return;
    const FrameResult frame = analyser.drawFrame(magnitudes, settings, bars, canvas);
    if (frame.narrowed) {
        // The frame is now narrower than the box, so the box shrinks to match and the whole canvas
        // is shown.
        box.move({}, {}, kMaxBoxWidth);
        picture->showCanvas();
        return;
    }
    if (frame.changed.isEmpty() && picture->isCanvasShown())
        return; // the same picture as before
    picture->showCanvas(frame.changed);
}

void clearFrame(tk::Unit& box) {
    if (auto* picture = qobject_cast<tk::PictureBox*>(box.widget()))
        picture->clearCanvas();
}

} // namespace vis
