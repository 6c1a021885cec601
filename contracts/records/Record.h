#pragma once

// How contract records are represented, for the whole project:
//
// - A record is a final aggregate struct whose public members are declared in wire order, each
//   with a default member initializer (`{}` or its in-code default), and listed once with
//   BRENVIK_RECORD. Positional creation is `T{a, b}`, nominal creation is
//   `T{.Id = a, .Name = b}`; members left out take their in-code defaults. A record is complete
//   once made and is never changed afterwards: it is held and passed as Ref<T>, a nullable
//   shared pointer to a const T, so the only mutable copy is the one being made.
// - Text is QString: a null QString is absent and differs from the empty text.
// - Optional values are std::optional; date-time with offset is QDateTime with
//   Qt::OffsetFromUTC (equality compares the instant, not the offset).
// - A nested record is a Ref<T>; Ref's == compares the records by value (absent equals absent).
// - A collection is Shared<C>: one shared, const collection object, compared and hashed by
//   identity, never by contents. EmptyTextArray() is the one process-wide empty array. A byte
//   array member is a ByteArray, shared and compared by identity like a collection.
// - Copy-with (records that declare HasCopyWith): Ref<T>::With(change) copies the record,
//   sharing nested records and collections, and applies `change` to the copy.
//
// Equality, the wrapping 32-bit hash and the text form are derived from the member list.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

namespace Brenvik {

using DateTimeOffset = QDateTime;

// Year 1, January 1, midnight, offset 0: the default of non-optional date-time members.
DateTimeOffset DefaultDateTimeOffset();

// Ordinal text equality where a null text equals only a null text.
inline bool SameText(const QString& a, const QString& b) {
    return a.isNull() == b.isNull() && a == b;
}

// None, empty or white space only.
inline bool IsBlank(QStringView text) {
    return text.trimmed().isEmpty();
}

template <class T>
concept Record = requires {
    T::RecordMembers();
    T::RecordName;
};

template <Record T> bool operator==(const T& a, const T& b);

// Spelled as a concept so that clang, too, treats a record without the flag as not matching.
template <class T>
concept CopyWithRecord = requires {
    requires T::HasCopyWith;
};

template <class T> class Ref {
public:
    using Target = T;

    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T value)
        : ptr_(std::make_shared<const T>(std::move(value))) {}
    explicit Ref(std::shared_ptr<const T> ptr)
        : ptr_(std::move(ptr)) {}

    const T& operator*() const { return *ptr_; }
    const T* operator->() const { return ptr_.get(); }
    const T* get() const { return ptr_.get(); }
    explicit operator bool() const { return ptr_ != nullptr; }
    bool IsSameObject(const Ref& other) const { return ptr_ == other.ptr_; }

    template <class Change>
    requires CopyWithRecord<T> Ref With(Change&& change)
    const {
        Q_ASSERT_X(ptr_, "Ref::With", "an absent record has nothing to copy");
        T copy = *ptr_;
        std::forward<Change>(change)(copy);
        return Ref(std::move(copy));
    }

    friend bool operator==(const Ref& a, const Ref& b) {
        if (a.ptr_ == b.ptr_)
            return true;
        if (!a.ptr_ || !b.ptr_)
            return false;
        return *a.ptr_ == *b.ptr_;
    }

private:
    std::shared_ptr<const T> ptr_;
};

struct ArrayTag {};
struct ListTag {};
struct MapTag {};
struct BytesTag {};

template <class C, class Tag = ListTag> class Shared {
public:
    using Collection = C;

    Shared() = default;
    Shared(std::nullptr_t) {}
    explicit Shared(C collection)
        : ptr_(std::make_shared<const C>(std::move(collection))) {}

    static Shared New() { return Shared(C{}); }

    const C& operator*() const { return *ptr_; }
    const C* operator->() const { return ptr_.get(); }
    const C* get() const { return ptr_.get(); }
    explicit operator bool() const { return ptr_ != nullptr; }

    friend bool operator==(const Shared& a, const Shared& b) { return a.ptr_ == b.ptr_; }

private:
    std::shared_ptr<const C> ptr_;
};

template <class T> inline constexpr bool IsRef = false;
template <class T> inline constexpr bool IsRef<Ref<T>> = true;
template <class T> inline constexpr bool IsShared = false;
template <class C, class Tag> inline constexpr bool IsShared<Shared<C, Tag>> = true;
template <class T> inline constexpr bool IsOptional = false;
template <class T> inline constexpr bool IsOptional<std::optional<T>> = true;

template <class V> using OrderedEntries = QList<std::pair<QString, V>>;

using TextArray = Shared<QStringList, ArrayTag>;
using TextList = Shared<QStringList, ListTag>;
template <class T> using List = Shared<QList<Ref<T>>, ListTag>;
template <class T> using ListOfLists = Shared<QList<List<T>>, ListTag>;
using TextIntMap = Shared<OrderedEntries<int>, MapTag>;
using TextTextMap = Shared<OrderedEntries<QString>, MapTag>;
using ByteArray = Shared<QByteArray, BytesTag>;

// The shared empty array that records made in code hold until an array is named.
const TextArray& EmptyTextArray();

// Declared value names of an enum that crosses the wire. Specialise with
//   static constexpr std::array<std::pair<E, std::string_view>, N> Entries{...};
template <class E> struct EnumNames;

// The declared name of `value`, or an empty view when the value has none.
template <class E> constexpr std::string_view EnumName(E value) {
    for (const auto& [entry, name] : EnumNames<E>::Entries)
        if (entry == value)
            return name;
    return {};
}

// The enum's text form: its declared name, else its decimal number.
template <class E>
requires std::is_enum_v<E> QString EnumText(E value) {
    const std::string_view name = EnumName(value);
    if (!name.empty())
        return QString::fromLatin1(name);
    return QString::number(static_cast<std::underlying_type_t<E>>(value));
}

template <class R, class M> struct MemberInfo {
    std::string_view Name;
    M R::*Pointer;
};

template <class R, class V> struct ComputedMemberInfo {
    std::string_view Name;
    V (R::*Getter)() const;
};
template <class R, class V>
ComputedMemberInfo(std::string_view, V (R::*)() const) -> ComputedMemberInfo<R, V>;

namespace detail {

constexpr std::uint32_t HashMultiplier = 0xA5555529u; // -1521134295 as a 32-bit pattern

constexpr std::uint32_t NameHash(std::string_view name) {
    std::uint32_t h = 2166136261u;
    for (char c : name)
        h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h;
}

inline bool ValueEquals(const QString& a, const QString& b) {
    return SameText(a, b);
}
inline bool ValueEquals(double a, double b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}
inline bool ValueEquals(const QDateTime& a, const QDateTime& b) {
    return a.isValid() == b.isValid() && (!a.isValid() || a == b);
}
template <class T> bool ValueEquals(const std::optional<T>& a, const std::optional<T>& b) {
    if (a.has_value() != b.has_value())
        return false;
    return !a.has_value() || ValueEquals(*a, *b);
}
template <class T>
requires(!IsOptional<T>) bool ValueEquals(const T& a, const T& b) {
    return a == b;
}

std::uint32_t ValueHash(const QString& value);
std::uint32_t ValueHash(double value);
std::uint32_t ValueHash(const QDateTime& value);
template <class I>
requires std::is_integral_v<I> std::uint32_t ValueHash(I value) {
    if constexpr (std::is_same_v<I, bool>)
        return value ? 1u : 0u;
    else if constexpr (sizeof(I) <= 4)
        return static_cast<std::uint32_t>(value);
    else {
        const auto bits = static_cast<std::uint64_t>(value);
        return static_cast<std::uint32_t>(bits ^ (bits >> 32));
    }
}
template <class E>
requires std::is_enum_v<E> std::uint32_t ValueHash(E value) {
    return static_cast<std::uint32_t>(static_cast<std::underlying_type_t<E>>(value));
}
template <class T> std::uint32_t ValueHash(const std::optional<T>& value) {
    return value ? ValueHash(*value) : 0u;
}
template <class C, class Tag> std::uint32_t ValueHash(const Shared<C, Tag>& value) {
    const auto address = reinterpret_cast<std::uintptr_t>(value.get());
    return static_cast<std::uint32_t>(address ^ (static_cast<std::uint64_t>(address) >> 32));
}
template <Record T> std::uint32_t ValueHash(const Ref<T>& value);

QString NumberText(std::int64_t value);
QString NumberText(double value);
QString DateTimeText(const QDateTime& value);

template <class C, class Tag> QString CollectionTypeName();

// Whether two member pointers name the same member; pointers of different types never do.
template <class A, class B> constexpr bool SameMember(A a, B b) {
    if constexpr (std::is_same_v<A, B>)
        return a == b;
    else
        return false;
}

template <class R, class M> constexpr bool IsSecret(M R::*pointer) {
    if constexpr (requires { R::SecretMembers(); }) {
        return std::apply(
            [pointer](auto... secret) { return (SameMember(secret, pointer) || ...); },
            R::SecretMembers());
    } else {
        return false;
    }
}

} // namespace detail

template <Record T> bool operator==(const T& a, const T& b) {
    if (&a == &b)
        return true;
    return std::apply(
        [&](const auto&... member) {
            return (detail::ValueEquals(a.*(member.Pointer), b.*(member.Pointer)) && ...);
        },
        T::RecordMembers());
}

// The record's hash as a signed 32-bit value, computed in wrapping unsigned arithmetic.
template <Record T> std::int32_t RecordHash(const T& record) {
    std::uint32_t h = 0;
    bool first = true;
    if constexpr (!requires { T::IsPlainValue; })
        h = detail::NameHash(T::RecordName), first = false;
    std::apply(
        [&](const auto&... member) {
            ((h = first ? detail::ValueHash(record.*(member.Pointer))
                        : h * detail::HashMultiplier + detail::ValueHash(record.*(member.Pointer)),
              first = false),
             ...);
        },
        T::RecordMembers());
    return static_cast<std::int32_t>(h);
}

template <Record T> std::uint32_t detail::ValueHash(const Ref<T>& value) {
    return value ? static_cast<std::uint32_t>(RecordHash(*value)) : 0u;
}

template <Record T> size_t qHash(const T& record, size_t seed = 0) {
    return static_cast<size_t>(static_cast<std::uint32_t>(RecordHash(record))) ^ seed;
}

template <Record T> QString ToString(const T& record);

namespace detail {

inline constexpr QStringView TextOpening = u" { ";
inline constexpr QStringView TextSeparator = u", ";
inline constexpr QStringView TextMarker = u" = ";
inline constexpr QStringView TextClosing = u" }";
inline constexpr QStringView HiddenValue = u"***";
static_assert(TextOpening.size() == 3 && TextSeparator.size() == 2 && TextMarker.size() == 3);

inline QString ValueText(const QString& value) {
    return value;
}
template <class I>
requires std::is_integral_v<I> QString ValueText(I value) {
    if constexpr (std::is_same_v<I, bool>)
        return value ? QStringLiteral("True") : QStringLiteral("False");
    else
        return NumberText(static_cast<std::int64_t>(value));
}
inline QString ValueText(double value) {
    return NumberText(value);
}
inline QString ValueText(const QDateTime& value) {
    return DateTimeText(value);
}
template <class E>
requires std::is_enum_v<E> QString ValueText(E value) {
    return EnumText(value);
}
template <class T> QString ValueText(const std::optional<T>& value) {
    return value ? ValueText(*value) : QString();
}
template <Record T> QString ValueText(const Ref<T>& value) {
    return value ? ToString(*value) : QString();
}
template <class C, class Tag> QString ValueText(const Shared<C, Tag>& value) {
    return value ? CollectionTypeName<C, Tag>() : QString(); // an absent collection shows nothing
}

template <class M>
void AppendMember(QString& out, bool& first, std::string_view name, const M& value, bool secret) {
    if (!first)
        out += TextSeparator;
    first = false;
    out += QLatin1StringView(name.data(), qsizetype(name.size()));
    out += TextMarker;
    out += secret ? HiddenValue.toString() : ValueText(value);
}

template <class T> struct RecordNameOf;

template <class C, class Tag> QString CollectionTypeName() {
    QString element;
    if constexpr (std::is_same_v<C, QStringList>)
        element = QStringLiteral("Text");
    else if constexpr (std::is_same_v<C, OrderedEntries<int>>)
        return QStringLiteral("Map<Text, Int>");
    else if constexpr (std::is_same_v<C, OrderedEntries<QString>>)
        return QStringLiteral("Map<Text, Text>");
    else if constexpr (std::is_same_v<C, QByteArray>)
        return QStringLiteral("Byte[]");
    else
        element = RecordNameOf<typename C::value_type>::Name();
    if constexpr (std::is_same_v<Tag, ArrayTag>)
        return element + u"[]";
    else
        return u"List<" + element + u'>';
}

template <Record T> struct RecordNameOf<Ref<T>> {
    static QString Name() { return QString::fromLatin1(T::RecordName); }
};
template <class C, class Tag> struct RecordNameOf<Shared<C, Tag>> {
    static QString Name() { return CollectionTypeName<C, Tag>(); }
};

} // namespace detail

// One-line text form for diagnostics; secret members are masked.
template <Record T> QString ToString(const T& record) {
    QString out = QString::fromLatin1(T::RecordName) + detail::TextOpening;
    bool first = true;
    std::apply(
        [&](const auto&... member) {
            (detail::AppendMember(out, first, member.Name, record.*(member.Pointer),
                                  detail::IsSecret(member.Pointer)),
             ...);
        },
        T::RecordMembers());
    if constexpr (requires { T::ComputedMembers(); }) {
        std::apply(
            [&](const auto&... member) {
                (detail::AppendMember(out, first, member.Name, (record.*(member.Getter))(), false),
                 ...);
            },
            T::ComputedMembers());
    }
    out += detail::TextClosing;
    return out;
}

} // namespace Brenvik

// BRENVIK_RECORD(Type, Member...) lists a record's stored members in declaration order.
// BRENVIK_COMPUTED(Type, Getter...) lists const getters that are shown and written with them but
// not stored; BRENVIK_SECRET(Type, Member...) names the stored members that the text form masks.
// Each follows the declarations it names.
#define BRENVIK_DETAIL_PARENS ()
#define BRENVIK_DETAIL_EXPAND(...)                                                                 \
    BRENVIK_DETAIL_EXPAND4(                                                                        \
        BRENVIK_DETAIL_EXPAND4(BRENVIK_DETAIL_EXPAND4(BRENVIK_DETAIL_EXPAND4(__VA_ARGS__))))
#define BRENVIK_DETAIL_EXPAND4(...)                                                                \
    BRENVIK_DETAIL_EXPAND3(                                                                        \
        BRENVIK_DETAIL_EXPAND3(BRENVIK_DETAIL_EXPAND3(BRENVIK_DETAIL_EXPAND3(__VA_ARGS__))))
#define BRENVIK_DETAIL_EXPAND3(...)                                                                \
    BRENVIK_DETAIL_EXPAND2(                                                                        \
        BRENVIK_DETAIL_EXPAND2(BRENVIK_DETAIL_EXPAND2(BRENVIK_DETAIL_EXPAND2(__VA_ARGS__))))
#define BRENVIK_DETAIL_EXPAND2(...)                                                                \
    BRENVIK_DETAIL_EXPAND1(                                                                        \
        BRENVIK_DETAIL_EXPAND1(BRENVIK_DETAIL_EXPAND1(BRENVIK_DETAIL_EXPAND1(__VA_ARGS__))))
#define BRENVIK_DETAIL_EXPAND1(...) __VA_ARGS__
// macro(Type, x) for every further argument x, comma-separated. Every rescan expands one more
// step, and the nested expansions rescan 4^4 = 256 times, far beyond any record's size.
#define BRENVIK_DETAIL_FOR_EACH(macro, Type, ...)                                                  \
    __VA_OPT__(BRENVIK_DETAIL_EXPAND(BRENVIK_DETAIL_FOR_EACH_STEP(macro, Type, __VA_ARGS__)))
#define BRENVIK_DETAIL_FOR_EACH_STEP(macro, Type, first, ...)                                      \
    macro(Type, first) __VA_OPT__(                                                                 \
        , BRENVIK_DETAIL_FOR_EACH_AGAIN BRENVIK_DETAIL_PARENS(macro, Type, __VA_ARGS__))
#define BRENVIK_DETAIL_FOR_EACH_AGAIN() BRENVIK_DETAIL_FOR_EACH_STEP

#define BRENVIK_DETAIL_MEMBER(Type, m)                                                             \
    ::Brenvik::MemberInfo<Type, decltype(Type::m)> {                                               \
#m, &Type::m                                                                               \
    }
#define BRENVIK_DETAIL_COMPUTED(Type, m)                                                           \
    ::Brenvik::ComputedMemberInfo {                                                                \
#m, &Type::m                                                                               \
    }
#define BRENVIK_DETAIL_POINTER(Type, m) &Type::m

#define BRENVIK_RECORD(Type, ...)                                                                  \
    static constexpr std::string_view RecordName = #Type;                                          \
    static constexpr auto RecordMembers() {                                                        \
        return std::make_tuple(BRENVIK_DETAIL_FOR_EACH(BRENVIK_DETAIL_MEMBER, Type, __VA_ARGS__)); \
    }

#define BRENVIK_COMPUTED(Type, ...)                                                                \
    static constexpr auto ComputedMembers() {                                                      \
        return std::make_tuple(                                                                    \
            BRENVIK_DETAIL_FOR_EACH(BRENVIK_DETAIL_COMPUTED, Type, __VA_ARGS__));                  \
    }

#define BRENVIK_SECRET(Type, ...)                                                                  \
    static constexpr auto SecretMembers() {                                                        \
        return std::make_tuple(                                                                    \
            BRENVIK_DETAIL_FOR_EACH(BRENVIK_DETAIL_POINTER, Type, __VA_ARGS__));                   \
    }
