#pragma once

#include <QByteArray>
#include <QFile>
#include <QQmlAbstractUrlInterceptor>
#include <QQmlFile>
#include <QUrl>

namespace Brenvik::Testing {

// Fails every QML file that imports QtWebEngine, as a WebEngine whose QML module cannot load
// does, while `enabled`; installed on an engine with addUrlInterceptor. Such a file is redirected
// to an address that holds nothing.
class WithoutWebEngine : public QQmlAbstractUrlInterceptor {
public:
    bool enabled = true;

    QUrl intercept(const QUrl& url, DataType type) override {
        if (!enabled || type != QmlFile)
            return url;
        const QString path = QQmlFile::urlToLocalFileOrQrc(url);
        QFile file(path);
        if (path.isEmpty() || !file.open(QIODevice::ReadOnly) ||
            !file.readAll().contains("\nimport QtWebEngine\n"))
            return url;
        return QUrl(QStringLiteral("qrc:/without-webengine/") + url.fileName());
    }
};

} // namespace Brenvik::Testing
