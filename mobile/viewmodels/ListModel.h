#pragma once

#include "records/Record.h"

#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QMetaProperty>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQmlIntegration>
#include <type_traits>
#include <utility>

namespace Brenvik {

// The list model behind every collection a screen shows. Role `row` gives the whole row (a
// delegate's `required property browseItemRow row` then reads `row.GroupName`); a gadget row also
// has one role per property under the property's name (a combo box's textRole "Name"). Changes
// reach views as fine-grained signals, never a reset: a rebuild is one removal and one insertion,
// an append one insertion, a replacement one dataChanged.
class RowListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Lists belong to their view models.")
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)
public:
    static constexpr int RowRole = Qt::UserRole;

    int count() const { return rowCount(); }
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

protected:
    // `gadget` is the row type's meta-object when rows are gadgets, else null.
    RowListModel(const QMetaObject* gadget, QObject* parent);

    virtual int Size() const = 0;
    virtual QVariant RowValue(int index) const = 0;
    virtual const void* GadgetAt(int index) const = 0;

    void BeginInsert(int first, int count);
    void EndInsert();
    void BeginRemove(int first, int count);
    void EndRemove();
    void RowChanged(int index);

private:
    bool Holds(const QModelIndex& index) const;

    // The gadget row's properties, in role order; empty for other rows.
    QList<QMetaProperty> properties_;
};

namespace detail {
template <class Row>
constexpr bool IsObjectRow =
    std::is_pointer_v<Row>&& std::is_base_of_v<QObject, std::remove_pointer_t<Row>>;
template <class Row> constexpr bool IsGadgetRow = requires {
    Row::staticMetaObject;
}
&&!IsObjectRow<Row>;
} // namespace detail

// A list of immutable gadget rows, texts, or QObject rows that the model owns (it adopts them on
// insertion and deletes them, later, on removal).
template <class Row> class ListModel final : public RowListModel {
public:
    explicit ListModel(QObject* parent = nullptr)
        : RowListModel(MetaObjectOfRow(), parent) {}

    const QList<Row>& Rows() const { return rows_; }
    qsizetype Count() const { return rows_.size(); }
    const Row& At(qsizetype index) const { return rows_.at(index); }

    // Replaces every row: one removal of the old rows, one insertion of the new.
    void Rebuild(QList<Row> rows) {
        Clear();
        Append(std::move(rows));
    }

    void Append(QList<Row> rows) {
        if (rows.isEmpty())
            return;
        BeginInsert(int(rows_.size()), int(rows.size()));
        for (Row& row : rows)
            rows_.append(Adopt(std::move(row)));
        EndInsert();
    }

    void Append(Row row) { Append(QList<Row>{std::move(row)}); }

    void Replace(qsizetype index, Row row) {
        if constexpr (detail::IsObjectRow<Row>) {
            if (rows_[index] != row)
                Release(rows_[index]);
        }
        rows_[index] = Adopt(std::move(row));
        RowChanged(int(index));
    }

    void RemoveAt(qsizetype index) {
        BeginRemove(int(index), 1);
        Release(rows_.takeAt(index));
        EndRemove();
    }

    void Clear() {
        if (rows_.isEmpty())
            return;
        BeginRemove(0, int(rows_.size()));
        for (Row& row : rows_)
            Release(row);
        rows_.clear();
        EndRemove();
    }

protected:
    int Size() const override { return int(rows_.size()); }

    QVariant RowValue(int index) const override {
        if constexpr (detail::IsObjectRow<Row>)
            return QVariant::fromValue(static_cast<QObject*>(rows_.at(index)));
        else
            return QVariant::fromValue(rows_.at(index));
    }

    const void* GadgetAt(int index) const override { return &rows_.at(index); }

private:
    static const QMetaObject* MetaObjectOfRow() {
        if constexpr (detail::IsGadgetRow<Row>)
            return &Row::staticMetaObject;
        else
            return nullptr;
    }

    Row Adopt(Row row) {
        if constexpr (detail::IsObjectRow<Row>)
            row->setParent(this);
        return row;
    }

    static void Release(const Row& row) {
        if constexpr (detail::IsObjectRow<Row>)
            row->deleteLater();
        else
            Q_UNUSED(row);
    }

    QList<Row> rows_;
};

// One row per record of a reply's list, in order, each made by `make`: a record that is none (a
// null element) makes no row, and a list that is none none at all.
template <class T, class Make> auto RowsOf(const List<T>& records, Make make) {
    QList<std::invoke_result_t<Make&, const Ref<T>&>> rows;
    if (!records)
        return rows;
    rows.reserve(records->size());
    for (const Ref<T>& record : *records)
        if (record)
            rows.append(make(record));
    return rows;
}

// The rows of a list page's items (RowsOf).
template <class Row, class Page> QList<Row> RowsOfPage(const Page& page) {
    return RowsOf(page.Items, [](const auto& item) { return Row(item); });
}

} // namespace Brenvik
