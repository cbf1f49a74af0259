// How the player finds out whether it is online, with the real resolver, the real Qt Network
// reader (in the module the program loads) and servers on 127.0.0.1.
#include "HostLookup.h"
#include "LocalHttpServer.h"
#include "ModuleHttpReader.h"
#include "QtConnectivityCheck.h"

#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {

const QString kModule = QStringLiteral(TARVO_BUILD_DIR "/libtarvo-http.so");

std::optional<bool> waitForAnswer(std::optional<bool>& answer, int ms = 8000) {
    (void)QTest::qWaitFor([&] { return answer.has_value(); }, ms);
    return answer;
}

// Only addresses are sure to resolve on every machine: a fresh system may have no hosts file
// (and so no "localhost") and no name server.
TEST(HostLookup, FindsAddressesAndNotReservedNamesAndAnswersOnlyAsLongAsAsked) {
    std::optional<bool> local, reserved;
    QObject context;
    platform::lookUpHost(QStringLiteral("127.0.0.1"), 5000, &context,
                         [&](bool found) { local = found; });
    // Names under .invalid never resolve: either the resolver says so or the time runs out.
    platform::lookUpHost(QStringLiteral("tarvo-check.invalid"), 1000, &context,
                         [&](bool found) { reserved = found; });
    EXPECT_EQ(waitForAnswer(local), true);
    EXPECT_EQ(waitForAnswer(reserved), false);

    int answers = 0;
    auto gone = std::make_unique<QObject>();
    platform::lookUpHost(QStringLiteral("127.0.0.1"), 5000, gone.get(), [&](bool) { ++answers; });
    gone.reset();
    QTest::qWait(200);
    EXPECT_EQ(answers, 0);
}

TEST(ModuleHttpReader, ReadsThroughTheModuleAndFailsEveryRequestWithoutIt) {
    FileHttpServer server;
    ASSERT_TRUE(server.error().isEmpty()) << server.error().toStdString();
    server.put(QStringLiteral("/ok.txt"), "fine");
    tk::ModuleHttpReader reader(kModule);
    EXPECT_FALSE(reader.isLoaded()); // nothing is loaded before something is read
    std::optional<QByteArray> body;
    reader.get(server.url(QStringLiteral("/ok.txt")), 5000, nullptr,
               [&](const QByteArray& bytes, bool ok) { body = ok ? bytes : QByteArray("failed"); });
    EXPECT_TRUE(reader.isLoaded());
    EXPECT_TRUE(QTest::qWaitFor([&] { return body.has_value(); }, 5000));
    EXPECT_EQ(body, QByteArray("fine"));

    tk::ModuleHttpReader missing(QStringLiteral(TARVO_BUILD_DIR "/no-such-module.so"));
    int calls = 0;
    bool ok = true;
    missing.get(server.url(QStringLiteral("/ok.txt")), 5000, nullptr,
                [&](const QByteArray&, bool r) {
                    ++calls;
                    ok = r;
                });
    EXPECT_EQ(calls, 0); // never inside get()
    EXPECT_TRUE(QTest::qWaitFor([&] { return calls > 0; }, 1000));
    QTest::qWait(50);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(missing.isLoaded());
}

TEST(OnlineCheck, ASiteWhoseNameDoesNotResolveIsOfflineWithoutLoadingQtNetwork) {
    FileHttpServer server;
    ASSERT_TRUE(server.error().isEmpty()) << server.error().toStdString();
    const auto noRouteDown = [] { return false; };

    tk::ModuleHttpReader unresolved(kModule);
    tk::QtConnectivityCheck offline(unresolved, QUrl(QStringLiteral("http://tarvo-check.invalid/")),
                                    1500, noRouteDown, platform::lookUpHost);
    std::optional<bool> offlineAnswer;
    QElapsedTimer clock;
    clock.start();
    offline.check(nullptr, [&](bool online) { offlineAnswer = online; });
    EXPECT_EQ(waitForAnswer(offlineAnswer), false);
    EXPECT_LT(clock.elapsed(), 2500); // within the check's time limit
    EXPECT_FALSE(unresolved.isLoaded());

    // A host that resolves (an address: see above): the test request decides.
    tk::ModuleHttpReader reader(kModule);
    tk::QtConnectivityCheck online(reader, server.url(QStringLiteral("/")), 5000, noRouteDown,
                                   platform::lookUpHost);
    std::optional<bool> onlineAnswer;
    online.check(nullptr, [&](bool answer) { onlineAnswer = answer; });
    EXPECT_EQ(waitForAnswer(onlineAnswer), true);
    EXPECT_TRUE(reader.isLoaded());
}

} // namespace
