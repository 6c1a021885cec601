/*
 * Serves a view's reads and announces row changes for flat lists whose rows a subclass stores. The
 * row type's properties are read once, at construction, and their order fixes the role numbers, so
 * data() and roleNames() must count them alike. A change runs as Begin call, stored rows, End
 * call.
 */
#include "viewmodels/ListModel.h"

namespace Brenvik {

namespace {

QList<QMetaProperty> PropertiesOf(const QMetaObject* gadget) {
    QList<QMetaProperty> properties;
    if (!gadget)
        return properties;
    properties.reserve(gadget->propertyCount());
    for (int i = 0; i < gadget->propertyCount(); ++i)
        properties.append(gadget->property(i));
    return properties;
}

} // namespace

RowListModel::RowListModel(const QMetaObject* gadget, QObject* parent)
    : QAbstractListModel(parent)
    , properties_(PropertiesOf(gadget)) {}

int RowListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Size();
}

// The checks of checkIndex(IndexIsValid | ParentIsInvalid) for a flat list, without its virtual
// calls: views call data() for every role of every row they show.
bool RowListModel::Holds(const QModelIndex& index) const {
    return index.isValid() && index.model() == this && index.column() == 0 && index.row() < Size();
}

QVariant RowListModel::data(const QModelIndex& index, int role) const {
    if (!Holds(index))
        return {};
    if (role == RowRole)
        return RowValue(index.row());
    // Reverses the numbering in roleNames(): RowRole + 2 gives 1, the second property. Built-in
    // roles such as Qt::DisplayRole lie below RowRole, come out negative and get an empty value.
    const qsizetype property = qsizetype(role) - RowRole - 1;
    if (property < 0 || property >= properties_.size())
        return {};
    return properties_[property].readOnGadget(GadgetAt(index.row()));
}

QHash<int, QByteArray> RowListModel::roleNames() const {
    QHash<int, QByteArray> roles{{RowRole, QByteArrayLiteral("row")}};
    for (int i = 0; i < properties_.size(); ++i)
        roles.insert(RowRole + 1 + i, QByteArray(properties_[i].name()));
    return roles;
}

void RowListModel::BeginInsert(int first, int count) {
    // Qt takes the last row inclusively: 3 rows added after 5 are announced as 5 to 7. A count of
    // 0 would put last before first, so callers skip empty changes.
    beginInsertRows({}, first, first + count - 1);
}

void RowListModel::EndInsert() {
    endInsertRows();
    emit countChanged();
}

void RowListModel::BeginRemove(int first, int count) {
    beginRemoveRows({}, first, first + count - 1);
}

void RowListModel::EndRemove() {
    endRemoveRows();
    emit countChanged();
}

void RowListModel::RowChanged(int index) {
    const QModelIndex changed = this->index(index);
    // Names no roles, so views reread them all.
    emit dataChanged(changed, changed);
}

} // namespace Brenvik
