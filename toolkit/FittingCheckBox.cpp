#include "FittingCheckBox.h"

#include <QFontMetricsF>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <algorithm>
#include <cmath>

namespace tk {

QFont fontFitting(const QFont& font, const QString& text, int width) {
    const qreal needed = QFontMetricsF(font).horizontalAdvance(text);
    if (needed <= width || text.isEmpty())
        return font;
    // Closer than a pixel per letter and the letters run into each other: past that, the
    // text is cut off as it would be. Qt keeps the spacing in 64ths of a pixel: rounded down,
    // so that the text does fit.
    const qreal spacing =
        std::max<qreal>(-1.0, std::floor((width - needed) / text.size() * 64) / 64);
    QFont fitted = font;
    fitted.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    return fitted;
}

void FittingCheckBox::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const int textWidth =
        style()->subElementRect(QStyle::SE_CheckBoxContents, &option, this).width();
    const QFont fitted = fontFitting(font(), option.text, textWidth);
    painter.setFont(fitted);
    option.fontMetrics = QFontMetrics(fitted);
    painter.drawControl(QStyle::CE_CheckBox, option);
}

} // namespace tk
