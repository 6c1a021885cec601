#pragma once

#include "peer/ServicePeer.h"
#include "records/ConnectionProfile.h"
#include "services/ApiClient.h"
#include "services/DeviceIdentity.h"
#include "services/LocationOverrideStore.h"
#include "services/ProfileStore.h"
#include "support/PeerSetUp.h"

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QCoroTask>
#include <QEvent>
#include <QList>
#include <QObject>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <optional>

namespace Brenvik::Testing {

// What the page tests run in: app data in a temporary folder, the service peer on loopback with
// content the test gives, and a client connected to it. The request log leaves out the update
// checks of a shell.
struct PageFixture {
    PageFixture() {
        qputenv("XDG_DATA_HOME", data.path().toUtf8());
        ProfileStore::SetFilePath(data.filePath(QStringLiteral("profile.json")));
        DeviceIdentity::SetFilePath(data.filePath(QStringLiteral("installation-id")));
        LocationOverrideStore::SetFilePath(data.filePath(QStringLiteral("location-override")));
        LocationOverrideStore::Set(QString());
        peer = std::make_unique<ServicePeer>(PeerOptionsForThisDevice());
    }

    std::shared_ptr<ApiClient> Client() const {
        return ApiClient::Create(ConnectionProfile{.BaseUrl = peer->BaseUrl().toString(),
                                                   .AccessToken = peer->PeerOptions().AccessToken,
                                                   .DisplayName = QStringLiteral("우리 서버")});
    }

    // The raw targets of the API requests, in arrival order.
    QList<QByteArray> Targets() const {
        QList<QByteArray> targets;
        for (const RecordedRequest& request : peer->Server().Requests())
            if (!request.Path.contains("manifest"))
                targets << request.Target;
        return targets;
    }
    qsizetype RequestCount() const { return Targets().size(); }

    // Waits until `count` replies of the operation are held at the peer.
    bool WaitHeld(ServiceOperation operation, int count = 1) const {
        return QTest::qWaitFor([&] { return peer->HeldCount(operation) == count; }, 5000);
    }

    // Starts a load-more and then a refresh, both held at the peer under `operation`, and lets the
    // refresh's reply go first: gives the load-more, whose reply is still held, once the refresh
    // has ended; none when the requests do not arrive.
    template <class Page>
    std::optional<QCoro::Task<>> LoadMorePassedByRefresh(Page& page, ServiceOperation operation) {
        peer->Hold(operation);
        QCoro::Task<> more = page.LoadMoreAsync();
        if (!WaitHeld(operation))
            return std::nullopt;
        QCoro::Task<> refresh = page.RefreshAsync();
        if (!WaitHeld(operation, 2))
            return std::nullopt;
        peer->ReleaseNewest(operation);
        QCoro::waitFor(std::move(refresh));
        return more;
    }

    QTemporaryDir data;
    std::unique_ptr<ServicePeer> peer;
};

// Deletes the pages released so far (they go with deleteLater), so that their clients close
// their connections before the peer stops.
inline void DeletePages() {
    for (int pass = 0; pass < 3; ++pass) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// A model tester that fails the test on a broken model signal.
inline std::unique_ptr<QAbstractItemModelTester> TestModel(QAbstractItemModel* model) {
    return std::make_unique<QAbstractItemModelTester>(
        model, QAbstractItemModelTester::FailureReportingMode::QtTest);
}

} // namespace Brenvik::Testing
