// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The 24 columns tallywise-cli gives one file, to hold the engine's results against. The CSV
// output keeps the display texts that the engine's columns carry too; JSON gives the numbers
// that its typed results carry.

#include "counting/Records.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>

inline QStringList csvFields(const QString& line)
{
    QStringList fields;
    QString field;
    bool quoted = false;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (quoted) {
            if (c == QLatin1Char('"') && i + 1 < line.size() && line.at(i + 1) == QLatin1Char('"')) {
                field += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            fields << field;
            field.clear();
        } else {
            field += c;
        }
    }
    fields << field;
    return fields;
}

inline QStringList cliColumns(const QString& file, const QStringList& options = {})
{
    QProcess cli;
    cli.start(QStringLiteral(TW_CLI_PATH),
              QStringList{QStringLiteral("count"), QStringLiteral("--format"), QStringLiteral("csv"), QStringLiteral("--quiet")}
                  + options + QStringList{file});
    if (!cli.waitForFinished(120000))
        return {};
    const QStringList lines = QString::fromUtf8(cli.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (lines.size() < 2)
        return {};
    QStringList header = csvFields(lines.at(0).trimmed());
    const QStringList row = csvFields(QString(lines.at(1)).remove(QLatin1Char('\r')));
    QStringList columns;
    for (const QString& caption : tw::listColumnCaptions())
        columns << row.value(header.indexOf(caption));
    return columns;
}

// The first file of tallywise-cli count --format json: the typed values scripts read.
inline QJsonObject cliJsonRow(const QString& file, const QStringList& options = {})
{
    QProcess cli;
    cli.start(QStringLiteral(TW_CLI_PATH),
              QStringList{QStringLiteral("count"), QStringLiteral("--format"), QStringLiteral("json"),
                          QStringLiteral("--quiet")}
                  + options + QStringList{file});
    if (!cli.waitForFinished(120000))
        return {};
    return QJsonDocument::fromJson(cli.readAllStandardOutput())
        .object()
        .value(QStringLiteral("files"))
        .toArray()
        .at(0)
        .toObject();
}
