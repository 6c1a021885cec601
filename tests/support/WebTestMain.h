#pragma once

#include "WebTestSetUp.h"

#include <QGuiApplication>
#include <QTest>

// The main() of a Qt Test object that may show web pages.
#define BRENVIK_WEB_TEST_MAIN(TestObject)                                                          \
    int main(int argc, char** argv) {                                                              \
        Brenvik::Testing::WebTestSetUp webSetUp;                                                   \
        QGuiApplication application(argc, argv);                                                   \
        Brenvik::Testing::WebTestSetUp::ImportWebEngineQml();                                      \
        TestObject test;                                                                           \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
