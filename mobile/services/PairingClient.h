#pragma once

#include "records/ConnectionProfile.h"
#include "support/HttpClient.h"

#include <QCoroTask>
#include <QString>
#include <QStringView>
#include <chrono>
#include <stop_token>

namespace Brenvik {

// Redeems an 8-character pairing code at the service. The sealed path sends only a lookup id
// derived from the code and opens the reply with a key derived from it; a service that does not
// know that endpoint (404) is asked on the plain path, which takes the code itself. Both answer
// with a pairing link, which must pass the connection policy.
//
// Failures throw ApiException with a user-facing message; a deadline or a cancellation throws
// RequestCancelled. No message holds the code, the link or any part of the reply's secrets.
namespace PairingClient {

inline constexpr std::chrono::milliseconds DefaultTimeout = std::chrono::seconds(30);

// A transport failure: <prefix><the transport's reason><suffix>.
inline constexpr QStringView TransportFailurePrefix = u"코드 확인 서버에 연결하지 못했습니다 (";
inline constexpr QStringView TransportFailureSuffix = u"). 네트워크를 확인해 주세요.";
inline constexpr QStringView UnopenableReplyMessage =
    u"페어링 응답을 열 수 없습니다. 코드를 확인해 다시 시도하세요.";
inline constexpr QStringView TooManyAttemptsMessage =
    u"시도 횟수가 너무 많습니다. 잠시 기다렸다 다시 시도해 주세요.";
inline constexpr QStringView GeneralFailureMessage =
    u"이 코드로는 연결할 수 없습니다. 코드를 확인하거나 새 코드를 받으세요.";
static_assert(TransportFailurePrefix.size() == 22 && TransportFailureSuffix.size() == 17 &&
              UnopenableReplyMessage.size() == 35 && TooManyAttemptsMessage.size() == 35 &&
              GeneralFailureMessage.size() == 40);

// The service both endpoints live on; the app's service address until set.
QString BaseUrl();
void SetBaseUrl(QString address);

// The deadline of the shared client's requests. Setting it replaces the shared client, so it
// is meant for tests, before a redemption starts.
std::chrono::milliseconds Timeout();
void SetTimeout(std::chrono::milliseconds timeout);

// The code in upper case without any character outside A-Z and 0-9; null unless exactly
// eight remain.
[[nodiscard]] QString NormalizeCode(const QString& input);

// Redeems a normalised code with the shared client, made on first use on the UI thread and
// owned by the application object.
[[nodiscard]] QCoro::Task<ConnectionProfile> RedeemAsync(QString code,
                                                         std::stop_token cancellation = {});

// Redeems with the given client, which must outlive the call.
[[nodiscard]] QCoro::Task<ConnectionProfile>
RedeemWithClientAsync(QString code, HttpClient& client, std::stop_token cancellation = {});

// The profile of a pairing link; ApiException with the policy's message for a refused
// profile, else with the general failure message for text that is no usable link.
[[nodiscard]] ConnectionProfile ParseProfile(const QString& payload);

} // namespace PairingClient

} // namespace Brenvik
