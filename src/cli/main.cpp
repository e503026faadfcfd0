// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliApp.h"

#include "io/NativePath.h"
#include "settings/ShippedFiles.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Tallywise"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TALLYWISE_VERSION));
    // A file name that is not valid UTF-8 keeps its bytes (Qt's own decoding would lose them).
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << tw::decodeNativeName(QByteArray(argv[i]));
    if (!tw::cli::AnswersOnly(args)) {
        // Counting goes on without the shipped templates; say why they are missing.
        const tw::SeedOutcome seeded = tw::SeedUserFolders();
        QTextStream err(stderr);
        for (const QString& e : seeded.errors)
            err << "tallywise-cli: note: " << e << "\n";
        err.flush();
    }
    return tw::cli::run(args);
}
