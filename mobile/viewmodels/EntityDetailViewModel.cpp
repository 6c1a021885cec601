/*
 * Backs the page of one entity: fixed lines computed from the entity record, plus a description,
 * status text and form that server replies fill in. Server calls go through RunOperation, which
 * gets one lambda that makes the request and one that applies the reply. Load, reset and save also
 * pass the IsBusy setter, and each hands the form it receives to ShowForm, the one place that
 * rebuilds the rows. The user's edits live in those rows until FieldRecords turns them back into
 * records for a save.
 */
#include "viewmodels/EntityDetailViewModel.h"

#include "records/EntityCategoryCatalog.h"
#include "records/EntityDetail.h"
#include "services/ApiClient.h"
#include "support/DetachedTask.h"
#include "viewmodels/CategoryBrushes.h"
#include "viewmodels/Command.h"
#include "viewmodels/ItemDetailViewModel.h"
#include "viewmodels/Lifetime.h"
#include "viewmodels/PageOperation.h"
#include "viewmodels/PropertyNames.h"
#include "viewmodels/SharedTexts.h"
#include "viewmodels/ShellViewModel.h"

namespace Brenvik {
namespace {

using C = EntityDetailViewModel;

const QString What = QStringLiteral("EntityDetailViewModel");

// A null list and an empty one both give "", so callers need only test isEmpty().
QString JoinList(const TextArray& elements) {
    if (!elements || elements->isEmpty())
        return QStringLiteral("");
    return elements->join(SharedTexts::ListSeparator);
}

} // namespace

// `entity` must not be null, as the body reads it at once. The follow flag is copied from the
// record here and then lives in isFollowed_. The row model has this object as its parent, which
// deletes it.
EntityDetailViewModel::EntityDetailViewModel(std::shared_ptr<ApiClient> api, Ref<EntityInfo> entity,
                                             ShellViewModel* shell, QObject* parent)
    : ViewModelBase(parent)
    , api_(std::move(api))
    , entity_(std::move(entity))
    , shell_(shell)
    , fields_(new ListModel<FormFieldViewModel*>(this)) {
    setIsFollowed(entity_->IsFollowed);
    // A constructor cannot await, so the load runs detached and the page shows the entity's own
    // lines before the reply arrives.
    StartDetached(LoadAsync(), What);
}

EntityDetailViewModel::~EntityDetailViewModel() = default;

QString EntityDetailViewModel::Title() const {
    return EntityCategoryCatalog::CategoryDisplayText(entity_->Category);
}

QColor EntityDetailViewModel::CategoryBrush() const {
    return CategoryBrushes::BrushFor(entity_->Category);
}

QString EntityDetailViewModel::MetaLine() const {
    return SharedTexts::JoinParts({entity_->InfoLine1, entity_->InfoLine2, entity_->InfoLine3});
}

QString EntityDetailViewModel::KeywordsText() const {
    return JoinList(entity_->Keywords);
}

// The prefix is added only when there are tags, so an entity without any shows no lone prefix.
QString EntityDetailViewModel::TagLine() const {
    const QString tags = JoinList(entity_->TagNames);
    return tags.isEmpty() ? tags : SharedTexts::TagPrefix + tags;
}

// Needs the shell as well as a parent id, since OpenParentItem navigates through the shell; the
// two test the same conditions.
bool EntityDetailViewModel::HasParent() const {
    return !entity_->ParentId.isNull() && shell_;
}

QString EntityDetailViewModel::ParentLabel() const {
    return entity_->Item + ParentSuffix;
}

void EntityDetailViewModel::setDescription(QString value) {
    SetProperty(description_, std::move(value),
                Notice(PropertyNames::Description, &C::DescriptionChanged));
}

void EntityDetailViewModel::setStatusText(QString value) {
    SetProperty(statusText_, std::move(value),
                Notice(PropertyNames::StatusText, &C::StatusTextChanged));
}

// A null QString put straight into the QVariant would reach QML as an empty string, hence the
// explicit nullptr.
QVariant EntityDetailViewModel::FormTitleValue() const {
    if (formTitle_.isNull())
        return QVariant::fromValue(nullptr);
    return formTitle_;
}

void EntityDetailViewModel::setFormTitle(QString value) {
    SetProperty(formTitle_, std::move(value),
                Notice(PropertyNames::FormTitle, &C::FormTitleChanged));
}

void EntityDetailViewModel::setIsBusy(bool value) {
    SetProperty(isBusy_, value, Notice(PropertyNames::IsBusy, &C::IsBusyChanged), {},
                &C::OnIsBusyChanged);
}

void EntityDetailViewModel::setHasForm(bool value) {
    SetProperty(hasForm_, value, Notice(PropertyNames::HasForm, &C::HasFormChanged));
}

void EntityDetailViewModel::setIsFollowed(bool value) {
    SetProperty(isFollowed_, value, Notice(PropertyNames::IsFollowed, &C::IsFollowedChanged));
}

// Only reset and save are made with IsIdle as their condition, so only they must be told. Either
// pointer is null until its command is first asked for.
void EntityDetailViewModel::OnIsBusyChanged(bool) {
    if (resetFormCommand_)
        resetFormCommand_->EnabledChanged();
    if (saveFormCommand_)
        saveFormCommand_->EnabledChanged();
}

Command* EntityDetailViewModel::OpenParentItemCommand() {
    return Command::Lazy(openParentItemCommand_, this, &C::OpenParentItem);
}

Command* EntityDetailViewModel::ResetFormCommand() {
    return Command::Lazy(resetFormCommand_, this, &C::ResetFormAsync, &C::IsIdle);
}

Command* EntityDetailViewModel::SaveFormCommand() {
    return Command::Lazy(saveFormCommand_, this, &C::SaveFormAsync, &C::IsIdle);
}

// Made without the IsIdle condition, unlike reset and save, so a running load does not disable it.
Command* EntityDetailViewModel::EntityActionCommand() {
    return Command::Lazy(entityActionCommand_, this, &C::EntityActionAsync);
}

Command* EntityDetailViewModel::ToggleFollowCommand() {
    return Command::Lazy(toggleFollowCommand_, this, &C::ToggleFollowAsync);
}

Command* EntityDetailViewModel::OpenWebsiteCommand() {
    return Command::Lazy(openWebsiteCommand_, this, &C::OpenWebsiteAsync);
}

Command* EntityDetailViewModel::OpenUrlCommand() {
    return Command::Lazy(openUrlCommand_, this, &C::OpenUrlAsync);
}

// A null form means that the entity has none: the rows are emptied, HasForm turns false and the
// title becomes null.
void EntityDetailViewModel::ShowForm(const EntityForm* form) {
    QList<FormFieldViewModel*> rows;
    if (form)
        rows = RowsOf(form->Fields,
                      [](const Ref<FormField>& field) { return new FormFieldViewModel(field); });
    fields_->Rebuild(std::move(rows));
    setHasForm(form != nullptr);
    setFormTitle(form ? form->Notice : QString());
}

int EntityDetailViewModel::BlankFieldCount() const {
    int count = 0;
    for (const FormFieldViewModel* row : fields_->Rows())
        count += row->IsBlank();
    return count;
}

// A null description in the reply falls back to the entity's short one; an empty but non-null
// description is shown as it is. The detail may come without a form, which ShowForm takes as null.
QCoro::Task<> EntityDetailViewModel::LoadAsync() {
    return RunOperation(
        this, &C::setIsBusy, [api = api_, id = entity_->Id] { return api->GetEntityAsync(id); },
        [this](const EntityDetail& detail) {
            setDescription(detail.Description.isNull() ? entity_->ShortDescription
                                                       : detail.Description);
            ShowForm(detail.Form.get());
        });
}

QCoro::Task<> EntityDetailViewModel::ResetFormAsync() {
    return RunOperation(
        this, &C::setIsBusy,
        [this, api = api_] {
            // Set inside the request lambda, so the progress text goes with the request itself.
            setStatusText(ResetProgressText.toString());
            return api->GetEntityFormAsync(entity_->Id, false);
        },
        [this](const EntityForm& form) {
            ShowForm(&form);
            // Counted after ShowForm, because the count reads the new rows. Three blank fields
            // give "빈 칸 3개가 비어 있습니다. 모두 채운 뒤 저장해 주세요."; zero, also the result for a form without
            // fields, gives NoBlankText.
            const int blank = BlankFieldCount();
            setStatusText(blank > 0 ? BlankCountPrefix + QString::number(blank) + BlankCountSuffix
                                    : NoBlankText.toString());
        });
}

// Sends the rows as they stand when the request is made. The rows are then rebuilt from the form
// in the reply, so they show what the server answered and not what was sent.
QCoro::Task<> EntityDetailViewModel::SaveFormAsync() {
    return RunOperation(
        this, &C::setIsBusy,
        [this, api = api_] { return api->SaveEntityFormAsync(entity_->Id, FieldRecords()); },
        [this](const EntityForm& form) {
            ShowForm(&form);
            setStatusText(SavedText.toString());
        });
}

// Builds the records from the rows, in row order, so the edits are included; the form last
// received is not kept anywhere else.
List<FormField> EntityDetailViewModel::FieldRecords() const {
    QList<Ref<FormField>> fields;
    fields.reserve(fields_->Count());
    for (const FormFieldViewModel* row : fields_->Rows())
        fields.append(row->ToRecord());
    return List<FormField>(std::move(fields));
}

// Passes NotBusy in place of the IsBusy setter, so reset and save stay enabled meanwhile. The
// result's message becomes the status text.
QCoro::Task<> EntityDetailViewModel::EntityActionAsync() {
    return RunOperation(
        this, NotBusy, [api = api_, id = entity_->Id] { return api->RunEntityActionAsync(id); },
        [this](const OperationResult& result) { setStatusText(result.Message); });
}

QCoro::Task<> EntityDetailViewModel::ToggleFollowAsync() {
    return RunOperation(
        this, NotBusy,
        [this, api = api_] {
            // The flip must come first, as the next line sends the flag's new value: an entity not
            // followed sends true. The screen changes at once, and the reply brings nothing to
            // apply.
            setIsFollowed(!isFollowed_);
            return api->SetEntityFollowedAsync(entity_->Id, isFollowed_);
        },
        [] {});
}

QCoro::Task<> EntityDetailViewModel::OpenWebsiteAsync() {
    co_await OpenContentAsync(OpenUri, entity_->Url);
}

// `text` is taken by value, so the coroutine owns it for as long as it is suspended.
QCoro::Task<> EntityDetailViewModel::OpenUrlAsync(QString text) {
    co_await OpenMapSearchAsync(OpenUri, std::move(text));
}

// Can be called directly, so it repeats the checks of HasParent. Without an item name the parent's
// id serves as the title: id "42" opens a page titled "42".
void EntityDetailViewModel::OpenParentItem() {
    if (!shell_ || entity_->ParentId.isNull())
        return;
    const QString title = entity_->Item.isNull() ? entity_->ParentId : entity_->Item;
    shell_->NavigateTo(MakeShared<ItemDetailViewModel>(shell_, api_, entity_->ParentId, title));
}

} // namespace Brenvik
