#pragma once

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPalette>
#include <QQuickWindow>
#include <QSet>
#include <QString>
#include <QtDebug>

// Light and dark screenshots of a window, for review.
namespace Screenshots {

// A light or a dark application palette; the app's theme follows it.
inline void UsePalette(bool dark) {
    QPalette palette;
    palette.setColor(QPalette::Window, dark ? QColor(0x20, 0x20, 0x20) : QColor(0xF0, 0xF0, 0xF0));
    palette.setColor(QPalette::WindowText, dark ? Qt::white : Qt::black);
    QGuiApplication::setPalette(palette);
}

// Whether a grab shows a drawn screen: a window that was never drawn, or a screen that failed to
// load, is one or two colours, while text and controls give many.
inline bool ShowsAScreen(const QImage& image) {
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 3) {
        for (int x = 0; x < image.width(); x += 3) {
            colours.insert(image.pixel(x, y));
            if (colours.size() > 16)
                return true;
        }
    }
    return false;
}

// The mean of a grab's grey values, 0 to 255.
inline double MeanLightness(const QImage& image) {
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    double sum = 0;
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* line = grey.constScanLine(y);
        for (int x = 0; x < grey.width(); ++x)
            sum += line[x];
    }
    return grey.isNull() ? 0 : sum / (double(grey.width()) * grey.height());
}

// Writes a grab as `file`; false, with the reason, when it shows no screen or is not written.
inline bool Save(const QImage& image, const QString& file) {
    if (!ShowsAScreen(image)) {
        qWarning().noquote() << file << "would show no screen";
        return false;
    }
    return image.save(file);
}

// Writes a light and a dark grab as <folder>/<name>-light.png and -dark.png; false, with the
// reason, when either shows no screen or the dark one is not the darker (the theme did not
// follow).
inline bool SavePair(const QImage& light, const QImage& dark, const QString& folder,
                     const QString& name) {
    QDir().mkpath(folder);
    const QString path = folder + u'/' + name;
    if (!Save(light, path + u"-light.png") || !Save(dark, path + u"-dark.png"))
        return false;
    if (MeanLightness(dark) >= MeanLightness(light)) {
        qWarning().noquote() << path << "is not darker in the dark theme";
        return false;
    }
    return true;
}

// Writes <folder>/<name>-light.png and <name>-dark.png (SavePair), then goes back to the light
// palette.
inline bool SaveLightAndDark(QQuickWindow& window, const QString& folder, const QString& name) {
    QImage grabs[2];
    for (bool dark : {false, true}) {
        UsePalette(dark);
        QCoreApplication::processEvents();
        grabs[dark] = window.grabWindow();
    }
    UsePalette(false);
    return SavePair(grabs[false], grabs[true], folder, name);
}

} // namespace Screenshots
