#pragma once

#include "Services.h"

#include <QUrl>

namespace tk {

// The connectivity check over an HTTP reader: online when the system does not report the
// network down, the test address's host has an address, and a request for the test address
// succeeds, all within the time limit. The request is the last step: a machine that is
// plainly offline never starts the HTTP machinery.
class QtConnectivityCheck final : public ConnectivityCheck {
  public:
    using SystemReport = std::function<bool()>; // true: no network, do not even try
    // Whether `host` has an address, answered through the event loop within `timeoutMs`.
    using NameLookup = std::function<void(const QString& host, int timeoutMs, QObject* context,
                                          std::function<void(bool found)> done)>;
    QtConnectivityCheck(HttpReader& reader, QUrl testAddress, int timeoutMs, SystemReport noNetwork,
                        NameLookup lookUp = {});

    void check(QObject* context, std::function<void(bool online)> done) override;

  private:
    void request(int timeoutMs, QObject* context, std::function<void(bool online)> done);

    HttpReader& reader_;
    QUrl testAddress_;
    int timeoutMs_;
    SystemReport noNetwork_;
    NameLookup lookUp_;
};

} // namespace tk
