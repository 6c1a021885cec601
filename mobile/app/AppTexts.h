#pragma once

#include <QStringView>

// Fixed texts of the application object.
namespace Brenvik::AppTexts {

// The display name; the desktop window's title too.
inline constexpr QStringView ApplicationName = u"브렌빅";

} // namespace Brenvik::AppTexts
