// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "CustomBlocks.h"

#include "io/TextFile.h"

#include <QSaveFile>

namespace tw {

namespace {

bool isLineBreak(QChar c)
{
    const char16_t u = c.unicode();
    return u == 0x000D || u == 0x000A || u == 0x2028 || u == 0x2029;
}

// Lower case code point by code point with the simple mappings, so positions stay valid.
QString lowerSameLength(const QString& s)
{
    // Text and markers are searched in this form, and the positions found are used to blank the
    // original text, so a mapping that would change a unit into a pair, or a pair into one unit,
    // is skipped to keep the length.
    QString out = s;
    QChar* d = out.data();
    const qsizetype n = out.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (d[i].isHighSurrogate() && i + 1 < n && d[i + 1].isLowSurrogate()) {
            const char32_t lower = QChar::toLower(QChar::surrogateToUcs4(d[i], d[i + 1]));
            if (QChar::requiresSurrogates(lower)) {
                d[i] = QChar::highSurrogate(lower);
                d[i + 1] = QChar::lowSurrogate(lower);
            }
            ++i;
            continue;
        }
        const char32_t lower = QChar::toLower(char32_t(d[i].unicode()));
        if (!QChar::requiresSurrogates(lower))
            d[i] = QChar(char16_t(lower));
    }
    return out;
}

// One command over a text. Positions are 1-based as in the block rules; 0 means "none".
class BlockRun {
public:
    // Without case matching, the markers and m_lower are lowered once; m_lower is searched while
    // m_text is edited, and blank() keeps the two in step.
    BlockRun(QString& text, int& count, const CustomBlockCommand& c)
        : m_text(text), m_count(count), m_lineByLine(c.lineByLine), m_matchCase(c.matchCase),
          m_start(c.matchCase ? c.block.Opening : lowerSameLength(c.block.Opening)),
          m_end(c.matchCase ? c.block.Closing : lowerSameLength(c.block.Closing)),
          N(text.size()), L1(m_start.size()), L2(m_end.size())
    {
        if (!m_matchCase)
            m_lower = lowerSameLength(m_text);
    }

    void extract();
    void remove();

private:
    // Takes and returns 1-based positions, with 0 when nothing is found; for example, "[" searched
    // from 1 in "a[b]c" gives 2.
    qsizetype find(const QString& what, qsizetype p) const
    {
        if (p < 1 || p > N)
            return 0;
        const QString& hay = m_matchCase ? m_text : m_lower;
        const qsizetype i = hay.indexOf(what, p - 1, Qt::CaseSensitive);
        return i < 0 ? 0 : i + 1;
    }
    // The first CR, LF, U+2028 or U+2029 in [p, q], clamped to the text, as a 1-based position or
    // 0.
    qsizetype nextBreak(qsizetype p, qsizetype q) const
    {
        if (p < 1)
            p = 1;
        if (q > N)
            q = N;
        for (qsizetype i = p; i <= q; ++i)
            if (isLineBreak(m_text.at(i - 1)))
                return i;
        return 0;
    }
    // CR and LF stay in place so the line structure survives, but m_count still grows by the full
    // n.
    void blank(qsizetype p, qsizetype n)
    {
        if (n <= 0)
            return;
        m_count += int(n);
        const qsizetype first = qMax<qsizetype>(p, 1);
        const qsizetype last = qMin<qsizetype>(p + n - 1, N);
        QChar* d = m_text.data();
        QChar* l = m_matchCase ? nullptr : m_lower.data();
        for (qsizetype i = first; i <= last; ++i) {
            const char16_t u = d[i - 1].unicode();
            if (u == 0x000D || u == 0x000A)
                continue;
            d[i - 1] = QLatin1Char(' ');
            if (l)
                l[i - 1] = QLatin1Char(' ');
        }
    }
    void empty() { m_text.clear(); }

    QString& m_text;
    int& m_count;
    const bool m_lineByLine;
    const bool m_matchCase;
    const QString m_start;
    const QString m_end;
    QString m_lower;
    const qsizetype N, L1, L2;
};

// The text outside the blocks is turned to spaces, and the markers stay. Trace for "a[b]c" with
// "[" and "]": bs 2, be 4, blank(1,1); from 5 finds no further "[", so blank(5,1) leaves " [b] "
// and m_count grows by 2.
void BlockRun::extract()
{
    if (L1 == 0 && L2 == 0)
        return;
    qsizetype from = 1, bs = 0, be = 0;
    for (;;) {
        // Block start.
        if (L1 > 0) {
            bs = find(m_start, from);
        } else if (from == 1) {
            bs = 1;
        } else if (!m_lineByLine) {
            blank(be + L2, N - be - L2 + 1);  // everything after the previous block's end text
            return;
        } else if (bs < from) {
            const qsizetype c = nextBreak(from, N);
            if (c == 0) {
                blank(from, N - from + 1);
                return;
            }
            bs = c + 1;
        }
        // No opening anywhere in the text empties it; otherwise the remainder after the last block
        // is blanked.
        if (bs == 0) {  // no further block
            if (from == 1)
                empty();
            else
                blank(from, N - from + 1);
            return;
        }
        // Block end.
        const qsizetype a = bs + L1;
        if (a > N)
            be = 0;
        else if (L2 > 0)
            be = find(m_end, a);
        else if (!m_lineByLine)
            be = N;
        else
            be = nextBreak(a, N);
        // An unclosed first block empties the text and adds 2 to the count; an unclosed later one
        // only blanks the rest.
        if (be == 0) {
            if (from == 1) {
                empty();
                m_count += 2;
            } else {
                blank(from, N - from + 1);
            }
            return;
        }
        if (m_lineByLine) {  // a block must not cross a line break
            const qsizetype c = nextBreak(bs, be);
            // A block running over a break is blanked up to that break, and the scan goes on from
            // the next line with be set so that from lands just past the break.
            if (c != 0 && c < be) {
                blank(bs, c - bs + 1);
                be = c - L2 + 1;
                bs = c + 1;
            }
        }
        if (from == 1)
            blank(1, bs - 1);
        else if (be != 0)
            blank(from, bs - from);  // the gap since the previous block
        from = be + L2;
        if (be == N)
            return;
    }
}

// Each block, markers included, is turned to spaces. For "a[b]c", i is 2 and be is 4, so
// blank(2,3) gives "a   c". With neither marker set, the whole text is cleared.
void BlockRun::remove()
{
    if (L1 == 0 && L2 == 0) {
        empty();
        return;
    }
    qsizetype a = 1;
    for (;;) {
        qsizetype i;
        if (L1 > 0) {
            i = find(m_start, a);
        } else if (!m_lineByLine) {
            i = a == 1 ? 1 : 0;
        } else if (a == 1) {
            i = 1;
        } else {
            const qsizetype c = nextBreak(a, N);
            i = c == 0 ? 0 : c + 1;
        }
        if (i == 0)
            return;
        qsizetype be;
        if (L2 > 0) {
            be = find(m_end, i + L1);
            if (be == 0)
                return;  // an unterminated block stays
        } else if (!m_lineByLine) {
            // N + 1 with L2 0 makes blank() reach the last character.
            be = N + 1;  // up to and including the last character
        } else {
            be = nextBreak(i + L1, N);
            if (be == 0)
                be = N + 1;
        }
        if (m_lineByLine) {
            const qsizetype c = nextBreak(i + L1, be);
            // A block that would cross a break is skipped, and the search restarts at that break.
            a = c;
            if (c != 0 && c < be)
                continue;  // the block would cross a line break: left alone
        }
        blank(i, be + L2 - i);
        a = be + L2;
    }
}

bool parseNumber(const QString& value, int* out)
{
    bool ok = false;
    // The value is trimmed and read in base 10; *out is written only on success.
    const int v = value.trimmed().toInt(&ok, 10);
    if (ok)
        *out = v;
    return ok;
}

// CRLF and lone CR both become LF, and one empty last line left by a final newline is dropped.
QStringList splitLines(const QString& text)
{
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = t.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

// Text without CR is left as it is. Before each CR, the spaces at the end of the output are
// dropped, but never its first character.
void RemoveTrailingSpaces(QString& text)
{
    if (!text.contains(QLatin1Char('\r')))
        return;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r')) {
            qsizetype keep = out.size();
            while (keep > 1 && out.at(keep - 1) == QLatin1Char(' '))
                --keep;
            out.truncate(keep);
        }
        out.append(c);
    }
    text = out;
}

void ApplyCustomBlockCommand(QString& text, int& usefullBlockChars, const CustomBlockCommand& command)
{
    if (text.isEmpty())
        return;
    // usefullBlockChars accumulates across commands, because each blank() adds to it.
    BlockRun run(text, usefullBlockChars, command);
    if (command.action == BlockAction::Extract)
        run.extract();
    else
        run.remove();
    if (command.removeTrailingSpaces)
        RemoveTrailingSpaces(text);
}

void ProcessCustomBlocks(QString& text, int& usefullBlockChars, const CustomBlockSettings& settings)
{
    if (text.isEmpty())
        return;
    if (!settings.batchEnabled) {
        ApplyCustomBlockCommand(text, usefullBlockChars, settings.command);
        return;
    }
    // The script is parsed again on every call, and its commands apply in order, each working on
    // the text the previous one left.
    for (const CustomBlockCommand& c : ParseScript(settings.script))
        ApplyCustomBlockCommand(text, usefullBlockChars, c);
}

QVector<CustomBlockCommand> ParseScript(const QString& script)
{
    return ParseScript(splitLines(script));
}

// Only an exact "[begin]" line opens a block, once trimmed. Keys before the first colon are
// lower-cased; unknown keys and lines without a colon are ignored.
QVector<CustomBlockCommand> ParseScript(const QStringList& rawLines)
{
    QVector<CustomBlockCommand> commands;
    const QLatin1String begin("[begin]"), end("[end]");
    qsizetype i = 0;
    const qsizetype n = rawLines.size();
    for (;;) {
        while (i < n && rawLines.at(i).trimmed() != begin)
            ++i;
        if (i >= n)
            break;
        ++i;
        bool haveAction = false, haveSpaces = false, haveBreaks = false, closed = false;
        CustomBlockCommand c;
        // Markers are cleared here, so a block without start or end lines has empty markers
        // whatever the default command holds.
        c.block = {};
        for (; i < n; ++i) {
            const QString line = rawLines.at(i).trimmed();
            if (line == end) {
                closed = true;
                ++i;
                break;
            }
            const qsizetype colon = line.indexOf(QLatin1Char(':'));
            if (colon < 0)
                continue;
            const QString key = line.left(colon).toLower();
            const QString value = line.mid(colon + 1);
            int number = 0;
            if (key == QLatin1String("action")) {
                // Action 0 means extract, and any other number means remove; an invalid value
                // clears haveAction until a valid line follows.
                if ((haveAction = parseNumber(value, &number)))
                    c.action = number == 0 ? BlockAction::Extract : BlockAction::Remove;
            } else if (key == QLatin1String("matchcase")) {
                c.matchCase = parseNumber(value, &number) && number == 1;
            } else if (key == QLatin1String("removespaces")) {
                if ((haveSpaces = parseNumber(value, &number)))
                    c.removeTrailingSpaces = number == 1;
            } else if (key == QLatin1String("linebreaks")) {
                if ((haveBreaks = parseNumber(value, &number)))
                    c.lineByLine = number != 0;
            } else if (key == QLatin1String("start")) {
                c.block.Opening = value;
            } else if (key == QLatin1String("end")) {
                c.block.Closing = value;
            }
        }
        // A block without "[end]", or lacking a valid action, removespaces or linebreaks, stops
        // the parse: it and every later block are dropped, and the earlier ones are kept.
        if (!closed || !haveAction || !haveSpaces || !haveBreaks)
            break;
        commands.push_back(c);
    }
    return commands;
}

// Writes a block in the form ParseScript reads back. The indentation is trimmed on reading, and an
// omitted matchcase line leaves the command's default.
QStringList AddToBatchLines(const CustomBlockCommand& c, bool matchCaseEnabled)
{
    auto flag = [](bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); };
    QStringList l;
    l << QStringLiteral("[begin]");
    l << QStringLiteral("  action:") + (c.action == BlockAction::Extract ? QStringLiteral("0") : QStringLiteral("1"));
    if (matchCaseEnabled)
        l << QStringLiteral("  matchcase:") + flag(c.matchCase);
    l << QStringLiteral("  removespaces:") + flag(c.removeTrailingSpaces);
    l << QStringLiteral("  linebreaks:") + flag(c.lineByLine);
    if (!c.block.Opening.isEmpty())
        l << QStringLiteral("  start:") + c.block.Opening;
    if (!c.block.Closing.isEmpty())
        l << QStringLiteral("  end:") + c.block.Closing;
    l << QStringLiteral("[end]");
    return l;
}

// True when any character of either marker has distinct upper and lower cases; markers of digits
// or punctuation alone give false.
bool MatchCaseApplicable(const QString& start, const QString& end)
{
    // By characters: a letter of the planes above has its case too.
    for (const QString* s : {&start, &end})
        for (char32_t ch : s->toUcs4())
            if (QChar::toUpper(ch) != QChar::toLower(ch))
                return true;
    return false;
}

// lines is replaced only when the file could be read.
bool LoadScriptFile(const QString& path, QStringList& lines, QString* error)
{
    QString text;
    if (!LoadWideStringFromFile(path, text, error))
        return false;
    lines = splitLines(text);
    return true;
}

// Each line ends in LF, and the text is written as UTF-8. The target is replaced only when commit
// succeeds, so a failed write leaves any existing file as it was.
bool SaveScriptFile(const QString& path, const QStringList& lines, QString* error)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        if (error)
            *error = QStringLiteral("Cannot create file %1: %2").arg(path, f.errorString());
        return false;
    }
    QString text;
    for (const QString& l : lines)
        text += l + QLatin1Char('\n');
    const QByteArray bytes = text.toUtf8();
    if (f.write(bytes) != bytes.size() || !f.commit()) {
        if (error)
            *error = QStringLiteral("Cannot write file %1: %2").arg(path, f.errorString());
        return false;
    }
    return true;
}

QString ScriptFileName(const QString& chosen)
{
    // The extension check ignores case, so "x.TAS" is kept as it is while "x" becomes "x.tas".
    return chosen.toLower().endsWith(QLatin1String(".tas")) ? chosen : chosen + QLatin1String(".tas");
}

} // namespace tw
