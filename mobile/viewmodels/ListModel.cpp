#include "viewmodels/ListModel.h"

namespace Brenvik {

RowListModel::RowListModel(const QMetaObject* gadget, QObject* parent)
    : QAbstractListModel(parent)
    , gadget_(gadget) {}

int RowListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Size();
}

QVariant RowListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    if (role == RowRole)
        return RowValue(index.row());
    const int property = role - RowRole - 1;
    if (!gadget_ || property < 0 || property >= gadget_->propertyCount())
        return {};
    return gadget_->property(property).readOnGadget(GadgetAt(index.row()));
}

QHash<int, QByteArray> RowListModel::roleNames() const {
    QHash<int, QByteArray> roles{{RowRole, QByteArrayLiteral("row")}};
    if (gadget_) {
        for (int i = 0; i < gadget_->propertyCount(); ++i)
            roles.insert(RowRole + 1 + i, QByteArray(gadget_->property(i).name()));
    }
    return roles;
}

void RowListModel::BeginInsert(int first, int count) {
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
    emit dataChanged(changed, changed);
}

} // namespace Brenvik
