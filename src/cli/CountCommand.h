// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIODevice>
#include <QStringList>
#include <QTextStream>

namespace tw::cli {

// tallywise-cli count [options] FILE...: reads the command line into a request, expands the
// paths, runs the batch, and writes the rows and totals in the format asked for.
class CountCommand {
public:
    // in: what "-" reads (standard input).
    CountCommand(QTextStream& out, QTextStream& err, QIODevice& in) : m_out(out), m_err(err), m_in(in) {}
    int run(const QStringList& args);

private:
    QTextStream& m_out;
    QTextStream& m_err;
    QIODevice& m_in;
};

} // namespace tw::cli
