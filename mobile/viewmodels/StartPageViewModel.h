#pragma once

#include "viewmodels/ViewModelBase.h"

#include <QStringView>
#include <QtQmlIntegration>

namespace Brenvik {

// The page shown at start and by the start tab; its screen is the service's themed web page.
class StartPageViewModel : public Brenvik::ViewModelBase {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the shell.")
public:
    // Also the start tab's label.
    static constexpr QStringView PageTitle = u"첫화면";
    static_assert(PageTitle.size() == 3);

    using ViewModelBase::ViewModelBase;

    QString Title() const override { return PageTitle.toString(); }
};

} // namespace Brenvik
