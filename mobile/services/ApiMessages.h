#pragma once

#include <QStringView>

// The messages the client shows for requests that failed or never got an answer.
namespace Brenvik::ApiMessages {

inline constexpr QStringView NoBaseUrlMessage =
    u"연결 정보에 서버 주소가 없습니다. 연결 정보를 다시 받아 서버에 연결하세요.";
inline constexpr QStringView RefusedBaseUrlPrefix =
    u"연결 정보의 서버 주소를 사용할 수 없습니다 (주소 ";
inline constexpr QStringView RefusedBaseUrlSuffix =
    u"). 서비스 https 주소 또는 로컬 네트워크의 IP 주소여야 합니다.";
static_assert(NoBaseUrlMessage.size() == 43 && RefusedBaseUrlPrefix.size() == 29 &&
              RefusedBaseUrlSuffix.size() == 40);

// An address that fails the address check: <prefix><host><suffix>.
inline constexpr QStringView RefusedAddressPrefix = u"허용되지 않는 주소로는 연결하지 않습니다 (";
inline constexpr QStringView RefusedAddressSuffix =
    u"). https 주소 또는 로컬 네트워크 IP 주소만 쓸 수 있어요.";
static_assert(RefusedAddressPrefix.size() == 24 && RefusedAddressSuffix.size() == 38);

inline constexpr QStringView UnopenableReplyMessage =
    u"서버의 암호화된 응답을 열 수 없습니다. 이 기기의 채널 키가 서버의 키와 다르거나 응답이 전송 "
    u"도중에 바뀌었습니다. 연결을 다시 설정해 주세요.";
static_assert(UnopenableReplyMessage.size() == 81);

// A request that never got a reply: <prefix><the transport's reason><suffix>.
inline constexpr QStringView TransportFailurePrefix = u"서버에 연결할 수 없습니다: ";
inline constexpr QStringView TransportFailureSuffix =
    u". 네트워크 연결과 서버 주소를 확인한 뒤 다시 시도해 주세요.";
static_assert(TransportFailurePrefix.size() == 16 && TransportFailureSuffix.size() <= 62);

inline constexpr QStringView UnauthorizedMessage =
    u"인증에 실패했습니다. 접근 토큰이 만료되었거나 취소되었습니다. 서버에 다시 연결해 주세요.";
inline constexpr QStringView ConflictMessage =
    u"다른 변경 내용과 충돌했습니다. 화면을 새로 고친 뒤 다시 시도해 주세요.";
inline constexpr QStringView SealedOnlyServerMessage =
    u"이 서버는 암호화된 연결만 받습니다. 채널 키가 포함된 새 연결 정보로 서버에 다시 연결해 "
    u"주십시오.";
inline constexpr QStringView SealedRequestRefusedMessage =
    u"서버가 이 암호화 요청을 받지 않았습니다.";
inline constexpr QStringView NoResultMessage = u"빈 응답";
inline constexpr QStringView UnreadableReplyMessage = u"서버 응답을 읽을 수 없습니다.";
static_assert(UnauthorizedMessage.size() == 50 && ConflictMessage.size() == 41 &&
              SealedOnlyServerMessage.size() == 56 && SealedRequestRefusedMessage.size() == 23 &&
              NoResultMessage.size() == 4 && UnreadableReplyMessage.size() == 17);

// Texts of other error statuses: a fixed text, or <prefix><status><suffix>.
inline constexpr QStringView NotFoundMessage = u"요청한 항목을 서버에서 찾을 수 없습니다 (404).";
inline constexpr QStringView TooManyRequestsMessage =
    u"요청이 너무 많습니다 (429). 잠시 뒤에 다시 시도해 주세요.";
inline constexpr QStringView UnreachableOriginPrefix = u"서버 중계 오류(HTTP ";
inline constexpr QStringView UnreachableOriginSuffix =
    u"). 서버가 꺼져 있거나 중계 서버가 서버에 닿지 못했습니다. 서버가 켜져 있고 인터넷에 연결돼 "
    u"있는지 확인하고 잠시 후 다시 시도해 주세요.";
inline constexpr QStringView OriginTimeoutPrefix = u"서버가 제때 응답하지 않았습니다 (HTTP ";
inline constexpr QStringView OriginTimeoutSuffix = u"). 잠시 후 다시 시도하세요.";
inline constexpr QStringView ServerErrorPrefix = u"서버에서 오류가 발생했습니다 (HTTP ";
inline constexpr QStringView RequestFailedPrefix = u"요청이 실패했습니다 (HTTP ";
inline constexpr QStringView StatusSuffix = u").";
static_assert(NotFoundMessage.size() == 29 && TooManyRequestsMessage.size() == 36 &&
              UnreachableOriginPrefix.size() == 14 && UnreachableOriginSuffix.size() == 79 &&
              OriginTimeoutPrefix.size() == 24 && OriginTimeoutSuffix.size() == 17 &&
              ServerErrorPrefix.size() == 22 && RequestFailedPrefix.size() == 17 &&
              StatusSuffix.size() == 2);

// Nothing was sent: the request could not be sealed or its body not written.
inline constexpr QStringView SealingFailedMessage = u"요청을 암호화할 수 없어 보내지 않았습니다.";
inline constexpr QStringView RequestNotWrittenMessage =
    u"요청 내용을 만들 수 없어 보내지 않았습니다.";

// A request that ended without an answer because its caller stopped it or its deadline passed
// (%1: the deadline in whole seconds).
inline constexpr QStringView CancelledMessage = u"요청이 취소되었습니다.";
inline constexpr QStringView TimedOutMessage =
    u"서버가 %1초 안에 응답하지 않아 요청을 중단했습니다.";

} // namespace Brenvik::ApiMessages
