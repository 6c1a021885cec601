#pragma once

#include <QString>
#include <utility>

namespace Brenvik {

// The outcome of a JSON read or write: a value, or an error text saying what failed and where.
template <class T> class JsonResult {
public:
    static JsonResult Success(T value) {
        JsonResult result;
        result.value_ = std::move(value);
        result.ok_ = true;
        return result;
    }

    static JsonResult Failure(QString error) {
        JsonResult result;
        result.error_ = std::move(error);
        return result;
    }

    bool Ok() const { return ok_; }
    const T& Value() const { return value_; }
    T TakeValue() { return std::move(value_); }
    const QString& Error() const { return error_; }

private:
    JsonResult() = default;

    T value_{};
    QString error_{};
    bool ok_ = false;
};

} // namespace Brenvik
