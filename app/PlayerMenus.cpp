// The menus a person reaches the player's commands by: the tray icon's, the main window's
// context menu, and the keyboard shortcut of the options window.
#include "MainWindowUnits.h"
#include "OptionsWindow.h"
#include "Player.h"
#include "PlayerCommands.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

namespace app {

// The actions are parented to the main window's widget, so they live as long as that widget does.
// Only the options action is added to the widget itself, which makes its Ctrl+P shortcut work. The
// other actions are reached only through the menus built here.
void Player::offerMenus(tk::Window& window) {
    QWidget* widget = window.widget();
    auto* options = new QAction(QStringLiteral("选项..."), widget);
    options->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    options->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(options, &QAction::triggered, widget, [this] { showOptionsWindow(); });
    widget->addAction(options);

    // The tray toggle is the options window's check box, so both always agree.
    auto* tray = new QAction(QStringLiteral("在系统栏显示图标"), widget);
    tray->setCheckable(true);
    // Reads optionsWindow_ when the action fires. offerMenus runs in the created steps after that
    // window is made, so it already exists by then.
    QObject::connect(tray, &QAction::triggered, widget,
                     [this](bool checked) { optionsWindow_->setShowsTrayIcon(checked); });
    auto* showHide = new QAction(QStringLiteral("显示/隐藏主窗口"), widget);
    QObject::connect(showHide, &QAction::triggered, widget, [this] { toggleMainWindow(); });
    auto* exit = new QAction(QStringLiteral("退出"), widget);
    QObject::connect(exit, &QAction::triggered, widget, [this] { onExit(); });

    // With CustomContextMenu, the widget emits customContextMenuRequested with a position local to
    // the widget and does not show a menu of its own.
    widget->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(widget, &QWidget::customContextMenuRequested, widget,
                     [this, widget, options, tray, exit](const QPoint& at) {
                         // The check mark is taken again from the tray icon itself each time the
                         // menu opens. It shows unchecked when there is no tray service.
                         tray->setChecked(services_.trayIcon && services_.trayIcon->isShown());
                         // The menu lives on the stack. exec() blocks until the menu closes, and
                         // the shared actions are only borrowed by the menu, not owned by it.
                         QMenu menu(widget);
                         menu.addActions({commands_->open, commands_->playPause, commands_->stop,
                                          commands_->mute});
                         menu.addSeparator();
                         menu.addActions({options, tray});
                         menu.addSeparator();
                         menu.addAction(exit);
                         menu.exec(widget->mapToGlobal(at));
                     });

    // The whole tray setup is skipped when the services provide no tray icon.
    if (services_.trayIcon) {
        services_.trayIcon->setMenu({commands_->playPause, showHide, exit});
        services_.trayIcon->setActivated([this] { toggleMainWindow(); });
        // The icon's tip is the main window's caption, whenever it changes.
        QObject::connect(&window, &tk::Window::captionChanged, widget,
                         [this](const QString& caption) { services_.trayIcon->setTip(caption); });
    }
}

void Player::showOptionsWindow() {
    // Calling window() makes the options window's widgets the first time it is called.
    tk::Window& options = optionsWindow_->window();
    options.setVisible(true);
    if (QWidget* widget = options.widget()) {
        widget->raise();
        widget->activateWindow();
    }
}

void Player::toggleMainWindow() {
    QWidget* widget = mainWindow_->widget();
    // A minimised window counts as hidden, so activating the tray icon restores it instead of
    // hiding it.
    if (widget->isVisible() && !widget->isMinimized())
        widget->hide();
    else
        raiseMainWindow();
}

void Player::raiseMainWindow() {
    QWidget* widget = mainWindow_->widget();
    // showNormal() both shows a hidden window and restores a minimised one.
    widget->showNormal();
    widget->raise();
    widget->activateWindow();
}

} // namespace app
