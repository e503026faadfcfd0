// The engine served over the test window, started like the desktop program: "-Embedding" by
// activation, the registration switches, or normally.
#include "EngineService.h"
#include "StartMode.h"
#include "TestWindow.h"
#include "settings/Logger.h"

#include <QApplication>

using namespace tw::automation;

int main(int argc, char** argv)
{
    const StartMode mode = startModeFromArguments(argumentsOf(argc, argv));
    if (isRegistration(mode))
        return runRegistrationStart(argc, argv, mode);
    const bool headless = prepareDisplay(mode);
    QApplication app(argc, argv);
    TestWindow window;
    window.exitOnQuit = true;
    EngineService service(&window, mode == StartMode::Automation);
    QString error;
    if (!service.start(&error))
        tw::Logger::Error(error);
    if (!headless)
        window.show();
    return app.exec();
}
