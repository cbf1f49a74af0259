#include "HostLookup.h"

#include <QCoreApplication>
#include <QTimer>

#include <netdb.h>
#include <sys/socket.h>

#include <chrono>
#include <memory>

namespace platform {
namespace {

// How often a lookup under way is asked whether it is done.
constexpr int kPollMs = 10;

// One request to glibc's asynchronous resolver. glibc's own threads do the work; the request
// must stay in memory until they are done with it, so one given up on is kept until then.
struct Lookup {
    std::string name;
    addrinfo hints{};
    gaicb request{};

    explicit Lookup(const QString& host) : name(host.toStdString()) {
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;
        request.ar_name = name.c_str();
        request.ar_request = &hints;
    }
    ~Lookup() {
        if (request.ar_result)
            freeaddrinfo(request.ar_result);
    }
    bool start() {
        gaicb* list[] = {&request};
        return getaddrinfo_a(GAI_NOWAIT, list, 1, nullptr) == 0;
    }
    bool inProgress() const { return gai_error(const_cast<gaicb*>(&request)) == EAI_INPROGRESS; }
    bool found() const { return gai_error(const_cast<gaicb*>(&request)) == 0 && request.ar_result; }
};

// Frees a lookup given up on once glibc is done with it.
void release(std::shared_ptr<Lookup> lookup) {
    if (!lookup->inProgress() || gai_cancel(&lookup->request) == EAI_CANCELED)
        return;
    QTimer::singleShot(kPollMs * 10, [lookup] { release(lookup); });
}

} // namespace

void lookUpHost(const QString& host, int timeoutMs, QObject* context,
                std::function<void(bool found)> done) {
    if (!context)
        context = QCoreApplication::instance();
    auto lookup = std::make_shared<Lookup>(host);
    if (host.isEmpty() || !lookup->start()) {
        QTimer::singleShot(0, context, [done = std::move(done)] { done(false); });
        return;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    auto* poll = new QTimer(context);
    poll->setInterval(kPollMs);
    QObject::connect(poll, &QTimer::timeout, context, [poll, lookup, deadline, done] {
        const bool late = std::chrono::steady_clock::now() >= deadline;
        if (lookup->inProgress() && !late)
            return;
        poll->deleteLater();
        const bool found = !lookup->inProgress() && lookup->found();
        release(lookup);
        done(found);
    });
    // Gone with its context: the lookup is left to finish unheard.
    QObject::connect(poll, &QObject::destroyed, [lookup] { release(lookup); });
    poll->start();
}

} // namespace platform
