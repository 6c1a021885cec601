#pragma once

#include <QLatin1StringView>

// The lines the development server starts with, each followed by its value; tests read them.
namespace Brenvik::Testing::DevServerBanner {

inline constexpr QLatin1StringView AddressLine{"Brenvik development server on "};
inline constexpr QLatin1StringView SealedLine{"Sealed channel: "};
inline constexpr QLatin1StringView LinkLine{"Pairing link: "};
inline constexpr QLatin1StringView CodeLine{"Pairing code: "};

} // namespace Brenvik::Testing::DevServerBanner
