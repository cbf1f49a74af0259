#include "ModuleHttpReader.h"

#include <QCoreApplication>
#include <QTimer>
#include <cstdio>

namespace tk {

ModuleHttpReader::ModuleHttpReader(QString modulePath) : module_(std::move(modulePath)) {}

// The reader goes before the module whose code it is; the module stays mapped (Qt Network
// keeps state for the process).
ModuleHttpReader::~ModuleHttpReader() {
    reader_.reset();
}

HttpReader* ModuleHttpReader::reader() {
    if (tried_)
        return reader_.get();
    tried_ = true;
    const auto make = reinterpret_cast<MakeHttpReaderFn>(module_.resolve(kMakeHttpReaderSymbol));
    if (make)
        reader_.reset(make());
    if (!reader_)
        std::fprintf(stderr, "tarvo: cannot load %s (%s): nothing is read from the network\n",
                     qPrintable(module_.fileName()),
                     qPrintable(module_.isLoaded() ? QStringLiteral("its entry point is missing")
                                                   : module_.errorString()));
    return reader_.get();
}

void ModuleHttpReader::get(const QUrl& address, int timeoutMs, QObject* context, Callback done) {
    if (HttpReader* real = reader()) {
        real->get(address, timeoutMs, context, std::move(done));
        return;
    }
    // Failed as any request fails: once, through the event loop.
    QTimer::singleShot(0, context ? context : QCoreApplication::instance(),
                       [done = std::move(done)] {
                           if (done)
                               done({}, false);
                       });
}

} // namespace tk
