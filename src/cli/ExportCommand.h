// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIODevice>
#include <QStringList>
#include <QTextStream>

namespace tw::cli {

// tallywise-cli export [--without-numbers] [-o FILE|-] FILE|FOLDER...: the extracted text of
// every file, in list order, as the desktop program's export gives it: UTF-8 on standard output,
// or the program's own text file form (UTF-16 with a byte-order mark) in a file written whole
// or not at all. Takes the reading, counting, block and settings flags of "count".
class ExportCommand {
public:
    ExportCommand(QTextStream& out, QTextStream& err, QIODevice& in) : m_out(out), m_err(err), m_in(in) {}
    int run(const QStringList& args);
    static QString HelpText(int width);

private:
    QTextStream& m_out;
    QTextStream& m_err;
    QIODevice& m_in;
};

} // namespace tw::cli
