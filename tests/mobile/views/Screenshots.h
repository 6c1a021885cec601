#pragma once

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QPalette>
#include <QQuickWindow>
#include <QString>

// Light and dark screenshots of a window, for review.
namespace Screenshots {

// A light or a dark application palette; the app's theme follows it.
inline void UsePalette(bool dark) {
    QPalette palette;
    palette.setColor(QPalette::Window, dark ? QColor(0x20, 0x20, 0x20) : QColor(0xF0, 0xF0, 0xF0));
    palette.setColor(QPalette::WindowText, dark ? Qt::white : Qt::black);
    QGuiApplication::setPalette(palette);
}

// Writes <folder>/<name>-light.png and <name>-dark.png, then goes back to the light palette;
// false when a file could not be written.
inline bool SaveLightAndDark(QQuickWindow& window, const QString& folder, const QString& name) {
    QDir().mkpath(folder);
    bool saved = true;
    for (bool dark : {false, true}) {
        UsePalette(dark);
        QCoreApplication::processEvents();
        const QString file = folder + u'/' + name + (dark ? u"-dark.png" : u"-light.png");
        saved = window.grabWindow().save(file) && saved;
    }
    UsePalette(false);
    return saved;
}

} // namespace Screenshots
