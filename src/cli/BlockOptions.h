// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Custom text blocks on the command line: one command (--blocks-start, --blocks-end,
// --blocks-remove, --line-by-line, --block-match-case, --remove-trailing-spaces) or a script of
// commands (--script FILE.tas), switched on for the run as the custom text analysis does.

#include "counting/CustomBlocks.h"

#include <QCommandLineParser>
#include <QTextStream>

namespace tw {
struct BatchContext;
}

namespace tw::cli {

class BlockOptions {
public:
    // Reads the options; false (message on err) when the script cannot be read, holds no valid
    // command, or is combined with the options of a single command.
    bool read(const QCommandLineParser& p, QTextStream& err);
    bool enabled() const { return m_enabled; }
    const CustomBlockSettings& settings() const { return m_settings; }
    // Custom analysis on, with these blocks, and files analysed (as "Analysis" does).
    void apply(BatchContext& ctx) const;

private:
    bool m_enabled = false;
    CustomBlockSettings m_settings;
};

} // namespace tw::cli
