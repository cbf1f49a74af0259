/*
 * Decides whether the machine is online in up to three steps that share one time limit: the system
 * report, a name lookup of the test host, then a request for the test address. The request runs
 * only after the earlier steps pass, and its success is the answer.
 */
#include "QtConnectivityCheck.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <algorithm>

namespace tk {

QtConnectivityCheck::QtConnectivityCheck(HttpReader& reader, QUrl testAddress, int timeoutMs,
                                         SystemReport noNetwork, NameLookup lookUp)
    : reader_(reader), testAddress_(std::move(testAddress)), timeoutMs_(timeoutMs),
      noNetwork_(std::move(noNetwork)), lookUp_(std::move(lookUp)) {}

void QtConnectivityCheck::check(QObject* context, std::function<void(bool online)> done) {
    if (noNetwork_ && noNetwork_()) {
        // Answered through the event loop all the same, so callers see one behaviour.
        QTimer::singleShot(0, context ? context : QCoreApplication::instance(),
                           [done = std::move(done)] { done(false); });
        return;
    }
    const QString host = testAddress_.host();
    // Without a lookup, or with an address that has no host, the request gets the whole limit.
    if (!lookUp_ || host.isEmpty()) {
        request(timeoutMs_, context, std::move(done));
        return;
    }
    QElapsedTimer clock;
    clock.start();
    QPointer<QObject> guard(context);
    lookUp_(host, timeoutMs_, context,
            [this, clock, guard, hadContext = context != nullptr,
             done = std::move(done)](bool found) mutable {
                if (!found) {
                    done(false);
                    return;
                }
                // A context destroyed during the lookup means nobody is waiting, so nothing is
                // reported. Without a context there is nothing to watch.
                if (hadContext && !guard)
                    return;
                // The time the lookup took comes off the limit: 3000 ms with 1200 spent leaves
                // 1800, and an overrun leaves 0.
                const int left = std::max(0, timeoutMs_ - static_cast<int>(clock.elapsed()));
                request(left, guard.data(), std::move(done));
            });
}

void QtConnectivityCheck::request(int timeoutMs, QObject* context,
                                  std::function<void(bool online)> done) {
    // The body is dropped: only whether the request succeeded is passed on.
    reader_.get(testAddress_, timeoutMs, context,
                [done = std::move(done)](const QByteArray&, bool ok) { done(ok); });
}

} // namespace tk
