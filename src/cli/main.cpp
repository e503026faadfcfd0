#include "CliApp.h"

#include "settings/ShippedFiles.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Tallywise"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TALLYWISE_VERSION));
    // Counting goes on without the shipped templates; say why they are missing.
    const tw::SeedOutcome seeded = tw::SeedUserFolders();
    QTextStream err(stderr);
    for (const QString& e : seeded.errors)
        err << "tallywise-cli: note: " << e << "\n";
    err.flush();
    return tw::cli::run(QCoreApplication::arguments());
}
