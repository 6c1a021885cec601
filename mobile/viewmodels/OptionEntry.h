#pragma once

#include "records/Record.h"

#include <QHashFunctions>
#include <QMetaType>
#include <QString>
#include <QtQmlIntegration>
#include <utility>

namespace Brenvik {

// One entry of a choice list: the key sent to the server and the name shown. The empty key is
// the entry that stands for all values and adds nothing to a query.
class OptionEntry final {
    Q_GADGET
    QML_VALUE_TYPE(optionEntry)
    Q_PROPERTY(QString Key READ Key CONSTANT FINAL)
    Q_PROPERTY(QString Name READ Name CONSTANT FINAL)
public:
    OptionEntry() = default;
    OptionEntry(QString key, QString name)
        : key_(std::move(key))
        , name_(std::move(name)) {}

    const QString& Key() const { return key_; }
    const QString& Name() const { return name_; }
    bool IsAllEntry() const { return key_.isEmpty(); }

    OptionEntry WithKey(QString key) const { return {std::move(key), name_}; }
    OptionEntry WithName(QString name) const { return {key_, std::move(name)}; }

    template <std::size_t I> const QString& get() const {
        if constexpr (I == 0)
            return key_;
        else
            return name_;
    }

    // Ordinal; a null text equals only a null text.
    friend bool operator==(const OptionEntry& a, const OptionEntry& b) {
        return SameText(a.key_, b.key_) && SameText(a.name_, b.name_);
    }
    friend size_t qHash(const OptionEntry& entry, size_t seed = 0) {
        return qHashMulti(seed, entry.key_, entry.key_.isNull(), entry.name_, entry.name_.isNull());
    }

private:
    QString key_;
    QString name_;
};

} // namespace Brenvik

template <>
struct std::tuple_size<Brenvik::OptionEntry> : std::integral_constant<std::size_t, 2> {};
template <std::size_t I> struct std::tuple_element<I, Brenvik::OptionEntry> {
    using type = const QString&;
};
