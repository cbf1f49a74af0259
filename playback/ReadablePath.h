#pragma once

#include <QString>

namespace playback {

// A path as a person can read it: each part of it whose name is not UTF-8 (it keeps bytes
// that no font can show) is read as GBK, the code page such names were written in.
QString readablePath(const QString& path);

} // namespace playback
