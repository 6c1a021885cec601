/*
 * Builds the heading and body of the update notice from the manifest and the version text passed
 * in.
 */
#include "viewmodels/UpdateNoticeViewModel.h"

namespace Brenvik {

// A null manifest becomes a default-made record, so the getters can dereference it unchecked.
UpdateNoticeViewModel::UpdateNoticeViewModel(Ref<UpdateManifest> manifest, QString currentVersion,
                                             QObject* parent)
    : ViewModelBase(parent)
    , manifest_(manifest ? std::move(manifest) : Ref<UpdateManifest>(UpdateManifest{}))
    , currentVersion_(std::move(currentVersion)) {}

// Only a null message gives way to the default; an empty, non-null one is shown as it is.
QString UpdateNoticeViewModel::Heading() const {
    return manifest_->Message.isNull() ? DefaultHeading.toString() : manifest_->Message;
}

// With 1.2.0 current, 1.3.0 minimum and 1.4.0 latest this gives "현재 1.2.0 버전이며, 최소 1.3.0 이상 · 최신
// 1.4.0"; a null latest version drops the part from " · ".
QString UpdateNoticeViewModel::BodyText() const {
    QString text = CurrentVersionLead + currentVersion_ + MinimumVersionLead +
                   manifest_->MinimumVersion + MinimumVersionTail;
    if (!manifest_->LatestVersion.isNull())
        text += LatestVersionLead + manifest_->LatestVersion;
    return text;
}

} // namespace Brenvik
