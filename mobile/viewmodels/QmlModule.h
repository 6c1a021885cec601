#pragma once

#include <QQmlEngine>

namespace Brenvik {

// Makes `import Brenvik.Mobile` resolve in `engine`: the module's files lie under
// qrc:/Brenvik/Mobile/. The program links the module's plugin (brenvik_use_mobile_qml in CMake).
inline void PrepareQmlEngine(QQmlEngine& engine) {
    engine.addImportPath(QStringLiteral("qrc:/"));
}

} // namespace Brenvik
