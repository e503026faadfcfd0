#pragma once
// The 24 columns tallywise-cli gives one file, to hold the engine's results against.

#include "counting/Records.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>

inline QStringList cliColumns(const QString& file, const QStringList& options = {})
{
    QProcess cli;
    cli.start(QStringLiteral(TW_CLI_PATH),
              QStringList{QStringLiteral("count"), QStringLiteral("--format"), QStringLiteral("json"), QStringLiteral("--quiet")}
                  + options + QStringList{file});
    if (!cli.waitForFinished(120000))
        return {};
    const QJsonArray rows = QJsonDocument::fromJson(cli.readAllStandardOutput()).object().value(QStringLiteral("files")).toArray();
    if (rows.size() != 1)
        return {};
    const QJsonObject row = rows.first().toObject();
    QStringList columns;
    for (const QString& caption : tw::listColumnCaptions())
        columns << row.value(caption).toString();
    return columns;
}
