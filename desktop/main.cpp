#include "SelfTest.h"
#include "app/App.h"
#include "app/WebSandbox.h"
#include "services/ServerAddress.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickWindow>
#include <cstdio>
#include <optional>

int main(int argc, char* argv[]) {
    QElapsedTimer sinceStart;
    sinceStart.start();
    QCoreApplication::setOrganizationName(QStringLiteral("Brenvik"));
    QCoreApplication::setApplicationName(QStringLiteral("Brenvik"));
    if (Brenvik::WebSandbox::TurnOffWhenRoot())
        std::fputs("brenvik: running as root, so web pages run without their sandbox\n", stderr);
    // What the web engine needs settled before the application object, without loading the engine
    // (its QML module comes with the first web view): one OpenGL context that its views share.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QGuiApplication application(argc, argv);

    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption selfTestOption(
        QStringLiteral("self-test"),
        QStringLiteral("Show the first frame and the start page's first load, then exit: 0 when "
                       "they came without a QML warning."));
    parser.addOption(selfTestOption);
    parser.addPositionalArgument(QStringLiteral("link"),
                                 QStringLiteral("A pairing link to show on the connect page."),
                                 QStringLiteral("[link]"));
    parser.process(application);
    const QStringList links = parser.positionalArguments();
    if (links.size() > 1)
        parser.showHelp(2);

    // The development setting is read once, before the shell exists.
    Brenvik::ServerAddress::Current();
    if (!links.isEmpty())
        Brenvik::App::HandleOpenUri(links.first());

    std::optional<Brenvik::SelfTest> selfTest;
    if (parser.isSet(selfTestOption))
        selfTest.emplace();

    Brenvik::App app;
    app.OnFrameworkInitializationCompleted(Brenvik::DesktopLifetime{});
    if (selfTest)
        selfTest->Watch(app, sinceStart);
    return application.exec();
}
