#include "pattern/RegexUtilities.h"

#include <QtGlobal>

namespace Brenvik {

namespace {

struct TimeoutSettingValue {
    std::optional<std::chrono::milliseconds> Timeout{};
    bool Valid = true;
};

TimeoutSettingValue ReadTimeoutSetting() {
    const QString name = RegexUtilities::TimeoutSetting.toString();
    if (!qEnvironmentVariableIsSet(name.toLocal8Bit().constData()))
        return {};
    bool isNumber = false;
    const qlonglong ms =
        qEnvironmentVariable(name.toLocal8Bit().constData()).trimmed().toLongLong(&isNumber);
    if (!isNumber)
        return {};
    if (ms < 1 || ms > RegexUtilities::MaxTimeout.count())
        return {.Timeout = std::nullopt, .Valid = false};
    return {.Timeout = std::chrono::milliseconds(ms), .Valid = true};
}

const TimeoutSettingValue& TimeoutSettingOnce() {
    static const TimeoutSettingValue value = ReadTimeoutSetting();
    return value;
}

} // namespace

std::optional<std::chrono::milliseconds> RegexUtilities::DefaultTimeout() {
    return TimeoutSettingOnce().Timeout;
}

bool RegexUtilities::TimeoutSettingValid() {
    return TimeoutSettingOnce().Valid;
}

QString RegexUtilities::Literal(QStringView text) {
    static constexpr QStringView metacharacters = u"\\^$.[]|()?*+{}#- ";
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (metacharacters.contains(c))
            out += u'\\';
        out += c;
    }
    return out;
}

} // namespace Brenvik
