#include "Application.h"

#include <QApplication>
#include <QMainWindow>

namespace tw::gui {

int runApplication(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tallywise"));
    QMainWindow window;
    window.setObjectName(QStringLiteral("TfrmMain"));
    window.setWindowTitle(QStringLiteral("Tallywise"));
    window.show();
    return app.exec();
}

} // namespace tw::gui
