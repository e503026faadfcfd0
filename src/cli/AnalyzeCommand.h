// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIODevice>
#include <QStringList>
#include <QTextStream>

namespace tw::cli {

// tallywise-cli analyze [--tm FILE]... [--grid ...] [--segments] [options] FILE...: the
// translation analysis of the files (bands of repetitions and matches against the memories),
// priced by weighted words.
class AnalyzeCommand {
public:
    AnalyzeCommand(QTextStream& out, QTextStream& err, QIODevice& in) : m_out(out), m_err(err), m_in(in) { }
    int run(const QStringList& args);
    static QString HelpText(int width);

private:
    QTextStream& m_out;
    QTextStream& m_err;
    QIODevice& m_in;
};

}  // namespace tw::cli
