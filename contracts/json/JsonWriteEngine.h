/*
 * Turns typed values into JSON text by picking a ValueWriter specialization for the type at
 * compile time and letting it call back into WriteValue for whatever the value contains.
 * WriteDocument starts a fresh WriteState, and the one JsonWriter and depth counter in it are
 * passed by reference through the whole walk. Record members go through WriteRecord and
 * WriteField, where the omit rules are applied before a name is written. A false result means
 * failure: the reason sits in the writer, and callers stop at once, so half-built text is dropped
 * and not returned.
 */
#pragma once

// Writing every value kind of the wire. Records are written by the compile-time fold over their
// member table ("fast writer"): names from the shared name table, members in table order, the
// omit rules of the table, no descriptors or type-erased values.

#include "json/JsonResult.h"
#include "json/JsonTypeInfoOf.h"
#include "json/JsonValueKinds.h"
#include "json/JsonWriter.h"

namespace Brenvik::json_detail {

// Deepest nesting the writer produces; deeper values could not be read back.
inline constexpr int MaxWriteDepth = DefaultJsonOptions.MaxDepth;

bool WriteDateTime(JsonWriter& writer, const DateTimeOffset& value);

// Counts one level of nesting for as long as it lives. The destructor gives the level back on
// every way out of the scope, including an early return after a failure, so siblings start from
// the same depth.
class DepthGuard {
public:
    explicit DepthGuard(int& depth)
        : depth_(depth) {
        ++depth_;
    }
    ~DepthGuard() { --depth_; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
    // The constructor has already counted the current level, so a depth equal to MaxWriteDepth
    // still passes and the next one fails.
    bool Exceeded() const { return depth_ > MaxWriteDepth; }

private:
    int& depth_;
};

struct WriteState {
    JsonWriter Writer;
    int Depth = 0;
};

// Declared without a body, so a type with no specialization stops the build instead of being
// written in some default form.
template <class T> struct ValueWriter;

template <class T> bool WriteValue(WriteState& state, const T& value) {
    return ValueWriter<T>::Write(state, value);
}

template <> struct ValueWriter<bool> {
    static bool Write(WriteState& state, bool value) {
        state.Writer.Bool(value);
        return true;
    }
};

// The Integer concept keeps bool out, so true is not written as 1.
template <Integer I> struct ValueWriter<I> {
    static bool Write(WriteState& state, I value) {
        state.Writer.Int(static_cast<std::int64_t>(value));
        return true;
    }
};

// This can fail: the writer refuses infinities and NaN, and the false travels up to the caller.
template <> struct ValueWriter<double> {
    static bool Write(WriteState& state, double value) { return state.Writer.Double(value); }
};

template <> struct ValueWriter<QString> {
    static bool Write(WriteState& state, const QString& value) {
        // Null and empty strings stay distinct: the first becomes null, the second a pair of
        // quotes.
        if (value.isNull())
            state.Writer.Null();
        else
            state.Writer.String(value);
        return true;
    }
};

template <> struct ValueWriter<DateTimeOffset> {
    static bool Write(WriteState& state, const DateTimeOffset& value) {
        return WriteDateTime(state.Writer, value);
    }
};

// A byte array on its own: JSON null when absent. Inside a record an absent array is written as
// an empty string instead (see WriteField).
template <> struct ValueWriter<ByteArray> {
    static bool Write(WriteState& state, const ByteArray& value) {
        if (!value)
            state.Writer.Null();
        else
            state.Writer.Base64(*value);
        return true;
    }
};

template <class T> struct ValueWriter<std::optional<T>> {
    static bool Write(WriteState& state, const std::optional<T>& value) {
        if (!value) {
            state.Writer.Null();
            return true;
        }
        return WriteValue(state, *value);
    }
};

template <NamedEnum E> struct ValueWriter<E> {
    static bool Write(WriteState& state, E value) {
        const std::string_view name = EnumName(value);
        // A value for which EnumName gives no name is written as its underlying number, so it is
        // still in the output.
        if (name.empty())
            state.Writer.Int(
                static_cast<std::int64_t>(static_cast<std::underlying_type_t<E>>(value)));
        else
            state.Writer.String(QString::fromLatin1(name.data(), qsizetype(name.size())));
        return true;
    }
};

// Arrays and lists: elements by index, an absent element as JSON null.
template <class E, class Tag>
requires(!std::is_same_v<Tag, MapTag> &&
         !std::is_same_v<Tag, BytesTag>) struct ValueWriter<Shared<QList<E>, Tag>> {
    static bool Write(WriteState& state, const Shared<QList<E>, Tag>& value) {
        if (!value) {
            state.Writer.Null();
            return true;
        }
        DepthGuard guard(state.Depth);
        if (guard.Exceeded())
            return state.Writer.Fail(QStringLiteral("nesting is deeper than JSON allows here"));
        state.Writer.BeginArray();
        const QList<E>& list = *value;
        for (qsizetype i = 0; i < list.size(); ++i)
            if (!WriteValue(state, list[i]))
                return false;
        state.Writer.EndArray();
        return true;
    }
};

// Maps: keys written unchanged, in the map's order.
template <class V> struct ValueWriter<Shared<OrderedEntries<V>, MapTag>> {
    static bool Write(WriteState& state, const Shared<OrderedEntries<V>, MapTag>& value) {
        if (!value) {
            state.Writer.Null();
            return true;
        }
        state.Writer.BeginObject();
        for (const auto& [key, entry] : *value) {
            state.Writer.Key(key);
            if (!WriteValue(state, entry))
                return false;
        }
        state.Writer.EndObject();
        return true;
    }
};

// Decides whether a member is left out. Only a false bool, or a null or absent string, optional,
// reference or shared value, can be omitted; a number such as 0 or a string that is empty but not
// null is written whatever the rules say.
template <class M> bool OmitHolds(const M& value, const JsonRules& rules) {
    if constexpr (std::is_same_v<M, bool>)
        return rules.OmitWhenFalse && !value;
    else if constexpr (std::is_same_v<M, QString>)
        return rules.OmitWhenNull && value.isNull();
    else if constexpr (IsOptional<M> || IsRef<M> || IsShared<M>)
        return rules.OmitWhenNull && !value;
    else
        return false;
}

template <class Field, class R>
bool WriteField(WriteState& state, const R& record, const Field& field, std::string_view name) {
    // A computed field has a getter instead of a stored member, and its value is written without
    // asking the omit rules.
    if constexpr (Field::IsComputed) {
        state.Writer.Name(name);
        return WriteValue(state, (record.*(field.Getter))());
    } else {
        using M = typename Field::Member;
        const M& value = record.*(field.Pointer);
        // This must be settled before Name is called, or an omitted member would leave a name
        // without a value.
        if (OmitHolds(value, field.Rules))
            return true;
        state.Writer.Name(name);
        if constexpr (std::is_same_v<M, ByteArray>) {
            if (!value) { // inside a record an absent array reads back as an empty one
                state.Writer.AsciiValue("\"\"");
                return true;
            }
        }
        return WriteValue(state, value);
    }
}

template <Record R> bool WriteRecord(WriteState& state, const R* record) {
    if (!record) {
        state.Writer.Null();
        return true;
    }
    DepthGuard guard(state.Depth);
    if (guard.Exceeded())
        return state.Writer.Fail(QStringLiteral("nesting is deeper than JSON allows here"));
    const std::vector<JsonMemberInfo>& members = RecordInfo<R>().Members;
    state.Writer.BeginObject();
    bool ok = true;
    std::size_t index = 0;
    // The comma fold runs left to right, so index moves through Members in step with the fields.
    // Both must hold the same order, or values would land under the wrong names. Once ok is false,
    // the && skips the remaining fields.
    std::apply(
        [&](const auto&... field) {
            ((ok = ok && WriteField(state, *record, field, members[index++].EncodedName)), ...);
        },
        JsonFields<R>);
    if (!ok)
        return false;
    state.Writer.EndObject();
    return true;
}

template <Record R> struct ValueWriter<Ref<R>> {
    static bool Write(WriteState& state, const Ref<R>& value) {
        return WriteRecord(state, value.get());
    }
};

// The UTF-8 JSON text of `value`, or the reason it cannot be written.
template <class T> [[nodiscard]] JsonResult<QByteArray> WriteDocument(const T& value) {
    WriteState state;
    bool ok = false;
    // A record goes in by address because WriteRecord takes a pointer, which lets it write an
    // empty Ref as JSON null.
    if constexpr (Record<T>)
        ok = WriteRecord(state, &value);
    else
        ok = WriteValue(state, value);
    if (!ok)
        return JsonResult<QByteArray>::Failure(state.Writer.Error());
    return JsonResult<QByteArray>::Success(state.Writer.Take());
}

} // namespace Brenvik::json_detail
