#include "services/DefaultSecretStore.h"

#include "security/Base64Url.h"
#include "security/EnvelopeCrypto.h"
#include "services/ServiceException.h"

#include <QCoroSignal>
#include <QCoroTimer>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <memory>
#include <qt6keychain/keychain.h>

namespace Brenvik {

namespace {

using namespace std::chrono_literals;

// How often a process waiting for another's lock looks again.
constexpr std::chrono::milliseconds LockRetryInterval = 25ms;

struct JobResult {
    bool Finished = false;
    QKeychain::Error Error = QKeychain::OtherError;
    QByteArray Data{};
};

[[noreturn]] void ThrowUnavailable() {
    throw ServiceException(DefaultSecretStore::KeychainUnavailableMessage.toString());
}

// Awaits the job's end or its deadline. A job that overruns is left to finish and delete itself.
QCoro::Task<JobResult> RunAsync(QKeychain::Job* job, bool readsData) {
    const auto result = std::make_shared<JobResult>();
    QObject::connect(job, &QKeychain::Job::finished, job, [result, readsData](auto* done) {
        result->Finished = true;
        result->Error = done->error();
        if (readsData && result->Error == QKeychain::NoError)
            result->Data = static_cast<QKeychain::ReadPasswordJob*>(done)->binaryData();
    });
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(DefaultSecretStore::MasterKeyEntry);
    job->start();
    if (!result->Finished)
        co_await qCoro(job, &QKeychain::Job::finished, DefaultSecretStore::KeychainDeadline);
    co_return *result;
}

QCoro::Task<JobResult> ReadKeyAsync() {
    return RunAsync(new QKeychain::ReadPasswordJob(DefaultSecretStore::KeychainService), true);
}

QCoro::Task<JobResult> MakeKeyAsync() {
    const std::optional<QByteArray> made = EnvelopeCrypto::RandomBytes(EnvelopeCrypto::KeySize);
    if (!made)
        co_return JobResult{};
    auto* write = new QKeychain::WritePasswordJob(DefaultSecretStore::KeychainService);
    write->setBinaryData(*made);
    JobResult written = co_await RunAsync(write, false);
    if (written.Finished && written.Error == QKeychain::NoError)
        written.Data = *made;
    co_return written;
}

bool IsMissing(const JobResult& read) {
    return read.Finished && read.Error == QKeychain::EntryNotFound;
}

QByteArray AcceptedKey(const JobResult& read) {
    // An entry of another size was not written here; replacing it could destroy a key.
    if (!read.Finished || read.Error != QKeychain::NoError ||
        read.Data.size() != EnvelopeCrypto::KeySize)
        ThrowUnavailable();
    return read.Data;
}

// Tries the lock without blocking the thread until it is free or the deadline passes.
QCoro::Task<bool> LockAsync(QLockFile& lock) {
    const QDeadlineTimer deadline(DefaultSecretStore::LockDeadline);
    while (!lock.tryLock(0)) {
        if (lock.error() != QLockFile::LockFailedError || deadline.hasExpired())
            co_return false;
        co_await QCoro::sleepFor(LockRetryInterval);
    }
    co_return true;
}

// In the app's local data folder as it is now, which tests move.
QString LockFilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + u'/' +
           DefaultSecretStore::LockFileName;
}

QByteArray AssociatedData(const QString& key) {
    return key.toUtf8();
}

} // namespace

DefaultSecretStore::DefaultSecretStore(MakingKeyStep beforeMakingKey)
    : beforeMakingKey_(std::move(beforeMakingKey)) {}

QCoro::Task<> DefaultSecretStore::PrepareAsync() {
    if (masterKey_)
        co_return;
    JobResult key = co_await ReadKeyAsync();
    if (IsMissing(key)) {
        // Two first starts at once would each make a key, and what was sealed under the first
        // would not open again: one process at a time looks again and makes it.
        const QString lockPath = LockFilePath();
        QDir().mkpath(QFileInfo(lockPath).absolutePath());
        QLockFile lock(lockPath);
        const bool locked = co_await LockAsync(lock);
        if (!locked)
            ThrowUnavailable();
        key = co_await ReadKeyAsync();
        if (IsMissing(key)) {
            if (beforeMakingKey_)
                co_await beforeMakingKey_();
            key = co_await MakeKeyAsync();
        }
    }
    masterKey_ = AcceptedKey(key);
}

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

const QByteArray& DefaultSecretStore::MasterKey() const {
    // Protect and Get come after PrepareAsync; without its key nothing is sealed or opened.
    if (!masterKey_)
        ThrowUnavailable();
    return *masterKey_;
}

} // namespace Brenvik
