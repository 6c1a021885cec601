#pragma once

// Turns a fuzzer's bytes into inputs: texts from UTF-16 byte pairs (lone surrogates included),
// from UTF-8, or from an alphabet of pieces (one byte picks one piece), so that a fuzzer reaches
// a grammar that random code units almost never spell.

#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

namespace Brenvik::Fuzz {

class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size)
        : bytes_(reinterpret_cast<const char*>(data), qsizetype(size)) {}

    bool AtEnd() const { return position_ >= bytes_.size(); }

    // 0 once the input is used up.
    std::uint8_t Byte() { return AtEnd() ? 0 : std::uint8_t(bytes_[position_++]); }

    // The next `count` bytes (fewer at the end).
    QByteArrayView Bytes(qsizetype count) {
        const QByteArrayView taken =
            bytes_.sliced(position_).first(std::min(count, bytes_.size() - position_));
        position_ += taken.size();
        return taken;
    }
    QByteArrayView Rest() { return Bytes(bytes_.size() - position_); }

    // Bytes up to the next `separator` (dropped) or the end.
    QByteArrayView Field(char separator) {
        const QByteArrayView rest = bytes_.sliced(position_);
        const qsizetype end = rest.indexOf(separator);
        if (end < 0)
            return Rest();
        position_ += end + 1;
        return rest.first(end);
    }

    QString Utf16Rest() {
        const QByteArrayView rest = Rest();
        QString text(rest.size() / 2, Qt::Uninitialized);
        for (qsizetype i = 0; i < text.size(); ++i)
            text[i] =
                QChar(char16_t(std::uint8_t(rest[2 * i]) | std::uint8_t(rest[2 * i + 1]) << 8));
        return text;
    }

    QString Utf8Rest() { return QString::fromUtf8(Rest()); }

    // One piece per byte until the input ends.
    QString PiecesRest(std::span<const QStringView> alphabet) {
        QString text;
        while (!AtEnd())
            text += alphabet[Byte() % alphabet.size()];
        return text;
    }

private:
    QByteArrayView bytes_;
    qsizetype position_ = 0;
};

// A failed property: shows what failed and ends the run, so libFuzzer keeps the input.
[[noreturn]] inline void Fail(const char* what, const QString& input) {
    std::fprintf(stderr, "property failed: %s\ninput (UTF-8): %s\n", what,
                 input.toUtf8().constData());
    std::abort();
}

inline void Require(bool holds, const char* what, const QString& input) {
    if (!holds)
        Fail(what, input);
}

} // namespace Brenvik::Fuzz
