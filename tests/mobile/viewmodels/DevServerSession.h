#pragma once

#include "records/ConnectionProfile.h"
#include "security/PairingLink.h"
#include "services/DeviceIdentity.h"
#include "services/ProfileStore.h"
#include "support/DevServerProcess.h"

#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>

namespace Brenvik::Testing {

// The built development server on a free port, with app data in a temporary folder and the
// profile of its printed pairing link (sealed).
struct DevServerSession {
    // False, with the reason in `error`, when the server did not start or its link did not read.
    bool Start() {
        qputenv("XDG_DATA_HOME", data.path().toUtf8());
        DeviceIdentity::SetFilePath(data.filePath(QStringLiteral("installation-id")));
        ProfileStore::SetFilePath(data.filePath(QStringLiteral("profile.json")));
        if (!server.Start(QStringLiteral(BRENVIK_DEVSERVER),
                          {QStringLiteral("--port"), QStringLiteral("0")}, error))
            return false;
        profile = PairingLink::TryParsePairingLink(server.Link(), error);
        return bool(profile);
    }

    QTemporaryDir data;
    DevServerProcess server;
    Ref<ConnectionProfile> profile;
    QString error;
};

} // namespace Brenvik::Testing
