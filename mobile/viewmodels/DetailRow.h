#pragma once

#include "records/Record.h"

#include <QMetaType>
#include <QString>
#include <QtQmlIntegration>
#include <utility>

namespace Brenvik {

// One labelled line of the item page's details.
class DetailRow final {
    Q_GADGET
    QML_VALUE_TYPE(detailRow)
    Q_PROPERTY(QString Label READ Label CONSTANT FINAL)
    Q_PROPERTY(QString Value READ Value CONSTANT FINAL)
public:
    DetailRow() = default;
    DetailRow(QString label, QString value)
        : label_(std::move(label))
        , value_(std::move(value)) {}

    const QString& Label() const { return label_; }
    const QString& Value() const { return value_; }

    // Ordinal; a null text equals only a null text.
    friend bool operator==(const DetailRow& a, const DetailRow& b) {
        return SameText(a.label_, b.label_) && SameText(a.value_, b.value_);
    }

private:
    QString label_;
    QString value_;
};

} // namespace Brenvik
