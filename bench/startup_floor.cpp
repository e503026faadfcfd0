// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The floor of a start-up: a program that links only QtCore, makes its QCoreApplication, reads a
// file and prints how many words it holds. bench/startup_vs_wc.sh runs it beside tallywise-cli
// to tell what Qt's own start costs from what the program adds.
//
// usage: tw-bench-startup-floor FILE
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    QFile file(args.value(1));
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    const QString text = QString::fromUtf8(file.readAll());
    QTextStream(stdout) << text.split(QLatin1Char(' '), Qt::SkipEmptyParts).size() << "\n";
    return 0;
}
