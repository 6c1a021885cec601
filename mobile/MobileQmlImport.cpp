// Compiled into each program that loads the Brenvik.Mobile QML module (brenvik_use_mobile_qml),
// so that the linker keeps the static plugin and its type registrations.
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Brenvik_MobilePlugin)
