#pragma once

#include <QObject>
#include <QString>
#include <QStringView>
#include <QtQmlIntegration>

namespace Brenvik {

// Path data of the line glyphs that buttons show (IconGlyph: a 24 x 24 canvas, unless said).
class Glyphs : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString Search READ Search CONSTANT FINAL)
    Q_PROPERTY(QString Close READ Close CONSTANT FINAL)

public:
    // A magnifier: the lens, then the handle.
    static constexpr QStringView SearchPath =
        u"M11 4a7 7 0 1 0 0 14a7 7 0 1 0 0-14zM20 20l-4.35-4.35";
    static_assert(SearchPath.size() == 53);

    // A small cross on a 10 x 10 canvas, drawn at that size (the search term chips).
    static constexpr QStringView ClosePath = u"M2 2L8 8M8 2L2 8";

    using QObject::QObject;

    QString Search() const { return SearchPath.toString(); }
    QString Close() const { return ClosePath.toString(); }
};

} // namespace Brenvik
