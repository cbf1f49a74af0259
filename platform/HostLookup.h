#pragma once

#include <QObject>
#include <QString>
#include <functional>

namespace platform {

// Asks the system's resolver whether `host` has an address, without waiting for it (the
// resolver may wait for DNS servers for seconds): glibc's asynchronous resolver works on its own
// threads and the event loop looks in on it. `done` runs once, through the event loop of
// `context`'s thread (none: the application's): with true when an address was found within
// `timeoutMs`; with false when none was, or the time ran out first (the lookup is then left to
// finish unheard). Not run at all when `context` is gone first.
void lookUpHost(const QString& host, int timeoutMs, QObject* context,
                std::function<void(bool found)> done);

} // namespace platform
