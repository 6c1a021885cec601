#pragma once

#include "style/Theme.h"
#include "support/WebTestSetUp.h"

#include <QGuiApplication>
#include <QPalette>
#include <QTest>

namespace Brenvik::Testing {

// Switches the app theme the way the platform does: through the application palette.
inline void SetDarkPalette(bool dark) {
    QPalette palette;
    palette.setColor(QPalette::Window, dark ? Qt::black : Qt::white);
    palette.setColor(QPalette::WindowText, dark ? Qt::white : Qt::black);
    QGuiApplication::setPalette(palette);
    QTRY_COMPARE(Theme::Current().IsDark(), dark);
}

} // namespace Brenvik::Testing

// The main() of a Qt Test object that may show web pages.
#define BRENVIK_WEB_TEST_MAIN(TestObject)                                                          \
    int main(int argc, char** argv) {                                                              \
        Brenvik::Testing::WebTestSetUp webSetUp;                                                   \
        QGuiApplication application(argc, argv);                                                   \
        Brenvik::Testing::WebTestSetUp::ImportWebEngineQml();                                      \
        TestObject test;                                                                           \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
