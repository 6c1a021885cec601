#pragma once

#include "records/ConnectionProfile.h"

#include <QCoroTask>
#include <QLatin1StringView>
#include <QString>
#include <QStringView>

// The one saved connection profile: a JSON file (owner-only) whose access token, relay token and
// channel key are only the texts the secret store in use hands back for them.
namespace Brenvik::ProfileStore {

inline constexpr QLatin1StringView FileName{"saved-profile.json"};
static_assert(FileName.size() == 18);

// A profile is a few hundred bytes; a larger file, or one that is not a regular file (a FIFO would
// block the read), is no profile.
inline constexpr qint64 MaxFileSize = 1 << 20;

// The secrets' names in the secret store.
inline constexpr QLatin1StringView AccessTokenKey{"account_token"};
inline constexpr QLatin1StringView RelayTokenKey{"relay_route_token"};
inline constexpr QLatin1StringView ChannelKeyKey{"channel_aes_key"};
static_assert(AccessTokenKey.size() == 13 && RelayTokenKey.size() == 17 &&
              ChannelKeyKey.size() == 15);

inline constexpr QStringView UnprotectedStoreMessage =
    u"이 기기에서는 연결 정보를 안전하게 저장할 수 없습니다.";
inline constexpr QStringView SaveFailedMessage = u"연결 정보를 저장하지 못했습니다.";
inline constexpr QStringView ClearFailedMessage = u"저장된 연결 정보를 지우지 못했습니다.";

// The saved profile with its secrets resolved; none when there is no file, it is not a small
// regular file, it does not read, a secret does not resolve or the profile does not pass the
// connection policy. The file is never changed, except that plain secrets left by an older
// version are moved into a protecting store by saving again. Throws only std::bad_alloc.
[[nodiscard]] QCoro::Task<Ref<ConnectionProfile>> LoadAsync();

// Replaces the file in one step; throws ServiceException, leaving the old file, when the store
// does not protect or the file cannot be written.
[[nodiscard]] QCoro::Task<> SaveAsync(ConnectionProfile profile);

// Deletes the file and forgets the three secrets; throws ServiceException on failure.
void Clear();

// The file; by default under the app's local data folder.
[[nodiscard]] QString FilePath();
void SetFilePath(QString path);

} // namespace Brenvik::ProfileStore
