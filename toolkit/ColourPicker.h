#pragma once

#include <QColor>
#include <cstdint>

class QPushButton;
class QWidget;

namespace tk {

// Colours as the layout and the settings hold them: 0x00BBGGRR.
QColor fromColourRef(std::uint32_t colour);
std::uint32_t toColourRef(const QColor& colour);

// A colour picker: a button filled with its colour (its "colour" property, 0x00BBGGRR) that
// offers the colour dialog when pressed; a colour chosen there becomes its colour.
QPushButton* makeColourPicker(QWidget* parent);
void setPickerColour(QPushButton* picker, std::uint32_t colour);

} // namespace tk
