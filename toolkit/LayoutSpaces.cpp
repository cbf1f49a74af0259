/*
 * Turns each space that is part of a run of two or more into an en space, and turns en spaces back
 * into spaces.
 */
#include "LayoutSpaces.h"

namespace tk {
namespace {

constexpr QChar kEnSpace(0x2002);

} // namespace

QString withLayoutSpaces(const QString& text) {
    QString shown = text;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        // An en space before counts too, because earlier steps already replaced it: in "a  b" both
        // spaces change, while a lone space stays.
        const bool inRun =
            shown[i] == u' ' && ((i > 0 && (shown[i - 1] == u' ' || shown[i - 1] == kEnSpace)) ||
                                 (i + 1 < shown.size() && shown[i + 1] == u' '));
        if (inRun)
            shown[i] = kEnSpace;
    }
    return shown;
}

QString withoutLayoutSpaces(const QString& shown) {
    QString text = shown;
    return text.replace(kEnSpace, u' ');
}

} // namespace tk
