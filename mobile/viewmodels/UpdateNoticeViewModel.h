/*
 * Gives QML the texts and download address of an update notice, all read from one manifest and one
 * version string taken at construction. The properties are CONSTANT, so bindings are never told of
 * a change: a different manifest needs a new page object.
 */
#pragma once

#include "records/Record.h"
#include "records/UpdateManifest.h"
#include "viewmodels/ViewModelBase.h"

#include <QString>
#include <QStringView>
#include <QtQmlIntegration>

namespace Brenvik {

// The page that locks the app while the service requires an update: the manifest's message, the
// version requirement and the download address.
class UpdateNoticeViewModel final : public Brenvik::ViewModelBase {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Shown by the shell.")
    Q_PROPERTY(QString Heading READ Heading CONSTANT FINAL)
    Q_PROPERTY(QString BodyText READ BodyText CONSTANT FINAL)
    Q_PROPERTY(QString DownloadUrl READ DownloadUrl CONSTANT FINAL)
public:
    static constexpr QStringView PageTitle = u"업데이트 필요";
    static constexpr QStringView DefaultHeading =
        u"이 버전은 더 이상 지원되지 않습니다. 계속 사용하시려면 앱을 업데이트해 주세요.";
    // These pieces carry their own spaces and punctuation, because BodyText joins them to the
    // version numbers and adds nothing between.
    static constexpr QStringView CurrentVersionLead = u"현재 ";
    static constexpr QStringView MinimumVersionLead = u" 버전이며, 최소 ";
    static constexpr QStringView MinimumVersionTail = u" 이상";
    static constexpr QStringView LatestVersionLead = u" · 최신 ";
    // Sizes count UTF-16 units, spaces included ("현재 " is 3), so an edit to a text must update its
    // number here or the build stops.
    static_assert(PageTitle.size() == 7 && DefaultHeading.size() == 45 &&
                  CurrentVersionLead.size() == 3 && MinimumVersionLead.size() == 10 &&
                  MinimumVersionTail.size() == 3 && LatestVersionLead.size() == 6);

    UpdateNoticeViewModel(Ref<UpdateManifest> manifest, QString currentVersion,
                          QObject* parent = nullptr);

    QString Title() const override { return PageTitle.toString(); }
    QString Heading() const;
    QString BodyText() const;
    QString DownloadUrl() const { return manifest_->DownloadUrl; }

private:
    // Never null once constructed; DownloadUrl and the text getters rely on that.
    Ref<UpdateManifest> manifest_;
    QString currentVersion_;
};

} // namespace Brenvik
