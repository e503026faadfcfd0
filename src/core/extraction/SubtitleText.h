// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Subtitles (.srt, .vtt): the text of each cue, its lines joined by a space (they are one line
// cut for the screen); no indices, timecodes, cue identifiers, WebVTT header or NOTE, STYLE and
// REGION blocks; markup (<i>, <c.x>, <v Speaker>, {\an8}) removed.

#include "Extractor.h"

namespace tw {

class UnitWriter;

// The cues of a decoded subtitle text; false with error set when it is not one.
bool GetSubtitleText(QStringView text, bool webVtt, UnitWriter& out, QString* error);

class SubtitleReader : public IExtractor {
public:
    void Extract(const QString& path, QString& res, int& usefullChars, BatchContext& ctx) override;
};

}  // namespace tw
