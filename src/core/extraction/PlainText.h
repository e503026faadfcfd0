// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Text files and program sources: the whole file decoded (byte-order mark, UTF-8 or the
// Windows code page); a program source gives its string literals and comments instead, unless
// custom text blocks are on.

#include "Extractor.h"

namespace tw {

class TextReader : public IExtractor {
public:
    // sources: program sources are cut to their translatable text.
    explicit TextReader(bool sources) : m_sources(sources) { }
    void Extract(const QString& path, QString& res, int& usefullChars, BatchContext& ctx) override;

private:
    bool m_sources;
};

// The string literals and comments of a program source, read as one of sourceExt (an extension
// of the program source table); failures are silent, as for text files.
void ReadProgramSource(const QString& path, const QString& sourceExt, QString& res, int& usefullChars,
                       BatchContext& ctx);

}  // namespace tw
