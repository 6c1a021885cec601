#pragma once

#include <QObject>
#include <QString>
#include <QStringView>
#include <QtQmlIntegration>

namespace Brenvik {

// Path data of the line glyphs that buttons show (IconGlyph: a 24 x 24 canvas).
class Glyphs : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString Search READ Search CONSTANT FINAL)

public:
    // A magnifier: the lens, then the handle.
    static constexpr QStringView SearchPath =
        u"M11 4a7 7 0 1 0 0 14a7 7 0 1 0 0-14zM20 20l-4.35-4.35";
    static_assert(SearchPath.size() == 53);

    using QObject::QObject;

    QString Search() const { return SearchPath.toString(); }
};

} // namespace Brenvik
