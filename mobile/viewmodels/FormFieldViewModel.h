#pragma once

#include "records/FormField.h"
#include "viewmodels/ObservableObject.h"

#include <QColor>
#include <QString>
#include <QStringView>
#include <QtQmlIntegration>

namespace Brenvik {

// One field of an entity's form: the user's edited text, with a state badge and the hint that
// show while it is blank. The field record itself never changes; ToRecord makes the copy to send.
class FormFieldViewModel final : public Brenvik::ObservableObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the entity page.")
    Q_PROPERTY(QString Value READ Value WRITE setValue NOTIFY ValueChanged FINAL)
    Q_PROPERTY(bool ShowHint READ ShowHint NOTIFY ShowHintChanged FINAL)
    Q_PROPERTY(QString StateText READ StateText NOTIFY StateTextChanged FINAL)
    Q_PROPERTY(QColor BadgeBrush READ BadgeBrush NOTIFY BadgeBrushChanged FINAL)
    Q_PROPERTY(QString Label READ Label CONSTANT FINAL)
    Q_PROPERTY(QString Hint READ Hint CONSTANT FINAL)
    Q_PROPERTY(bool IsReadOnly READ IsReadOnly CONSTANT FINAL)
public:
    static constexpr QStringView BlankStateText = u"미입력";
    static constexpr QStringView ConfirmedStateText = u"확인됨";
    static constexpr QStringView ProvisionalStateText = u"임시";
    static constexpr QStringView FilledStateText = u"입력";
    static_assert(BlankStateText.size() == 3 && ConfirmedStateText.size() == 3 &&
                  ProvisionalStateText.size() == 2 && FilledStateText.size() == 2);

    explicit FormFieldViewModel(Ref<FormField> field, QObject* parent = nullptr);

    const Ref<FormField>& Field() const { return field_; }
    QString Value() const { return value_; }
    void setValue(QString value);
    bool IsBlank() const;
    bool ShowHint() const;
    QString StateText() const;
    QColor BadgeBrush() const;
    QString Label() const { return field_->Label; }
    QString Hint() const { return field_->Hint; }
    bool IsReadOnly() const { return field_->FieldFlag; }

    // The field with the edited value; a blank value is sent absent, never as text.
    [[nodiscard]] Ref<FormField> ToRecord() const;

signals:
    void ValueChanged();
    void ShowHintChanged();
    void StateTextChanged();
    void BadgeBrushChanged();

private:
    Ref<FormField> field_;
    QString value_;
};

} // namespace Brenvik
