// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextCounter.h"

#include "CharClass.h"
#include "settings/Options.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace tw {

const QString kNotEnoughMemoryText = QStringLiteral("Not enough memory to process text");

CountOptions CountOptions::fromOptions(const Options& o)
{
    CountOptions c;
    c.sentenceDelimiters = o.text(opt::EditSentenceDelimiters);
    c.wordConnectors = o.text(opt::EditWordConnectors);
    c.countWordWithNumsAsNums = o.checked(opt::BoxCountWordWithNumsAsNums);
    c.ignoreSentencesContainingNumbers = o.checked(opt::BoxIgnoreSentencesContainingNumbers);
    c.countHanAsWords = o.checked(opt::BoxCountHanAsWords);
    c.caseSensitive = o.checked(opt::BoxCaseSensitiveStats);
    c.analyzeRepetitions = o.checked(opt::BoxAnalyzeSentencesRepetitions);
    c.analyzeTextStatistics = o.checked(opt::BoxAnalyzeTextStatistics);
    return c;
}

namespace {

using namespace charclass;

struct TallyFull { };
struct Cancelled { };
struct ReadFailed { };
struct Restarted { };

class CodeUnitSet {
public:
    void add(char16_t c) { m_bits[c >> 6] |= (uint64_t(1) << (c & 63)); }
    bool has(char16_t c) const { return m_bits[c >> 6] & (uint64_t(1) << (c & 63)); }

private:
    uint64_t m_bits[1024] = {};
};

}  // namespace

// One call's counters and flags. Positions are 1-based as in the counting rules: t[1..N].
// The text is either a whole string or, read in pieces, a buffer that holds what is still
// needed of the text before (the open sentence) and the next piece.
class CountRun {
public:
    CountRun(const CountOptions& o, CountContext& ctx, FrequencyTable& words, FrequencyTable& sentences)
        : o(o), ctx(ctx), m_words(words, o.caseSensitive), m_sentences(sentences, o.caseSensitive)
    {
        D.add(0x2028);
        D.add(0x000D);
        D.add(0x000A);
        // Delimiters and connectors are code units of the basic plane: half a character of
        // the planes above would split or join every character that shares it.
        for (QChar c : o.sentenceDelimiters) {
            if (!c.isSurrogate())
                D.add(c.unicode());
        }
        for (QChar c : o.wordConnectors) {
            if (!c.isSurrogate())
                C.add(c.unicode());
        }
        m_timer.start();
    }

    void run(QString& text);
    void run(TextSource& source);
    void flushTallies()
    {
        m_words.flush();
        m_sentences.flush();
    }

    qint32 words = 0, numbers = 0, characters = 0, spaces = 0, redundant = 0, digitChars = 0, sentences = 0, hangul = 0;
    qint64 unitsRead = 0;  // of a text read in pieces
    TextPartCounts parts;  // counting part by part
    bool byParts = false;  // parts holds them (else everything is the body's)

private:
    // Where the main pass stopped in a text whose end it has not seen yet.
    enum class Resume { Segment, Skip, NonWord };

    uint8_t of(char16_t c) const { return m_cls[c]; }
    bool isBreak(char16_t c) const { return D.has(c) || (of(c) & ParaSep); }
    bool inD(char16_t c) const { return D.has(c); }
    bool isTrimmed(char16_t c) const { return isSpaceLike(of(c)) || D.has(c); }
    // The class of the character at t[i] and its width in code units: a high surrogate with
    // a low one after it is one character of the planes above, an emoji with what belongs to
    // it one character too.
    uint8_t classAt(qsizetype i, qsizetype& width) const
    {
        width = 1;
        const uint8_t f = of(t[i]);
        return (f & Lead) ? pairClass(i, width) : f;
    }
    uint8_t pairClass(qsizetype i, qsizetype& width) const;
    bool isTrimmedAt(qsizetype i) const;
    // Where the text may be cut: no token and no character reaches past such a code unit.
    bool isCut(char16_t c) const { return isSpaceLike(of(c)) && !C.has(c) && !QChar::isSurrogate(c) && c != 0x200D; }

    void progressCheck(qint64 pos, qint64 max)
    {
        if (m_timer.elapsed() > 100) {
            if (ctx.fileProgress) {
                if (m_source)
                    ctx.fileProgress(std::max<qint64>(m_source->position(), 1), std::max<qint64>(m_source->size(), 1));
                else
                    ctx.fileProgress(pos, max);
            }
            m_timer.restart();
        }
    }
    bool cancelRequested() const { return ctx.cancel && ctx.cancel->load(std::memory_order_relaxed); }

    void tallyNonWord(uint8_t f)
    {
        if (isCountable(f)) {
            ++characters;
            prevSpace = false;
        } else {
            if (prevSpace)
                ++redundant;
            else
                prevSpace = true;
            ++spaces;
        }
    }

    void checkRoom(FrequencyTable::Queue& q)
    {
        if (q.sizeBound() >= ctx.tallyCapacity) {
            q.flush();
            if (q.sizeBound() >= ctx.tallyCapacity)
                throw TallyFull{};
        }
    }
    void tallyWord(qsizetype a, qsizetype b) { tallyWord(t + a, b - a + 1, t + N + 1); }
    // readable: how far past the word its units may be read (the end of the text).
    void tallyWord(const char16_t* text, qsizetype n, const char16_t* readable);
    void countNumber(qsizetype a, qsizetype b);
    void closeSentence(qsizetype a, qsizetype b);
    // The Han or Hangul character at unit (width 1 or 2) as a word of its own; true when it was.
    bool hanUnit(char16_t* unit, qsizetype width, qint64 index, qint64 count);
    void hanPass(char16_t* text, qsizetype n, qint64& index, qint64 count);
    void blankHan(qsizetype from, qsizetype to);
    void hanPass(TextSource& source);
    // Scans t[P..] to N when final, else up to the cut: a space-like code unit that is no
    // connector, so that no token reaches past it and nothing before it looks past the next.
    // With Parts, what is counted goes to the part of the text where it stands.
    template <bool Parts> void mainPass(bool final, qsizetype cut);

    // Part by part: the counts since the last change go to the part before the mark at P.
    void firstPart()
    {
        m_mark = ctx.partMarks->data();
        m_markEnd = m_mark + ctx.partMarks->size();
        m_part = TextPart::Body;
        m_snap = {words, numbers, characters, spaces};
        m_boundary = m_mark != m_markEnd ? m_mark->offset + 1 : std::numeric_limits<qsizetype>::max();
    }
    void settlePart()
    {
        PartCounts& c = parts[m_part];
        c.Words += words - m_snap.Words;
        c.Numbers += numbers - m_snap.Numbers;
        c.Characters += characters - m_snap.Characters;
        c.Spaces += spaces - m_snap.Spaces;
        m_snap = {words, numbers, characters, spaces};
    }
    void partAt(qsizetype pos)
    {
        while (pos >= m_boundary) {
            settlePart();
            m_part = m_mark->part;
            ++m_mark;
            m_boundary = m_mark != m_markEnd ? m_mark->offset + 1 : std::numeric_limits<qsizetype>::max();
        }
    }
    qsizetype nextPiece(TextSource& source, char16_t* out, qsizetype room);
    // Room for a sentence gathered for the context only, with 8 units more that may be written.
    char16_t* sentenceBuffer(qsizetype n)
    {
        if (m_sentence.size() < size_t(n) + 8)
            m_sentence.resize(size_t(n) + 8);
        return m_sentence.data();
    }

    char16_t* t = nullptr;  // t[1..N]
    qsizetype N = 0;
    const CountOptions& o;
    CountContext& ctx;
    FrequencyTable::Queue m_words;
    FrequencyTable::Queue m_sentences;
    const uint8_t* const m_cls = table();
    CodeUnitSet D, C;
    QElapsedTimer m_timer;
    TextSource* m_source = nullptr;
    std::vector<char16_t> m_sentence;

    qint32 wordsInSentence = 0, numbersInSentence = 0;
    bool sentenceOpen = false, numberSeen = false, prevSpace = false, hasDigit = false;
    qsizetype sentenceStart = 0;
    qsizetype P = 1;
    Resume m_resume = Resume::Segment;
    unsigned m_tick = 0;
    const PartMark* m_mark = nullptr;
    const PartMark* m_markEnd = nullptr;
    qsizetype m_boundary = std::numeric_limits<qsizetype>::max();
    TextPart m_part = TextPart::Body;
    PartCounts m_snap;
};

uint8_t CountRun::pairClass(qsizetype i, qsizetype& width) const
{
    if (i >= N || !isTrail(t[i + 1]))
        return 0;  // a high surrogate alone is no character: space-like
    const char32_t c = QChar::surrogateToUcs4(t[i], t[i + 1]);
    width = 2;
    if (isEmoji(c))
        width = emojiSequenceEnd(t, i + 2, N + 1, c) - i;
    return ofPoint(c);
}

bool CountRun::isTrimmedAt(qsizetype i) const
{
    const char16_t c = t[i];
    if (!QChar::isSurrogate(c))
        return isTrimmed(c);
    qsizetype width;
    if (isTrail(c) && i > 1 && QChar::isHighSurrogate(t[i - 1]))
        --i;
    const uint8_t f = classAt(i, width);
    return width == 1 || isSpaceLike(f);
}

void CountRun::tallyWord(const char16_t* text, qsizetype n, const char16_t* readable)
{
    checkRoom(m_words);
    hasDigit = false;
    ++words;
    ++wordsInSentence;
    if (o.analyzeRepetitions)
        m_words.push(text, n, readable);
}

void CountRun::countNumber(qsizetype a, qsizetype b)
{
    if (o.exportMode) {
        // Counted by characters: a digit of the planes above is one.
        for (qsizetype i = a; i <= b; ++i) {
            if (!(isTrail(t[i]) && i > a && QChar::isHighSurrogate(t[i - 1])))
                --characters;
        }
        for (qsizetype i = a; i <= b; ++i) {
            if (t[i] != 0x0D && t[i] != 0x0A)
                t[i] = 0x20;
        }
    }
    ++numbers;
    ++numbersInSentence;
}

void CountRun::closeSentence(qsizetype a, qsizetype b)
{
    checkRoom(m_sentences);
    if (o.ignoreSentencesContainingNumbers && wordsInSentence == 0) {
        numbers -= numbersInSentence;
        numbersInSentence = 0;
        return;
    }
    wordsInSentence = 0;
    numbersInSentence = 0;
    sentenceOpen = false;
    ++sentences;
    // A text read in pieces keeps none of the changes: its sentence is gathered where it stands,
    // and is not gathered at all when neither the tally nor the context wants it.
    const bool inPlace = m_source != nullptr;
    const bool gather = o.analyzeRepetitions || ctx.sentenceText;
    if (inPlace && !gather)
        return;
    if (a < 1)
        a = 1;
    while (isTrimmedAt(a)) {
        if (a == N)
            break;
        ++a;
    }
    while (isTrimmedAt(b)) {
        if (b == 1)
            break;
        --b;
    }
    char16_t* out = !gather                ? nullptr
        : inPlace                           ? t + a
        : o.analyzeRepetitions              ? m_sentences.text(std::max<qsizetype>(b - a + 1, 0))
                                            : sentenceBuffer(std::max<qsizetype>(b - a + 1, 0));
    qsizetype len = 0;
    char16_t prev = 0x20;  // the code unit before, as changed
    for (qsizetype i = a; i <= b; ++i) {
#ifdef __SSE2__
        // Eight printable ASCII characters are taken as they are.
        while (b - i >= 7) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + i));
            const __m128i printable = _mm_and_si128(_mm_cmpgt_epi16(v, _mm_set1_epi16(0x1F)), _mm_cmplt_epi16(v, _mm_set1_epi16(0x7F)));
            if (_mm_movemask_epi8(printable) != 0xFFFF)
                break;
            if (out)
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + len), v);
            prev = char16_t(_mm_extract_epi16(v, 7));
            len += 8;
            i += 8;
        }
        if (i > b)
            break;
#endif
        char16_t c = t[i];
        if (of(c) & Lead) {
            // A character of the planes above (an emoji with its joiners) stays as it is.
            qsizetype width;
            if (isCountable(classAt(i, width)) && i + width - 1 <= b) {
                for (qsizetype k = 0; k < width; ++k) {
                    if (out)
                        out[len] = t[i + k];
                    ++len;
                }
                prev = t[i + width - 1];
                i += width - 1;
                continue;
            }
        }
        if (!(of(c) & Printable)) {
            if (c != 0x0D && c != 0x0A) {
                c = 0x20;
                if (!inPlace)
                    t[i] = c;
            }
            if (i == a || prev == 0x20) {
                prev = c;
                continue;  // runs of spaces and controls are one
            }
        }
        if (out)
            out[len] = c;
        ++len;
        prev = c;
    }
    if (ctx.sentenceText)
        ctx.sentenceText(out, len);
    if (o.analyzeRepetitions)
        m_sentences.push(out, len, inPlace ? t + N + 1 : out + len + 8);
}

bool CountRun::hanUnit(char16_t* unit, qsizetype width, qint64 index, qint64 count)
{
    const uint8_t f = width == 1 ? of(*unit) : ofPoint(QChar::surrogateToUcs4(unit[0], unit[1]));
    bool han = false;
    if (f & HanHangul) {
        ++hangul;
        tallyWord(unit, width, unit + width);
        ++characters;
        // The main pass counts each of its code units as a space; a second one as redundant.
        for (qsizetype k = 0; k < width; ++k) {
            unit[k] = 0x20;
            --spaces;
        }
        redundant -= qint32(width - 1);
        han = true;
    }
    if (index % 5000 < width)
        progressCheck(index, count);
    return han;
}

void CountRun::hanPass(char16_t* text, qsizetype n, qint64& index, qint64 count)
{
    for (qsizetype i = 0; i < n; ++i) {
        const qsizetype width = QChar::isHighSurrogate(text[i]) && i + 1 < n && isTrail(text[i + 1]) ? 2 : 1;
        index += width;
        hanUnit(text + i, width, index, count);
        i += width - 1;
    }
}

void CountRun::blankHan(qsizetype from, qsizetype to)
{
    for (qsizetype i = from; i <= to; ++i) {
        const uint8_t f = of(t[i]);
        if (f & HanHangul) {
            t[i] = 0x20;
        } else if ((f & Lead) && i < to && isTrail(t[i + 1])) {
            if (ofPoint(QChar::surrogateToUcs4(t[i], t[i + 1])) & HanHangul)
                t[i] = t[i + 1] = 0x20;
            ++i;
        }
    }
}

template <bool Parts> void CountRun::mainPass(bool final, qsizetype cut)
{
    const qsizetype end = final ? N : cut;
    uint8_t f = 0;        // the class of the character at P
    qsizetype width = 1;  // and its width
    switch (m_resume) {
    case Resume::Segment: break;
    case Resume::Skip: goto skip;
    case Resume::NonWord: f = classAt(P, width); goto nonWord;
    }
    for (;;) {
        // 1. Segment start.
        if (P > end) {
            m_resume = Resume::Segment;
            return;
        }
        if ((++m_tick & 1023) == 0)
            progressCheck(P, N);
    restart:
        // 2. Restart.
        prevSpace = false;
    skip:
        // 3. Skip space-like code units.
        while (isSpaceLike(f = classAt(P, width))) {
            if constexpr (Parts)
                partAt(P);
            tallyNonWord(f);
            if ((P += width) > end) {
                m_resume = Resume::Skip;
                return;
            }
        }
        if (sentenceStart == 0)
            sentenceStart = P;
    nonWord:
        // 5./4. Non-word characters until a token starts.
        while (!isWordChar(f)) {
            if (isBreak(t[P]) && P - 1 > sentenceStart && sentenceOpen) {
                closeSentence(sentenceStart, P - 1);
                sentenceStart = 0;
                goto restart;
            }
            if constexpr (Parts)
                partAt(P);
            tallyNonWord(f);
            if ((P += width) > end) {
                m_resume = Resume::NonWord;
                return;
            }
            f = classAt(P, width);
        }
        // 6. Token.
        if constexpr (Parts)
            partAt(P);
        const qsizetype W = P;
        bool isNumber = f & Digit;
        for (;;) {
            if (f & Digit) {
                ++digitChars;
                hasDigit = true;
            }
            ++characters;
            if (isNumber && (f & Letter))
                isNumber = false;
            P += width - 1;  // the low surrogate of a character of the planes above
            // Runs of letters in a word, or of digits in a number, need nothing but counting. A
            // combining mark belongs to the letter or digit before it (Arabic vowels, Indic vowel
            // signs), so it continues the token as one more character.
            if (!isNumber) {
                qsizetype q = P;
                // ASCII letters eight at a time; where what ends them is ASCII too, it is no
                // letter or mark, else the rest goes one by one.
                bool ended = false;
#ifdef __SSE2__
                while (N - q >= 8) {
                    const __m128i v = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(t + q + 1)), _mm_set1_epi16(0x20));
                    const __m128i letter = _mm_and_si128(_mm_cmpgt_epi16(v, _mm_set1_epi16('a' - 1)), _mm_cmplt_epi16(v, _mm_set1_epi16('z' + 1)));
                    const unsigned mask = unsigned(_mm_movemask_epi8(letter));
                    if (mask != 0xFFFF) {
                        q += __builtin_ctz(~mask) / 2;
                        ended = t[q + 1] < 0x80;
                        break;
                    }
                    q += 8;
                }
#endif
                if (!ended) {
                    while (q < N && (of(t[q + 1]) & (Letter | Mark)))
                        ++q;
                }
                characters += qint32(q - P);
                P = q;
            } else {
                qsizetype q = P;
                for (uint8_t g; q < N && ((g = of(t[q + 1])) & (Digit | Mark)); ++q) {
                    if (g & Digit)
                        ++digitChars;
                }
                characters += qint32(q - P);
                P = q;
            }
            if (++P > N)
                break;
            const char16_t n = t[P];
            qsizetype nextWidth;
            if (isNumber && C.has(n) && (P == N || (classAt(P + 1, nextWidth) & Digit))) {
                // A connector between digits, or at the very end, belongs to the number as a 0.
                f = of(u'0');
                width = 1;
            } else if (!isNumber && (C.has(n) || (P == N && inD(n)))) {
                f = of(u'a');
                width = 1;
            } else {
                f = classAt(P, width);
            }
            // A mark of the planes above continues the token as the basic plane's do.
            if (!(f & (Letter | Digit | Mark)))
                break;
        }
        if (P > N) {
            // 8. Token at the end of the text (only a final text gets here: elsewhere the cut
            // ends every token before it).
            if (!isNumber) {
                if (o.countWordWithNumsAsNums && hasDigit)
                    countNumber(W, N);
                else
                    tallyWord(W, N);
                sentenceOpen = true;
            } else {
                countNumber(W, N);
            }
            hasDigit = false;
            closeSentence(sentenceStart, N);
            sentenceStart = 0;
            m_resume = Resume::Segment;
            return;
        }
        // 7. Token end; t[P] follows the token.
        if (cancelRequested())
            throw Cancelled{};
        if (!isNumber) {
            if (o.countWordWithNumsAsNums && hasDigit) {
                countNumber(W, P - 1);
                numberSeen = true;
            } else {
                tallyWord(W, P - 1);
            }
            sentenceOpen = true;
        } else {
            countNumber(W, P - 1);
            if (numberSeen)
                sentenceOpen = true;
            numberSeen = true;
        }
        hasDigit = false;
        if (sentenceOpen && isBreak(t[P])) {
            closeSentence(sentenceStart, P - 1);
            sentenceStart = 0;
        }
        if (!sentenceOpen)
            sentenceStart = P;
    }
}

void CountRun::run(QString& text)
{
    N = text.size();
    if (N == 0)
        return;
    t = reinterpret_cast<char16_t*>(text.data()) - 1;
    if (t[1] == 0x0000)
        t[1] = 0x0008;
    byParts = ctx.partMarks && ctx.partCounts;
    if (o.countHanAsWords) {
        if (ctx.progressMessage)
            ctx.progressMessage(QStringLiteral("Analysing han ideograph and hangul syllable..."));
        qint64 index = 0;
        if (byParts) {
            // Part by part: each stretch up to the next mark.
            firstPart();
            for (qsizetype from = 1; from <= N;) {
                const qsizetype to = std::min(m_boundary - 1, N);
                hanPass(t + from, to - from + 1, index, N);
                from = to + 1;
                partAt(from);
            }
            settlePart();
        } else {
            hanPass(t + 1, N, index, N);
        }
    }
    if (byParts) {
        firstPart();
        mainPass<true>(true, N);
    } else {
        mainPass<false>(true, N);
    }
    if (cancelRequested())
        throw Cancelled{};
    if (sentenceStart > 0 && sentenceOpen)
        closeSentence(sentenceStart, N);
    if (byParts)
        settlePart();
}

qsizetype CountRun::nextPiece(TextSource& source, char16_t* out, qsizetype room)
{
    const qsizetype n = source.read(out, room);
    if (n == TextSource::kRestart)
        throw Restarted{};
    if (n == TextSource::kFailed)
        throw ReadFailed{};
    return n;
}

void CountRun::hanPass(TextSource& source)
{
    if (ctx.progressMessage)
        ctx.progressMessage(QStringLiteral("Analysing han ideograph and hangul syllable..."));
    std::vector<char16_t> piece(size_t(std::max<qsizetype>(ctx.pieceUnits, 4)) + 1);
    qint64 index = 0;
    bool first = true;
    qsizetype carried = 0;  // a high surrogate that ended the piece before
    for (;;) {
        const qsizetype n = nextPiece(source, piece.data() + carried, qsizetype(piece.size()) - 1);
        if (n == 0)
            break;
        if (first && piece[0] == 0x0000)
            piece[0] = 0x0008;
        first = false;
        qsizetype units = carried + n;
        carried = QChar::isHighSurrogate(piece[size_t(units - 1)]) ? 1 : 0;
        hanPass(piece.data(), units - carried, index, source.size());
        if (carried)
            piece[0] = piece[size_t(units - 1)];
    }
    if (!source.rewind())
        throw ReadFailed{};
}

void CountRun::run(TextSource& source)
{
    m_source = &source;
    if (o.countHanAsWords)
        hanPass(source);
    const qsizetype pieceUnits = std::max<qsizetype>(ctx.pieceUnits, 4);
    std::vector<char16_t> buffer(size_t(pieceUnits) * 2 + 1);
    N = 0;
    P = 1;
    bool first = true;
    for (;;) {
        // Keep what is still needed of the text before: the open sentence, and whatever
        // follows the cut.
        const qsizetype keep = sentenceStart > 0 ? std::min(sentenceStart, P) : P;
        if (keep > 1) {
            std::memmove(buffer.data() + 1, buffer.data() + keep, size_t(N - keep + 1) * 2);
            N -= keep - 1;
            P -= keep - 1;
            if (sentenceStart > 0)
                sentenceStart -= keep - 1;
        }
        if (buffer.size() < size_t(N + pieceUnits + 1))
            buffer.resize(size_t(N + pieceUnits) * 3 / 2 + 1);  // half again: an open sentence may grow on
        t = buffer.data();
        const qsizetype n = nextPiece(source, t + N + 1, pieceUnits);
        if (n > 0) {
            char16_t* piece = t + N + 1;
            if (first && piece[0] == 0x0000)
                piece[0] = 0x0008;
            first = false;
            N += n;
            // From the code unit before: a high surrogate that waited for its low one.
            if (o.countHanAsWords)
                blankHan(std::max<qsizetype>(N - n, 1), N);
            unitsRead += n;
        }
        if (n == 0) {
            if (N >= P)
                mainPass<false>(true, N);
            break;
        }
        // The last cut in the piece; none: read on (one token or sentence spans the pieces).
        qsizetype cut = N - 1;
        while (cut >= P && !isCut(t[cut]))
            --cut;
        if (cut >= P)
            mainPass<false>(false, cut);
    }
    if (cancelRequested())
        throw Cancelled{};
    if (sentenceStart > 0 && sentenceOpen)
        closeSentence(sentenceStart, N);
}

namespace {

template <typename Run> CountResult runCounting(Run&& count, FrequencyTable& words, FrequencyTable& sentences)
{
    try {
        count();
    } catch (const Cancelled&) {
        words.clear();
        sentences.clear();
        return CountResult::Cancelled;
    } catch (const TallyFull&) {
        return CountResult::OutOfMemory;  // the tallies keep their entries until the next call
    } catch (const ReadFailed&) {
        words.clear();
        sentences.clear();
        return CountResult::ReadFailed;
    }
    return CountResult::Ok;
}

}  // namespace

CountResult TextCounter::CalculateTXTStats(QString& text, TWordStats& stats, const CountOptions& options)
{
    m_words.clear();
    m_sentences.clear();
    CountRun r(options, m_ctx, m_words, m_sentences);
    const CountResult result = runCounting(
        [&] {
            r.run(text);
            r.flushTallies();
        },
        m_words, m_sentences);
    return result == CountResult::Ok ? finish(r, stats, options) : result;
}

CountResult TextCounter::CalculateTXTStats(TextSource& source, TWordStats& stats, const CountOptions& options)
{
    for (;;) {
        m_words.clear();
        m_sentences.clear();
        CountRun r(options, m_ctx, m_words, m_sentences);
        try {
            const CountResult result = runCounting(
                [&] {
                    r.run(source);
                    r.flushTallies();
                },
                m_words, m_sentences);
            m_lastTextEmpty = r.unitsRead == 0;
            return result == CountResult::Ok ? finish(r, stats, options) : result;
        } catch (const Restarted&) {
            // The source found it must be read otherwise (another encoding): count afresh.
            if (m_ctx.sentenceText)
                m_ctx.sentenceText(nullptr, -1);
        }
    }
}

CountResult TextCounter::finish(const CountRun& r, TWordStats& stats, const CountOptions& options)
{
    stats.Words += r.words;
    stats.Numbers += r.numbers;
    stats.Characters = r.characters;
    stats.Spaces = r.spaces;
    stats.SpacesRed = r.redundant;
    stats.CharsNum = r.digitChars;
    stats.Sentences = r.sentences;
    stats.Hangul = r.hangul;
    stats.UniqueWords = m_words.size();
    stats.UniqueSentences = m_sentences.size();
    SetOfficeCounts(stats, m_ctx.officeCounts);
    if (m_ctx.partCounts) {
        *m_ctx.partCounts = r.parts;
        if (!r.byParts)
            (*m_ctx.partCounts)[TextPart::Body] = {r.words, r.numbers, r.characters, r.spaces};
    }

    if (options.analyzeTextStatistics && options.analyzeRepetitions) {
        if (m_ctx.globalStatistics) {
            if (m_ctx.progressMessage)
                m_ctx.progressMessage(QStringLiteral("Merging words..."));
            m_ctx.globalStatistics->AddWords(m_words);
            if (m_ctx.progressMessage)
                m_ctx.progressMessage(QStringLiteral("Merging sentences..."));
            m_ctx.globalStatistics->AddSentences(m_sentences);
        } else if (m_ctx.keepTallies) {
            return CountResult::Ok;
        }
    }
    m_words.clear();
    m_sentences.clear();
    return CountResult::Ok;
}

void TextCounter::takeTallies(FrequencyTable& words, FrequencyTable& sentences)
{
    words = std::move(m_words);
    sentences = std::move(m_sentences);
    // A moved-from table keeps its block cursor: start both afresh.
    m_words = FrequencyTable();
    m_sentences = FrequencyTable();
}

void SetOfficeCounts(TWordStats& stats, const TOfficeCounts& oc)
{
    stats.MSWords = oc.Words;
    stats.MSChars = oc.Characters;
    stats.MSSpaces = oc.CharactersWithSpaces - oc.Characters;
    stats.MSLines = oc.Lines;
    stats.MSParagraphs = oc.Paragraphs;
    stats.MSPages = oc.Pages;
}

}  // namespace tw
