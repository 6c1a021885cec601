/*
 * Keeps an id in a small text file and caches it in one static State. InstallationId takes the
 * path from FilePath to LoadOrCreate, which returns a usable stored id or makes one and tries to
 * save it. SetFilePath drops the cached id, so the next InstallationId call goes to the new path.
 */
#include "services/DeviceIdentity.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUuid>
#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace Brenvik::DeviceIdentity {

namespace {

constexpr QStringView FileName = u"installation-id";
static_assert(FileName.size() == 15);

struct State {
    std::optional<QString> filePath;
    std::optional<QString> id;
};

State& CurrentState() {
    static State state;
    return state;
}

// The id goes into a request header: only visible ASCII, of a sane length.
bool IsUsableId(const QString& text) {
    // The 32 hex digits from NewId pass; a 7-character text fails, and LoadOrCreate replaces it.
    return text.size() >= 8 && text.size() <= 128 &&
           std::all_of(text.begin(), text.end(),
                       [](QChar c) { return c.unicode() > 0x20 && c.unicode() < 0x7f; });
}

QString NewId() {
    return QUuid::createUuid().toString(QUuid::Id128);
}

bool Save(const QString& path, const QString& id) {
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    // QSaveFile writes to a temporary file that commit renames over the target; after a failed
    // write commit returns false and the old file stays.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(id.toUtf8());
    return file.commit();
}

QString LoadOrCreate(const QString& path) {
    QFile file(path);
    if (file.exists()) {
        // The existing file may hold a good id, so a failed open or read must not lead to Save
        // overwriting it.
        if (!file.open(QIODevice::ReadOnly))
            return NewId();
        const QString text = QString::fromUtf8(file.readAll()).trimmed();
        if (file.error() != QFileDevice::NoError)
            return NewId();
        if (IsUsableId(text))
            return text;
        // Windows does not replace a file that is still open, so it is closed before Save.
        file.close();
    }
    const QString id = NewId();
    Save(path, id); // unsaved, it still serves this process; the next start tries again
    return id;
}

} // namespace

QString FilePath() {
    State& state = CurrentState();
    if (!state.filePath)
        state.filePath = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) +
                         u'/' + FileName.toString();
    return *state.filePath;
}

void SetFilePath(QString path) {
    State& state = CurrentState();
    state.filePath = std::move(path);
    state.id.reset();
}

QString InstallationId() {
    State& state = CurrentState();
    if (!state.id)
        state.id = LoadOrCreate(FilePath());
    return *state.id;
}

} // namespace Brenvik::DeviceIdentity
