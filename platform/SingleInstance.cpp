#include "SingleInstance.h"

#include "LocalFileNames.h"
#include "MprisNames.h"
#include "SessionBus.h"

#include <QDBusConnection>
#include <QDBusMessage>

namespace platform {

bool handOverToRunningInstance(const QStringList& files, int timeoutMs) {
    if (files.isEmpty() || !sessionBusKnown())
        return false;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    // As file:// URLs, whose percent-encoded bytes carry any name through D-Bus's UTF-8.
    QStringList addresses;
    for (const QString& file : files)
        addresses << fileUrlOf(absoluteFilePath(file));
    QDBusMessage call = QDBusMessage::createMethodCall(
        QString::fromLatin1(mpris::kServiceName), QString::fromLatin1(mpris::kObjectPath),
        QString::fromLatin1(mpris::kInstanceInterface), QStringLiteral("OpenFiles"));
    call << addresses;
    // Without an owner the bus answers at once instead of looking for something to start.
    call.setAutoStartService(false);
    return bus.call(call, QDBus::Block, timeoutMs).type() == QDBusMessage::ReplyMessage;
}

} // namespace platform
