#pragma once

#include "Services.h"

#include <QLibrary>
#include <QString>
#include <memory>

namespace tk {

// HTTP reading by the Qt Network reader that lives in a module of its own (libtarvo-http.so,
// beside the program), loaded the first time something is read: a player that never goes
// online never maps Qt Network and what it brings (proxy and Kerberos libraries, its
// threads). Where the module cannot be loaded, every request fails, and that is said once.
class ModuleHttpReader final : public HttpReader {
  public:
    explicit ModuleHttpReader(QString modulePath);
    ~ModuleHttpReader() override;

    void get(const QUrl& address, int timeoutMs, QObject* context, Callback done) override;
    // Whether the module has been loaded (a request was made and it could be).
    bool isLoaded() const { return reader_ != nullptr; }

  private:
    HttpReader* reader();

    QLibrary module_;
    bool tried_ = false;
    std::unique_ptr<HttpReader> reader_;
};

// The module's one entry point: a new Qt Network reader, owned by the caller.
using MakeHttpReaderFn = HttpReader* (*)();
inline constexpr const char* kMakeHttpReaderSymbol = "tarvo_make_http_reader";

} // namespace tk
