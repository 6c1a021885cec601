#pragma once

#include "records/EntityForm.h"
#include "records/EntityInfo.h"
#include "viewmodels/FormFieldViewModel.h"
#include "viewmodels/ListModel.h"
#include "viewmodels/RecordValues.h"
#include "viewmodels/UriOpener.h"
#include "viewmodels/ViewModelBase.h"

#include <QColor>
#include <QCoroTask>
#include <QString>
#include <QStringView>
#include <QVariant>
#include <QtQmlIntegration>
#include <memory>

namespace Brenvik {

class ApiClient;
class Command;
class ShellViewModel;

// The page of one entity: its lines, the parent feed item, three actions and the server-defined
// form, which the user fills in, resets and saves. It loads the entity's detail once, on creation.
//
// FormTitle reaches QML as a QVariant: null without a title, so a screen can tell it from "".
class EntityDetailViewModel final : public Brenvik::ViewModelBase {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the search and item pages.")
    Q_PROPERTY(Brenvik::EntityInfoValue Entity READ EntityValue CONSTANT FINAL)
    Q_PROPERTY(Brenvik::RowListModel* Fields READ FieldModel CONSTANT FINAL)
    Q_PROPERTY(QColor CategoryBrush READ CategoryBrush CONSTANT FINAL)
    Q_PROPERTY(QString MetaLine READ MetaLine CONSTANT FINAL)
    Q_PROPERTY(QString KeywordsText READ KeywordsText CONSTANT FINAL)
    Q_PROPERTY(QString TagLine READ TagLine CONSTANT FINAL)
    Q_PROPERTY(bool HasParent READ HasParent CONSTANT FINAL)
    Q_PROPERTY(QString ParentLabel READ ParentLabel CONSTANT FINAL)
    Q_PROPERTY(
        QString Description READ Description WRITE setDescription NOTIFY DescriptionChanged FINAL)
    Q_PROPERTY(
        QString StatusText READ StatusText WRITE setStatusText NOTIFY StatusTextChanged FINAL)
    Q_PROPERTY(QVariant FormTitle READ FormTitleValue NOTIFY FormTitleChanged FINAL)
    Q_PROPERTY(bool IsBusy READ IsBusy WRITE setIsBusy NOTIFY IsBusyChanged FINAL)
    Q_PROPERTY(bool HasForm READ HasForm WRITE setHasForm NOTIFY HasFormChanged FINAL)
    Q_PROPERTY(bool IsFollowed READ IsFollowed WRITE setIsFollowed NOTIFY IsFollowedChanged FINAL)
    Q_PROPERTY(Brenvik::Command* OpenParentItemCommand READ OpenParentItemCommand CONSTANT FINAL)
    Q_PROPERTY(Brenvik::Command* ResetFormCommand READ ResetFormCommand CONSTANT FINAL)
    Q_PROPERTY(Brenvik::Command* SaveFormCommand READ SaveFormCommand CONSTANT FINAL)
    Q_PROPERTY(Brenvik::Command* EntityActionCommand READ EntityActionCommand CONSTANT FINAL)
    Q_PROPERTY(Brenvik::Command* ToggleFollowCommand READ ToggleFollowCommand CONSTANT FINAL)
    Q_PROPERTY(Brenvik::Command* OpenWebsiteCommand READ OpenWebsiteCommand CONSTANT FINAL)
    Q_PROPERTY(Brenvik::Command* OpenUrlCommand READ OpenUrlCommand CONSTANT FINAL)
public:
    static constexpr QStringView ResetProgressText =
        u"서버에서 양식을 처음 상태로 다시 불러오는 중입니다…";
    // After a reset: <prefix><number of blank fields><suffix>, or the text for none.
    static constexpr QStringView BlankCountPrefix = u"빈 칸 ";
    static constexpr QStringView BlankCountSuffix =
        u"개가 비어 있습니다. 모두 채운 뒤 저장해 주세요.";
    static constexpr QStringView NoBlankText = u"모든 칸이 채워져 있어요.";
    static constexpr QStringView SavedText = u"입력한 양식 내용을 서버에 모두 저장했습니다.";
    static constexpr QStringView ParentSuffix = u" 항목 페이지로 이동 ›";
    static_assert(ResetProgressText.size() == 29 && BlankCountPrefix.size() == 4 &&
                  BlankCountSuffix.size() == 28 && NoBlankText.size() == 14 &&
                  SavedText.size() == 25 && ParentSuffix.size() == 13);

    EntityDetailViewModel(std::shared_ptr<ApiClient> api, Ref<EntityInfo> entity,
                          ShellViewModel* shell, QObject* parent = nullptr);
    ~EntityDetailViewModel() override;

    QString Title() const override;

    const Ref<EntityInfo>& Entity() const { return entity_; }
    EntityInfoValue EntityValue() const { return EntityInfoValue(entity_); }
    ListModel<FormFieldViewModel*>& Fields() { return *fields_; }
    QColor CategoryBrush() const;
    QString MetaLine() const;
    QString KeywordsText() const;
    QString TagLine() const;
    bool HasParent() const;
    QString ParentLabel() const;

    QString Description() const { return description_; }
    void setDescription(QString value);
    QString StatusText() const { return statusText_; }
    void setStatusText(QString value);
    QString FormTitle() const { return formTitle_; }
    QVariant FormTitleValue() const;
    void setFormTitle(QString value);
    bool IsBusy() const { return isBusy_; }
    void setIsBusy(bool value);
    bool HasForm() const { return hasForm_; }
    void setHasForm(bool value);
    bool IsFollowed() const { return isFollowed_; }
    void setIsFollowed(bool value);

    // Installed by the screen; the open operations do nothing without it.
    UriOpener OpenUri;

    Command* OpenParentItemCommand();
    Command* ResetFormCommand();
    Command* SaveFormCommand();
    Command* EntityActionCommand();
    Command* ToggleFollowCommand();
    Command* OpenWebsiteCommand();
    Command* OpenUrlCommand();

    // Replaces every row with the form's fields; the edits in the old rows are dropped.
    void ShowForm(const EntityForm* form);
    // Reset and save refuse to start while the page is busy, so that no reply overtakes another.
    [[nodiscard]] QCoro::Task<> ResetFormAsync();
    [[nodiscard]] QCoro::Task<> SaveFormAsync();
    [[nodiscard]] QCoro::Task<> EntityActionAsync();
    [[nodiscard]] QCoro::Task<> ToggleFollowAsync();
    [[nodiscard]] QCoro::Task<> OpenWebsiteAsync();
    // `text` is a place or address mention; it opens as a map search.
    [[nodiscard]] QCoro::Task<> OpenUrlAsync(QString text);
    void OpenParentItem();

signals:
    void DescriptionChanged();
    void StatusTextChanged();
    void FormTitleChanged();
    void IsBusyChanged();
    void HasFormChanged();
    void IsFollowedChanged();

private:
    RowListModel* FieldModel() const { return fields_; }
    bool IsIdle() const { return !isBusy_; }
    void OnIsBusyChanged(bool value);

    [[nodiscard]] QCoro::Task<> LoadAsync();
    int BlankFieldCount() const;
    List<FormField> FieldRecords() const;

    std::shared_ptr<ApiClient> api_;
    Ref<EntityInfo> entity_;
    ShellViewModel* shell_;
    ListModel<FormFieldViewModel*>* fields_;
    QString description_;
    QString statusText_;
    QString formTitle_;
    bool isBusy_ = false;
    bool hasForm_ = false;
    bool isFollowed_ = false;

    Command* openParentItemCommand_ = nullptr;
    Command* resetFormCommand_ = nullptr;
    Command* saveFormCommand_ = nullptr;
    Command* entityActionCommand_ = nullptr;
    Command* toggleFollowCommand_ = nullptr;
    Command* openWebsiteCommand_ = nullptr;
    Command* openUrlCommand_ = nullptr;
};

} // namespace Brenvik
