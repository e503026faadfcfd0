#include "CliApp.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Tallywise"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TALLYWISE_VERSION));
    return tw::cli::run(QCoreApplication::arguments());
}
