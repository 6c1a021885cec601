#pragma once

#include <QCoroTask>
#include <QLatin1StringView>
#include <QString>

// A place the user types instead of the device's position, kept in its own small file.
namespace Brenvik::LocationOverrideStore {

inline constexpr QLatin1StringView FileName{"search-location-override"};
static_assert(FileName.size() == 24);

// The device's location text and the override; at most one of them is set.
struct ResolvedLocation {
    QString DeviceLocation;
    QString Override;
};

// The override, read from the file on first use; none for a missing, empty or unreadable file.
[[nodiscard]] QString Value();

// Blank text clears the override. The value holds at once; the file is written best-effort (it is
// emptied, not deleted, and its folder is not made).
void Set(const QString& text);

// The override when there is one, without asking the device; else the device's location text.
[[nodiscard]] QCoro::Task<ResolvedLocation> ResolveAsync();

// The file; by default under the app's local data folder. Setting it reads the file again at the
// next use.
[[nodiscard]] QString FilePath();
void SetFilePath(QString path);

} // namespace Brenvik::LocationOverrideStore
