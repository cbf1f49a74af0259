/*
 * Maps a window name to its embedded layout resource, parses it, and builds a Window from it,
 * ending the program when the data does not parse.
 */
#include "Layouts.h"

#include "LayoutData.h"
#include "Window.h"

namespace ui {

QString layoutPath(const QString& windowName) {
    // "main" gives ":/layout/main.json".
    return QStringLiteral(":/layout/%1.json").arg(windowName);
}

QStringList windowNames() {
    return {QStringLiteral("main"), QStringLiteral("options"), QStringLiteral("properties"),
            QStringLiteral("about"), QStringLiteral("picks")};
}

tk::WindowSpec windowSpec(const QString& windowName) {
    QString error;
    auto spec = tk::loadWindowSpec(layoutPath(windowName), &error);
    if (!spec)
        qFatal("%s", qPrintable(error));
    return std::move(*spec);
}

std::unique_ptr<tk::Window> buildWindow(const QString& windowName, QWidget* owner) {
    return std::make_unique<tk::Window>(windowSpec(windowName), owner);
}

} // namespace ui
