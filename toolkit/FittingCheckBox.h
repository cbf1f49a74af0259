#pragma once

#include <QCheckBox>
#include <QFont>

namespace tk {

// `font`, with its letters drawn closer together (by at most one pixel each) where `text`
// would otherwise be wider than `width`; unchanged where it fits.
QFont fontFitting(const QFont& font, const QString& text, int width);

// A check box whose sentence, laid out for narrower fonts than this system's, is squeezed a
// little rather than cut off at the box's right edge.
class FittingCheckBox : public QCheckBox {
  public:
    using QCheckBox::QCheckBox;

  protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace tk
