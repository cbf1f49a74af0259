/*
 * Takes the files a second start of the player sends over D-Bus and turns each into an absolute
 * local path. If every path passes, the backend opens them in order and is raised, and then
 * afterCommand_ runs.
 */
#include "InstanceAdaptor.h"

#include "BusReplies.h"
#include "LocalFileNames.h"
#include "MprisBackend.h"

#include <QDir>
#include <QUrl>

namespace platform {

InstanceAdaptor::InstanceAdaptor(MprisBackend& backend, std::function<void()> afterCommand,
                                 QObject* exported)
    : QDBusAbstractAdaptor(exported), backend_(backend), afterCommand_(std::move(afterCommand)) {}

void InstanceAdaptor::OpenFiles(const QStringList& files, const QDBusMessage& call) {
    if (files.isEmpty()) {
        mpris::replyWithError(call, QDBusError::InvalidArgs, QStringLiteral("no files given"));
        return;
    }
    QStringList paths;
    for (const QString& file : files) {
        const QUrl address(file, QUrl::StrictMode);
        const QString path = address.isLocalFile() ? localFileOfUrl(address) : file;
        // A relative path would be read against this process's folder, not the caller's.
        if (!QDir::isAbsolutePath(path)) {
            mpris::replyWithError(call, QDBusError::InvalidArgs,
                                  QStringLiteral("not an absolute path: %1").arg(file));
            // One bad entry rejects the whole call: nothing is opened, and the error reply is the
            // only answer.
            return;
        }
        paths << path;
    }
    backend_.openFiles(paths);
    backend_.raise();
    afterCommand_();
}

} // namespace platform
