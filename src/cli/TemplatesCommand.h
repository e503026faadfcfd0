// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>
#include <QTextStream>

namespace tw::cli {

// tallywise-cli templates list|folder|columns|show|create|rename|delete ...
class TemplatesCommand {
public:
    TemplatesCommand(QTextStream& out, QTextStream& err) : m_out(out), m_err(err) {}
    int run(const QStringList& args);

private:
    int fail(const QString& message);
    int missing(const QString& message);  // exit 1: a template that is not there
    QTextStream& m_out;
    QTextStream& m_err;
};

} // namespace tw::cli
