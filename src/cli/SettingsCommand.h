// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>
#include <QTextStream>

namespace tw::cli {

// tallywise-cli settings --write FILE [count flags] | --check FILE | --list
class SettingsCommand {
public:
    SettingsCommand(QTextStream& out, QTextStream& err) : m_out(out), m_err(err) {}
    int run(const QStringList& args);
    static QString HelpText(int width);

private:
    QTextStream& m_out;
    QTextStream& m_err;
};

} // namespace tw::cli
