// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "SubtitleText.h"

#include "FileText.h"
#include "UnitText.h"
#include "io/FileBytes.h"
#include "io/TextFile.h"

#include <QList>

namespace tw {

namespace {

// The cue text without its markup: <...> tags (WebVTT classes, voices, timestamps; SubRip's
// <i>, <font>) and {\...} override blocks.
QString stripCueMarkup(QStringView line, bool webVtt)
{
    QString out;
    out.reserve(line.size());
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        const qsizetype close = c == u'<'                                 ? line.indexOf(u'>', i + 1)
            : c == u'{' && i + 1 < line.size() && line.at(i + 1) == u'\\' ? line.indexOf(u'}', i + 2)
                                                                          : -1;
        if (close > i) {
            i = close;
            continue;
        }
        out += c;
    }
    return webVtt ? decodeCharacterReferences(out) : out;
}

bool isTiming(QStringView line)
{
    return line.contains(QLatin1String("-->"));
}

bool startsBlock(QStringView line, QLatin1String word)
{
    return line.startsWith(word) && (line.size() == word.size() || line.at(word.size()).isSpace());
}

}  // namespace

bool GetSubtitleText(QStringView text, bool webVtt, UnitWriter& out, QString* error)
{
    if (text.startsWith(u'\xFEFF'))
        text = text.mid(1);
    QList<QStringView> lines;
    for (qsizetype start = 0; start <= text.size();) {
        qsizetype end = start;
        while (end < text.size() && text.at(end) != u'\n' && text.at(end) != u'\r')
            ++end;
        lines << text.mid(start, end - start);
        start = end + (end + 1 < text.size() && text.at(end) == u'\r' && text.at(end + 1) == u'\n' ? 2 : 1);
    }
    qsizetype i = 0;
    if (webVtt) {
        if (!startsBlock(lines.value(0), QLatin1String("WEBVTT"))) {
            *error = QStringLiteral("not a WebVTT file (it does not begin with WEBVTT)");
            return false;
        }
        while (i < lines.size() && !lines.at(i).trimmed().isEmpty())  // the header block
            ++i;
    }
    bool anyCue = false;
    QString cue;
    const auto endCue = [&] {
        out.add(cue);
        cue.clear();
    };
    // Blocks are separated by blank lines. A block whose first or second line holds "-->" is a cue
    // (a first line before the timing is its identifier or SubRip's index); WebVTT blocks that
    // begin with NOTE, STYLE or REGION are left out, as are stray lines outside cues.
    while (i < lines.size()) {
        while (i < lines.size() && lines.at(i).trimmed().isEmpty())
            ++i;
        if (i >= lines.size())
            break;
        qsizetype timing = isTiming(lines.at(i)) ? i : i + 1 < lines.size() && isTiming(lines.at(i + 1)) ? i + 1 : -1;
        const bool skipped = timing < 0
            || (webVtt && timing != i
                && (startsBlock(lines.at(i), QLatin1String("NOTE")) || startsBlock(lines.at(i), QLatin1String("STYLE"))
                    || startsBlock(lines.at(i), QLatin1String("REGION"))));
        qsizetype j = skipped ? i : timing + 1;
        if (!skipped)
            anyCue = true;
        for (; j < lines.size() && !lines.at(j).trimmed().isEmpty(); ++j) {
            // A SubRip file without its blank lines: the next index and timing end the cue.
            if (!skipped && !webVtt && isTiming(lines.at(j)))
                break;
            if (!skipped && !webVtt && j + 1 < lines.size() && isTiming(lines.at(j + 1)))
                break;
            if (skipped)
                continue;
            const QString line = stripCueMarkup(lines.at(j), webVtt).trimmed();
            if (line.isEmpty())
                continue;
            if (!cue.isEmpty())
                cue += u' ';
            cue += line;
        }
        endCue();
        i = j;
    }
    if (!anyCue && !text.trimmed().isEmpty() && !webVtt) {
        *error = QStringLiteral("no subtitle cues (no line with a timing \"-->\")");
        return false;
    }
    return true;
}

void SubtitleReader::Extract(const QString& path, QString& res, int& usefullChars, BatchContext& ctx)
{
    const bool webVtt = upperExtension(path) == QLatin1String(".VTT");
    readUnits(path, res, usefullChars, ctx, [webVtt](QByteArrayView data, UnitWriter& out, QString* error) {
        return GetSubtitleText(DecodeTextBytes(data.data(), data.size()), webVtt, out, error);
    });
}

}  // namespace tw
