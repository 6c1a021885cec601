#pragma once

#include "records/Record.h"

#include <QObject>
#include <QString>
#include <QtQmlIntegration>
#include <functional>
#include <initializer_list>
#include <optional>
#include <type_traits>
#include <utility>

namespace Brenvik {

// One announced property: its name (a PropertyNames constant) and its Qt NOTIFY signal.
template <class Owner> struct PropertyNotice {
    const QString& Name;
    void (Owner::*Changed)();
};

template <class Owner> PropertyNotice<Owner> Notice(const QString& name, void (Owner::*changed)()) {
    return {name, changed};
}

namespace detail {

// The setter's "no change" test. Texts compare null-ness too; records by value; objects, rows,
// collections and everything else by ==, which is identity for them.
inline bool PropertyEquals(const QString& a, const QString& b) {
    return SameText(a, b);
}
template <class T> bool PropertyEquals(const std::optional<T>& a, const std::optional<T>& b) {
    return a.has_value() == b.has_value() && (!a || PropertyEquals(*a, *b));
}
template <class T> bool PropertyEquals(const T& a, const T& b) {
    return a == b;
}

} // namespace detail

// Base of every view model. Each change of an observable property raises, in order:
// PropertyChanging for the property and then for each dependent; the store; the change hook;
// then for the property and each dependent PropertyChanged followed by its own NOTIFY signal.
// Screens bind the NOTIFY signals; the generic pair serves observers that follow every name.
//
// A stored property of a derived class looks like
//     Q_PROPERTY(QString InputText READ InputText WRITE setInputText NOTIFY InputTextChanged FINAL)
//     void setInputText(QString value)
//     {
//         SetProperty(inputText_, std::move(value),
//                     Notice(PropertyNames::InputText, &ConnectPageViewModel::InputTextChanged));
//     }
// with dependents and a hook as further arguments:
//     SetProperty(account_, std::move(value), Notice(PropertyNames::Account, &C::AccountChanged),
//                 {Notice(PropertyNames::HasAccount, &C::HasAccountChanged), ...},
//                 &C::OnAccountChanged);
// Known to QML without a name, so that QML sees the whole chain of a view model's bases. Derived
// classes name their base in full (Brenvik::ViewModelBase): the QML type information takes the
// base's name as written.
class ObservableObject : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
public:
    using QObject::QObject;

signals:
    void PropertyChanging(const QString& name);
    void PropertyChanged(const QString& name);

protected:
    // Stores `value` and announces it unless it equals the current one; true when it changed.
    template <class Owner, class T>
    bool SetProperty(T& field, T value, PropertyNotice<Owner> property,
                     std::initializer_list<PropertyNotice<Owner>> dependents = {}) {
        return SetProperty(field, std::move(value), property, dependents, nullptr);
    }

    // As above; `hook` (a member function of Owner taking the new value) runs after the store
    // and before any changed notification.
    template <class Owner, class T, class Hook>
    bool SetProperty(T& field, T value, PropertyNotice<Owner> property,
                     std::initializer_list<PropertyNotice<Owner>> dependents, Hook hook) {
        if (detail::PropertyEquals(field, value))
            return false;
        emit PropertyChanging(property.Name);
        for (const auto& dependent : dependents)
            emit PropertyChanging(dependent.Name);
        field = std::move(value);
        auto* owner = static_cast<Owner*>(this);
        if constexpr (!std::is_same_v<Hook, std::nullptr_t>)
            std::invoke(hook, owner, std::as_const(field));
        Announce(owner, property);
        for (const auto& dependent : dependents)
            Announce(owner, dependent);
        return true;
    }

    // The changed notification alone, for a computed property whose inputs an operation changed.
    template <class Owner> void RaisePropertyChanged(PropertyNotice<Owner> property) {
        Announce(static_cast<Owner*>(this), property);
    }

private:
    template <class Owner> void Announce(Owner* owner, const PropertyNotice<Owner>& property) {
        emit PropertyChanged(property.Name);
        (owner->*property.Changed)();
    }
};

} // namespace Brenvik
