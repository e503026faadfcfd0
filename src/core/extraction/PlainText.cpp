// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlainText.h"

#include "FileText.h"
#include "ProgramSource.h"
#include "batch/BatchContext.h"
#include "io/TextFile.h"
#include "io/TextFileReader.h"

namespace tw {

void TextReader::Extract(const QString& path, QString& res, int& usefullChars, BatchContext& ctx)
{
    const QString ext = upperExtension(path);
    // A file takes the program source path only when this reader was built with sources on, the
    // extension is in the program source table, and custom analysis is off.
    const bool source = m_sources && IsProgramSourceExtension(ext) > 0 && !ctx.CustomAnalysisOn;
    QString error;
    // When streaming is on, plain text is opened but not read here. The reader goes to
    // ctx.StreamedText and res stays empty.
    if (!source && ctx.StreamPlainText) {
        auto reader = std::make_shared<TextFileReader>();
        if (!reader->open(path, &error)) {
            ctx.failSilently(error);
            return;
        }
        ctx.StreamedText = std::move(reader);
        return;
    }
    if (source) {
        ReadProgramSource(path, ext, res, usefullChars, ctx);
        return;
    }
    // Otherwise the whole file is decoded into res, and a failure is only recorded, as for the
    // other plain text paths.
    if (!LoadWideStringFromFile(path, res, &error))
        ctx.failSilently(error);
}

void ReadProgramSource(const QString& path, const QString& sourceExt, QString& res, int& usefullChars,
                       BatchContext& ctx)
{
    QString text, error;
    if (!LoadWideStringFromFile(path, text, &error)) {
        ctx.failSilently(error);
        return;
    }
    SourceTextOptions options;
    // The string and comment options are read from ctx on each call, so a change to the options
    // applies to the next file.
    options.strings = ctx.options.checked(opt::BoxSourcesCountStrings);
    options.comments = ctx.options.checked(opt::BoxSourcesCountComments);
    ExtractTextFromProgramSource(res, text, sourceExt, usefullChars, options);
}

}  // namespace tw
