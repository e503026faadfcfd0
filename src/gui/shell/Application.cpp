// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Application.h"

#include "AutomationHost.h"
#include "DialogHooks.h"
#include "EngineService.h"
#include "StartMode.h"
#include "InstanceMarker.h"
#include "MainWindow.h"
#include "StartupOptions.h"
#include "dialogs/ErrorDialog.h"
#include "progress/BatchRunner.h"
#include "progress/ProgressPanel.h"
#include "settings/Logger.h"
#include "settings/Paths.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QTimer>
#include <exception>
#include <memory>
#include <unistd.h>

namespace tw::gui {

int runApplication(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const StartupOptions start = StartupOptions::parse(arguments);
    setDebugTrace(start.debugMode);
    ConsoleTrace(QStringLiteral("Start"));

    // The automation start mode: the registration switches end here; started by activation
    // without a display, the program runs offscreen and shows no window.
    const auto automationMode = automation::startModeFromArguments(arguments.mid(1));
    if (automation::isRegistration(automationMode))
        return automation::runRegistrationStart(argc, argv, automationMode);
    const bool headless = automation::prepareDisplay(automationMode);

    // The browser of the report preview cannot sandbox its pages for root and would end the
    // whole program instead; run as root, it runs without its sandbox.
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");

    // Errors escaping an event handler reach the error window; a crash leaves a dump.
    ErrorCatchingApplication app(argc, argv);
    installCrashHandler();
    QApplication::setApplicationName(QStringLiteral("Tallywise"));
    QApplication::setApplicationDisplayName(QStringLiteral("Tallywise"));
    QApplication::setApplicationVersion(QStringLiteral(TALLYWISE_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("tallywise"));
    // Outside a desktop session no icon theme is set: the common one of this platform serves.
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor"))
        QIcon::setThemeName(QStringLiteral("Adwaita"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("tallywise"),
                                                 QIcon::fromTheme(QStringLiteral("accessories-text-editor"))));

    // Relative paths of the program (Tmp, Debug, Statistics.txt) are those of its folder.
    const QString programFolder = tw::Paths::programFolder();
    tw::Paths::ensureFolder(programFolder);
    QDir::setCurrent(programFolder);

    std::unique_ptr<TfrmMain> main;
    // The error hooks refer to the window: they go before it does, on every way out.
    struct ClearErrorHooks {
        ~ClearErrorHooks()
        {
            setOleProcessingCheck(nullptr);
            setAfterErrorHook(nullptr);
        }
    } clearErrorHooks;
    InstanceMarker marker;
    try {
        ConsoleTrace(QStringLiteral("frmMain"));
        main = std::make_unique<TfrmMain>();
        TfrmMain* frmMain = main.get();
        // An operation broken by an error leaves no busy display behind.
        setAfterErrorHook([frmMain] {
            if (!frmMain->batch()->isRunning())
                frmMain->progressPanel()->end();
        });

        ConsoleTrace(QStringLiteral("Mutex"));
        if (!applyInstanceRule(marker, start.startedByAutomation))
            return 0;  // nothing closed, nothing saved

        // This process serves Tallywise.Engine too; without a session bus it runs without.
        auto* automationHost = new AutomationHost(main.get());
        auto engine = std::make_unique<automation::EngineService>(
            automationHost, automationMode == automation::StartMode::Automation);
        QString engineError;
        if (!engine->start(&engineError))
            tw::Logger::Error(QStringLiteral("TAutoObjectFactory.Create->EngineService(%1)").arg(engineError));
        automation::Engine* served = engine->engine();
        setOleProcessingCheck([served] { return served->serving(); });

        if (!headless)
            main->show();
        if (!start.paths.isEmpty()) {
            QStringList paths;
            for (const QString& p : start.paths)
                paths << QFileInfo(p).absoluteFilePath();
            TfrmMain* window = main.get();
            QTimer::singleShot(0, window, [window, paths] { window->addPaths(paths); });
        }
        const int code = QApplication::exec();
        setOleProcessingCheck(nullptr);
        engine.reset();
        main.reset();
        return code;
    } catch (const std::exception& e) {
        ConsoleTrace(QStringLiteral("Exception: %1").arg(QString::fromLocal8Bit(e.what())));
        throw;
    }
}

} // namespace tw::gui
