#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <string_view>

namespace Brenvik {

// A compact UTF-8 JSON writer. Member names arrive pre-encoded (quotes and colon included);
// strings are escaped the way the wire expects: control characters, '"', '\\', the
// HTML-sensitive characters and every non-ASCII UTF-16 code unit as \uXXXX.
class JsonWriter {
public:
    JsonWriter();

    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();

    // `encoded` is a name as the name table holds it: "name":
    void Name(std::string_view encoded);
    // A map key, escaped like any string.
    void Key(QStringView key);

    void Null();
    void Bool(bool value);
    void Int(std::int64_t value);
    // Shortest text that reads back to the same double; false (and an error) when not finite.
    bool Double(double value);
    void String(QStringView text);
    void Base64(QByteArrayView bytes);
    // Already encoded text of one value (such as a date-time) without any escaping.
    void AsciiValue(std::string_view text);

    bool Fail(QString error);
    const QString& Error() const { return error_; }
    QByteArray Take();

    // Appends `text` escaped, without quotes.
    static void AppendEscaped(QByteArray& out, QStringView text);

private:
    char* Reserve(qsizetype bytes);
    void Commit(char* end) { size_ = end - buffer_.data(); }
    void Separate();
    void Put(char c);
    static char* Escape(char* out, QStringView text);

    QByteArray buffer_;
    qsizetype size_ = 0;
    bool needsComma_ = false;
    QString error_;
};

} // namespace Brenvik
