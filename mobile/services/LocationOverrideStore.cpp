/*
 * Caches a typed place in one static State backed by a text file, and prefers it to the device's
 * position. Set changes the cache before the file; Value reads the file only while nothing is
 * cached. ResolveAsync awaits LocationService only when Value is null.
 */
#include "services/LocationOverrideStore.h"

#include "services/LocationService.h"

#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <optional>

namespace Brenvik::LocationOverrideStore {

namespace {

struct State {
    std::optional<QString> filePath;
    // Unset means the file has not been read yet; a null string inside means it was read or set
    // and there is no override, so the file is not read again.
    std::optional<QString> value;
};

State& CurrentState() {
    static State state;
    return state;
}

QString ReadValue(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(file.readAll()).trimmed();
    // A blank file must give a null string, not an empty one, because ResolveAsync tests isNull.
    if (file.error() != QFileDevice::NoError || text.isEmpty())
        return {};
    return text;
}

void WriteValue(const QString& path, const QString& value) {
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        // An empty value leaves an empty file, which ReadValue turns back into no override at the
        // next start.
        file.write(value.toUtf8());
        file.commit(); // best-effort: the value stays in memory either way
    }
}

} // namespace

QString FilePath() {
    State& state = CurrentState();
    if (!state.filePath)
        state.filePath = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) +
                         u'/' + FileName;
    return *state.filePath;
}

void SetFilePath(QString path) {
    State& state = CurrentState();
    state.filePath = std::move(path);
    state.value.reset();
}

QString Value() {
    State& state = CurrentState();
    if (!state.value)
        state.value = ReadValue(FilePath());
    return *state.value;
}

void Set(const QString& text) {
    const QString trimmed = text.trimmed();
    CurrentState().value = trimmed.isEmpty() ? QString() : trimmed;
    WriteValue(FilePath(), trimmed);
}

QCoro::Task<ResolvedLocation> ResolveAsync() {
    const QString value = Value();
    if (!value.isNull())
        co_return ResolvedLocation{.DeviceLocation = {}, .Override = value};
    QString device = co_await LocationService::GetLocationTextAsync();
    co_return ResolvedLocation{.DeviceLocation = std::move(device), .Override = {}};
}

} // namespace Brenvik::LocationOverrideStore
