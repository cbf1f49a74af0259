#pragma once

#include <QString>

namespace tk {

// Runs of spaces in the layout's label and check-box texts keep room for a unit laid over them
// (an edit box in the middle of a check box's sentence) or line words up, counted in half a
// Chinese character each, the width of a space in the fonts the layout was made with. A
// proportional font's space is about half that: such runs are shown as en spaces, which are.
QString withLayoutSpaces(const QString& text);
// The text as the layout gives it, from what withLayoutSpaces made of it.
QString withoutLayoutSpaces(const QString& shown);

} // namespace tk
