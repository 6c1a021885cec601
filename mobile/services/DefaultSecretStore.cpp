#include "services/DefaultSecretStore.h"

#include "security/Base64Url.h"
#include "security/EnvelopeCrypto.h"
#include "services/ServiceException.h"

#include <QEventLoop>
#include <QTimer>
#include <memory>
#include <qt6keychain/keychain.h>

namespace Brenvik {

namespace {

struct JobResult {
    bool Finished = false;
    QKeychain::Error Error = QKeychain::OtherError;
    QByteArray Data{};
};

[[noreturn]] void ThrowUnavailable() {
    throw ServiceException(DefaultSecretStore::KeychainUnavailableMessage.toString());
}

// Runs the job in a local event loop that leaves user input queued, until it finishes or the
// deadline passes. A job that overruns is left to finish and delete itself.
JobResult Run(QKeychain::Job* job, bool readsData) {
    const auto result = std::make_shared<JobResult>();
    QEventLoop loop;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [result, readsData, &loop](auto* done) {
        result->Finished = true;
        result->Error = done->error();
        if (readsData && result->Error == QKeychain::NoError)
            result->Data = static_cast<QKeychain::ReadPasswordJob*>(done)->binaryData();
        loop.quit();
    });
    QTimer::singleShot(DefaultSecretStore::KeychainDeadline, &loop, &QEventLoop::quit);
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(DefaultSecretStore::MasterKeyEntry);
    job->start();
    if (!result->Finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return *result;
}

QByteArray AssociatedData(const QString& key) {
    return key.toUtf8();
}

} // namespace

QString DefaultSecretStore::Marker() const {
    return SealedMarker;
}

QString DefaultSecretStore::Protect(const QString& key, const QString& value) {
    const std::optional<QByteArray> sealed =
        EnvelopeCrypto::SealBytes(MasterKey(), value.toUtf8(), AssociatedData(key));
    if (!sealed)
        ThrowUnavailable();
    return SealedMarker + Base64Url::Base64UrlEncode(*sealed);
}

QString DefaultSecretStore::Get(const QString& key, const QString& stored) {
    if (!stored.startsWith(SealedMarker))
        return {};
    const std::optional<QByteArray> sealed =
        Base64Url::Base64UrlDecode(stored.sliced(SealedMarker.size()));
    if (!sealed)
        return {};
    const std::optional<QByteArray> plain =
        EnvelopeCrypto::OpenBytes(MasterKey(), *sealed, AssociatedData(key));
    return plain ? QString::fromUtf8(*plain) : QString();
}

void DefaultSecretStore::Remove(const QString&) {
    // The sealed value lives only in the profile file, which the caller rewrites or deletes.
}

const QByteArray& DefaultSecretStore::MasterKey() {
    if (masterKey_)
        return *masterKey_;
    const JobResult read = Run(new QKeychain::ReadPasswordJob(KeychainService), true);
    if (read.Finished && read.Error == QKeychain::NoError) {
        // An entry of another size was not written here; replacing it could destroy a key.
        if (read.Data.size() != EnvelopeCrypto::KeySize)
            ThrowUnavailable();
        return masterKey_.emplace(read.Data);
    }
    if (!read.Finished || read.Error != QKeychain::EntryNotFound)
        ThrowUnavailable();

    const std::optional<QByteArray> made = EnvelopeCrypto::RandomBytes(EnvelopeCrypto::KeySize);
    if (!made)
        ThrowUnavailable();
    auto* write = new QKeychain::WritePasswordJob(KeychainService);
    write->setBinaryData(*made);
    const JobResult written = Run(write, false);
    if (!written.Finished || written.Error != QKeychain::NoError)
        ThrowUnavailable();
    return masterKey_.emplace(*made);
}

} // namespace Brenvik
