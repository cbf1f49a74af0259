/*
 * Qt implementations of the program's message box, file picker, tray icon and web opener. The tray
 * icon keeps its tip, menu and click handler itself. It creates the QSystemTrayIcon only when
 * shown where a tray exists and gives it whatever was set before. remove() destroys it, and the
 * next show() builds a new one.
 */
#include "QtServices.h"

#include "LocalFileNames.h"
#include "PictureDecoding.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QIcon>
#include <QMenu>
#include <QMessageBox>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QUrl>

namespace tk {

void QtMessageBox::show(const QString& text, int flags, const QString& title, QWidget* parent) {
    // Only the error flag is read. Every box has a single OK button and blocks until it is closed.
    QMessageBox box(flags & MessageBoxService::ErrorIcon ? QMessageBox::Critical
                                                         : QMessageBox::NoIcon,
                    title, text, QMessageBox::Ok, parent);
    box.exec();
}

QString QtFileDialog::openFile(const QString& initialDirectory, QWidget* parent) {
    // No filter: every file is offered. Asked for as a URL, which a desktop's own dialog fills
    // with the name's bytes percent-encoded: getOpenFileName spoils a name that is not UTF-8.
    return platform::localFileOfUrl(
        QFileDialog::getOpenFileUrl(parent, QString(), QUrl::fromLocalFile(initialDirectory)));
}

QtTrayIcon::QtTrayIcon() = default;
QtTrayIcon::~QtTrayIcon() = default;

void QtTrayIcon::show(const QByteArray& icon, const QString& tip) {
    shown_ = true;
    tip_ = tip;
    // Without a tray, the tip and shown flag are still recorded, and nothing appears.
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return;
    if (!icon_) {
        icon_ = std::make_unique<QSystemTrayIcon>();
        // A menu set before the icon existed is attached now; without one, the pointer is null and
        // there is no menu.
        icon_->setContextMenu(menu_.get());
        QObject::connect(icon_.get(), &QSystemTrayIcon::activated,
                         [this](QSystemTrayIcon::ActivationReason reason) {
                             // Only a plain click runs the handler; the context click opens the
                             // menu instead.
                             if (reason == QSystemTrayIcon::Trigger && onClick_)
                                 onClick_();
                         });
    }
    icon_->setIcon(QIcon(decodePixmap(icon)));
    icon_->setToolTip(tip);
    icon_->show();
}

void QtTrayIcon::remove() {
    shown_ = false;
    icon_.reset();
}

void QtTrayIcon::setTip(const QString& tip) {
    tip_ = tip;
    if (icon_)
        icon_->setToolTip(tip);
}

void QtTrayIcon::setMenu(const QList<QAction*>& actions) {
    // Each call replaces the menu and deletes the previous QMenu; the icon, if any, is pointed at
    // the new one below.
    menu_ = std::make_unique<QMenu>();
    menu_->addActions(actions);
    if (icon_)
        icon_->setContextMenu(menu_.get());
}

void QtTrayIcon::setActivated(std::function<void()> onClick) {
    onClick_ = std::move(onClick);
}

bool QtWebOpener::open(const QString& address) {
    // False when no program on the desktop opens the address.
    return QDesktopServices::openUrl(QUrl(address));
}

} // namespace tk
