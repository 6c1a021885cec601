#pragma once

// Reading every value kind of the wire from simdjson's DOM. simdjson validates the text (UTF-8,
// grammar, nesting at most MaxDepth); this reader walks the DOM through each record's member
// table: members in document order (a repeated member keeps the later value), names matched
// ignoring letter case, unknown members skipped, required members checked at the end, and every
// member the JSON lacks left at its JSON-empty value.

#include "json/JsonResult.h"
#include "json/JsonTypeInfoOf.h"
#include "json/JsonValueKinds.h"
#include <QHash>
#include <QScopeGuard>
#include <array>
#include <limits>
#include <simdjson.h>
#include <string>
#include <vector>

namespace Brenvik::json_detail {

using simdjson::dom::element;
using simdjson::dom::element_type;

// The failure of a read: a message and, collected while the reader unwinds, where it happened.
class ReadState {
public:
    bool Fail(QString message) {
        message_ = std::move(message);
        return false;
    }
    bool FailKind(const char* expected, element value);
    bool AtMember(std::string_view name);
    bool AtIndex(std::size_t index);
    QString Message() const;

private:
    QString message_;
    std::vector<std::string> reversedPath_;
};

const char* KindName(element value);

// UTF-16 of text simdjson has validated as UTF-8, every code point kept (QString::fromUtf8 would
// drop a leading U+FEFF).
QString Utf8Text(std::string_view text);
bool ReadText(element value, QString& out, ReadState& state);
bool ReadDateTime(element value, DateTimeOffset& out, ReadState& state);
bool ReadBase64(element value, ByteArray& out, ReadState& state);
bool ReadInt64(element value, std::int64_t min, std::int64_t max, std::int64_t& out,
               ReadState& state);
bool ReadDouble(element value, double& out, ReadState& state);
bool ReadBool(element value, bool& out, ReadState& state);
bool ReadEnumNumber(element value, std::int32_t& out, ReadState& state);
bool KeyMatches(std::string_view key, std::string_view name);

template <class T> struct ValueReader;

template <class T> bool ReadValue(element value, T& out, ReadState& state) {
    return ValueReader<T>::Read(value, out, state);
}

template <> struct ValueReader<bool> {
    static bool Read(element value, bool& out, ReadState& state) {
        return ReadBool(value, out, state);
    }
};

template <Integer I> struct ValueReader<I> {
    static bool Read(element value, I& out, ReadState& state) {
        std::int64_t wide = 0;
        if (!ReadInt64(value, std::numeric_limits<I>::min(), std::numeric_limits<I>::max(), wide,
                       state))
            return false;
        out = static_cast<I>(wide);
        return true;
    }
};

template <> struct ValueReader<double> {
    static bool Read(element value, double& out, ReadState& state) {
        return ReadDouble(value, out, state);
    }
};

template <> struct ValueReader<QString> {
    static bool Read(element value, QString& out, ReadState& state) {
        return ReadText(value, out, state);
    }
};

template <> struct ValueReader<DateTimeOffset> {
    static bool Read(element value, DateTimeOffset& out, ReadState& state) {
        return ReadDateTime(value, out, state);
    }
};

template <> struct ValueReader<ByteArray> {
    static bool Read(element value, ByteArray& out, ReadState& state) {
        return ReadBase64(value, out, state);
    }
};

template <class T> struct ValueReader<std::optional<T>> {
    static bool Read(element value, std::optional<T>& out, ReadState& state) {
        if (value.is_null()) {
            out.reset();
            return true;
        }
        T inner{};
        if (!ReadValue(value, inner, state))
            return false;
        out = std::move(inner);
        return true;
    }
};

// An enum: one of its names in any letter case, or its number.
template <NamedEnum E> struct ValueReader<E> {
    static bool Read(element value, E& out, ReadState& state) {
        if (value.is_string()) {
            const std::string_view text = value.get_string().value_unsafe();
            for (const auto& [entry, name] : EnumNames<E>::Entries) {
                if (KeyMatches(text, name)) {
                    out = entry;
                    return true;
                }
            }
        }
        std::int32_t number = 0;
        if (!ReadEnumNumber(value, number, state))
            return false;
        out = static_cast<E>(number);
        return true;
    }
};

template <class E, class Tag>
requires(!std::is_same_v<Tag, MapTag> &&
         !std::is_same_v<Tag, BytesTag>) struct ValueReader<Shared<QList<E>, Tag>> {
    static bool Read(element value, Shared<QList<E>, Tag>& out, ReadState& state) {
        if (value.is_null()) {
            out = nullptr;
            return true;
        }
        simdjson::dom::array array;
        if (value.get_array().get(array) != simdjson::SUCCESS)
            return state.FailKind("an array", value);
        QList<E> list;
        list.reserve(qsizetype(array.size()));
        std::size_t index = 0;
        for (element item : array) {
            E entry = EmptyValue<E>();
            if (!ReadValue(item, entry, state))
                return state.AtIndex(index);
            list.append(std::move(entry));
            ++index;
        }
        out = Shared<QList<E>, Tag>(std::move(list));
        return true;
    }
};

// A map keeps the keys as written and their first position; a repeated key keeps the later value.
template <class V> struct ValueReader<Shared<OrderedEntries<V>, MapTag>> {
    static bool Read(element value, Shared<OrderedEntries<V>, MapTag>& out, ReadState& state) {
        if (value.is_null()) {
            out = nullptr;
            return true;
        }
        simdjson::dom::object object;
        if (value.get_object().get(object) != simdjson::SUCCESS)
            return state.FailKind("an object", value);
        OrderedEntries<V> entries;
        entries.reserve(qsizetype(object.size()));
        QHash<QString, qsizetype> positions;
        for (auto [key, item] : object) {
            V entry = EmptyValue<V>();
            if (!ReadValue(item, entry, state))
                return state.AtMember(key);
            QString name = Utf8Text(key);
            const auto known = positions.constFind(name);
            if (known != positions.cend()) {
                entries[*known].second = std::move(entry);
                continue;
            }
            positions.insert(name, entries.size());
            entries.append({std::move(name), std::move(entry)});
        }
        out = Shared<OrderedEntries<V>, MapTag>(std::move(entries));
        return true;
    }
};

QString MissingMembersMessage(const JsonTypeInfo& info, std::uint64_t missing);

// Index of the member whose name matches `key`, trying the member after the previous match first
// (members usually arrive in table order); -1 when no member matches.
int FindMember(const JsonTypeInfo& info, std::string_view key, std::size_t expected);

template <class R, class Field>
bool ReadField(R& record, const Field& field, element value, ReadState& state) {
    if constexpr (Field::IsComputed) {
        return true; // computed on every read, never from the JSON
    } else {
        return ReadValue(value, record.*(field.Pointer), state);
    }
}

template <Record R, std::size_t I>
bool ReadFieldNumber(R& record, element value, ReadState& state) {
    return ReadField(record, std::get<I>(JsonFields<R>), value, state);
}

template <Record R, std::size_t... I>
bool ReadFieldAt(R& record, std::size_t index, element value, ReadState& state,
                 std::index_sequence<I...>) {
    using FieldReader = bool (*)(R&, element, ReadState&);
    static constexpr FieldReader readers[] = {&ReadFieldNumber<R, I>...};
    return readers[index](record, value, state);
}

template <Record R> bool ReadRecord(element value, Ref<R>& out, ReadState& state) {
    if (value.is_null()) {
        out = nullptr;
        return true;
    }
    simdjson::dom::object object;
    if (value.get_object().get(object) != simdjson::SUCCESS)
        return state.FailKind("an object", value);
    const JsonTypeInfo& info = RecordInfo<R>();
    R record = MakeEmptyRecord<R>();
    std::uint64_t seen = 0;
    std::size_t expected = 0;
    // Objects of one list usually repeat their keys in one order: the member found at each key
    // position of the previous object of this type is tried first.
    thread_local std::array<std::int8_t, 64> predicted = [] {
        std::array<std::int8_t, 64> none{};
        none.fill(-1);
        return none;
    }();
    std::size_t position = 0;
    for (auto [key, item] : object) {
        int index = -1;
        if (position < predicted.size()) {
            const int guess = predicted[position];
            if (guess >= 0 && key == info.Members[std::size_t(guess)].JsonName)
                index = guess;
            else
                predicted[position] = std::int8_t(index = FindMember(info, key, expected));
        } else
            index = FindMember(info, key, expected);
        ++position;
        if (index < 0)
            continue;
        expected = std::size_t(index) + 1;
        seen |= std::uint64_t{1} << index;
        if (!ReadFieldAt(record, std::size_t(index), item, state,
                         std::make_index_sequence<FieldCount<R>>{}))
            return state.AtMember(info.Members[std::size_t(index)].JsonName);
    }
    if (const std::uint64_t missing = info.RequiredMask & ~seen; missing != 0)
        return state.Fail(MissingMembersMessage(info, missing));
    out = Ref<R>(std::move(record));
    return true;
}

template <Record R> struct ValueReader<Ref<R>> {
    static bool Read(element value, Ref<R>& out, ReadState& state) {
        return ReadRecord(value, out, state);
    }
};

// Parses `utf8` with the calling thread's parser (depth limit MaxDepth) and hands the root to
// `read`; the DOM lives until the next parse on this thread or ReleaseGrownParser.
bool ParseDocument(QByteArrayView utf8, element& root, QString& error);
// Once a document has been read: frees the thread's parser if it grew large for it.
void ReleaseGrownParser();

template <class T> [[nodiscard]] JsonResult<T> ReadDocument(QByteArrayView utf8) {
    const auto release = qScopeGuard(&ReleaseGrownParser);
    element root;
    QString error;
    if (!ParseDocument(utf8, root, error))
        return JsonResult<T>::Failure(std::move(error));
    T value = EmptyValue<T>();
    ReadState state;
    if (!ReadValue(root, value, state))
        return JsonResult<T>::Failure(state.Message());
    return JsonResult<T>::Success(std::move(value));
}

} // namespace Brenvik::json_detail
