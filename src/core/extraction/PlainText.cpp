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
    const bool source = m_sources && IsProgramSourceExtension(ext) > 0 && !ctx.CustomAnalysisOn;
    QString text;
    QString error;
    if (!source && ctx.StreamPlainText) {
        auto reader = std::make_shared<TextFileReader>();
        if (!reader->open(path, &error)) {
            ctx.failSilently(error);
            return;
        }
        ctx.StreamedText = std::move(reader);
        return;
    }
    if (!LoadWideStringFromFile(path, source ? text : res, &error)) {
        ctx.failSilently(error);
        return;
    }
    if (source) {
        SourceTextOptions options;
        options.strings = ctx.options.checked(opt::BoxSourcesCountStrings);
        options.comments = ctx.options.checked(opt::BoxSourcesCountComments);
        ExtractTextFromProgramSource(res, text, ext, usefullChars, options);
    }
}

}  // namespace tw
