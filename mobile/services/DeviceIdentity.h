#pragma once

#include <QString>
#include <QStringView>

// The installation id and platform name that every API request carries.
namespace Brenvik::DeviceIdentity {

inline constexpr QStringView PlatformName = u"QtDesktop";
static_assert(PlatformName.size() == 9);

// Read from the id file on first use, else made and saved; the same text for the rest of the
// process. A file that cannot be read or written gives a fresh id that is not saved.
QString InstallationId();

// The id file; by default under the app's local data folder. Setting it forgets the cached id,
// so tests can point it at a temporary folder.
QString FilePath();
void SetFilePath(QString path);

} // namespace Brenvik::DeviceIdentity
