// Qt's own texts in Chinese, the language of all the player's texts: the buttons of message
// boxes, the file and colour dialogs, and the edit menu of text boxes.
#pragma once

namespace tk {

/** Installs Qt's Chinese translation from Qt's translations folder (Debian's
 *  qt6-translations-l10n) for the rest of the program's run. False when it is not there: Qt's
 *  texts then stay English. */
bool installQtChineseTexts();

} // namespace tk
