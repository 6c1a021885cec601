#pragma once

#include <QLatin1StringView>
#include <QtGlobal>

// The endpoints that redeem a pairing code and the code's length, shared by the app and the
// service that issues codes.
namespace Brenvik::PairingProtocol {

inline constexpr QLatin1StringView SealedRedeemPath{"/api/pairing/v2/codes/redeem"};
inline constexpr QLatin1StringView RedeemPath{"/api/pairing/codes/redeem"};
static_assert(SealedRedeemPath.size() == 28 && RedeemPath.size() == 25);
inline constexpr qsizetype CodeLength = 8;

} // namespace Brenvik::PairingProtocol
