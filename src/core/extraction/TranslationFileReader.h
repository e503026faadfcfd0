// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Bilingual translation files (XLIFF, PO/POT, TMX, Qt Linguist) counted on their units: the
// source text (by default), the target text or both, optionally only the units still to
// translate. Each unit is a paragraph of its own, so that no sentence runs from one unit into
// the next; a unit's plural forms are lines of its paragraph.

#include "Extractor.h"
#include "TranslationUnits.h"

class QIODevice;

namespace tw {

class Options;

enum class TranslationText { Source, Target, Both };

struct TranslationCountOptions {
    TranslationText text = TranslationText::Source;
    bool pendingOnly = false;  // "Count only units still to translate"

    // RadioTranslationSource / RadioTranslationTarget / RadioTranslationBoth,
    // BoxTranslationPendingOnly.
    static TranslationCountOptions fromOptions(const Options& o);
};

// Appends the counted text of the file's units to res (each paragraph followed by U+2029 and
// "\n", each further line of a paragraph preceded by "\n"; usefullChars grows by the
// separators). False with error set to the reason when the file cannot be read or is damaged;
// res is then as it was.
bool GetTranslationText(QIODevice& device, TranslationFormat format, const TranslationCountOptions& options,
                        QString& res, int& usefullChars, QString* error);

class TranslationFileReader : public IExtractor {
public:
    // otherwise: the reader of the files of the same extension that are not of this format (a
    // PowerPoint template named .pot; for .ts, a TypeScript source is read as a program source
    // when this is null).
    explicit TranslationFileReader(TranslationFormat format, IExtractor* otherwise = nullptr)
        : m_format(format), m_otherwise(otherwise)
    { }
    void Extract(const QString& path, QString& res, int& usefullChars, BatchContext& ctx) override;

private:
    TranslationFormat m_format;
    IExtractor* m_otherwise;
};

}  // namespace tw
