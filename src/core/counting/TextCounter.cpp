// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextCounter.h"

#include "CharClass.h"
#include "settings/Options.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cstring>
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
        for (QChar c : o.sentenceDelimiters)
            D.add(c.unicode());
        for (QChar c : o.wordConnectors)
            C.add(c.unicode());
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

private:
    // Where the main pass stopped in a text whose end it has not seen yet.
    enum class Resume { Segment, Skip, NonWord };

    uint8_t of(char16_t c) const { return m_cls[c]; }
    bool isBreak(char16_t c) const { return D.has(c) || (of(c) & ParaSep); }
    bool inD(char16_t c) const { return D.has(c); }
    bool isTrimmed(char16_t c) const { return isSpaceLike(of(c)) || D.has(c); }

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

    void tallyNonWord(char16_t c)
    {
        if (isCountable(of(c))) {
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
    void hanUnit(char16_t* unit, qint64 index, qint64 count);
    void hanPass(TextSource& source);
    // Scans t[P..] to N when final, else up to the cut: a space-like code unit that is no
    // connector, so that no token reaches past it and nothing before it looks past the next.
    void mainPass(bool final, qsizetype cut);
    qsizetype nextPiece(TextSource& source, char16_t* out, qsizetype room);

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

    qint32 wordsInSentence = 0, numbersInSentence = 0;
    bool sentenceOpen = false, numberSeen = false, prevSpace = false, hasDigit = false;
    qsizetype sentenceStart = 0;
    qsizetype P = 1;
    Resume m_resume = Resume::Segment;
    unsigned m_tick = 0;
};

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
        for (qsizetype i = a; i <= b; ++i) {
            if (t[i] != 0x0D && t[i] != 0x0A)
                t[i] = 0x20;
        }
        characters -= qint32(b - a + 1);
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
    // and is not gathered at all without the tallies.
    const bool inPlace = m_source != nullptr;
    if (inPlace && !o.analyzeRepetitions)
        return;
    if (a < 1)
        a = 1;
    while (isTrimmed(t[a])) {
        if (a == N)
            break;
        ++a;
    }
    while (isTrimmed(t[b])) {
        if (b == 1)
            break;
        --b;
    }
    char16_t* out = !o.analyzeRepetitions ? nullptr : inPlace ? t + a : m_sentences.text(std::max<qsizetype>(b - a + 1, 0));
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
    if (o.analyzeRepetitions)
        m_sentences.push(out, len, inPlace ? t + N + 1 : out + len + 8);
}

void CountRun::hanUnit(char16_t* unit, qint64 index, qint64 count)
{
    if (of(*unit) & HanHangul) {
        ++hangul;
        tallyWord(unit, 1, unit + 1);
        *unit = 0x20;
        ++characters;
        --spaces;
    }
    if (index % 5000 == 0)
        progressCheck(index, count);
}

void CountRun::mainPass(bool final, qsizetype cut)
{
    const qsizetype end = final ? N : cut;
    char16_t c = 0;
    switch (m_resume) {
    case Resume::Segment: break;
    case Resume::Skip: goto skip;
    case Resume::NonWord: c = t[P]; goto nonWord;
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
        while (isSpaceLike(of(t[P]))) {
            tallyNonWord(t[P]);
            if (++P > end) {
                m_resume = Resume::Skip;
                return;
            }
        }
        if (sentenceStart == 0)
            sentenceStart = P;
        c = t[P];
    nonWord:
        // 5./4. Non-word code units until a token starts.
        while (!isWordChar(of(c))) {
            if (isBreak(c) && P - 1 > sentenceStart && sentenceOpen) {
                closeSentence(sentenceStart, P - 1);
                sentenceStart = 0;
                goto restart;
            }
            tallyNonWord(c);
            if (++P > end) {
                m_resume = Resume::NonWord;
                return;
            }
            c = t[P];
        }
        // 6. Token.
        const qsizetype W = P;
        bool isNumber = of(c) & Digit;
        for (;;) {
            const uint8_t f = of(c);
            if (f & Digit) {
                ++digitChars;
                hasDigit = true;
            }
            ++characters;
            if (isNumber && (f & Letter))
                isNumber = false;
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
            if (isNumber) {
                // A connector between digits, or at the very end, belongs to the number as a 0.
                if (C.has(n) && (P == N || (of(t[P + 1]) & Digit)))
                    c = u'0';
                else
                    c = n;
            } else {
                if (C.has(n) || (P == N && inD(n)))
                    c = u'a';
                else
                    c = n;
            }
            if (!isWordChar(of(c)))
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
    if (o.countHanAsWords) {
        if (ctx.progressMessage)
            ctx.progressMessage(QStringLiteral("Analysing han ideograph and hangul syllable..."));
        for (qsizetype i = 1; i <= N; ++i)
            hanUnit(&t[i], i, N);
    }
    mainPass(true, N);
    if (cancelRequested())
        throw Cancelled{};
    if (sentenceStart > 0 && sentenceOpen)
        closeSentence(sentenceStart, N);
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
    std::vector<char16_t> piece(size_t(std::max<qsizetype>(ctx.pieceUnits, 4)));
    qint64 index = 0;
    bool first = true;
    for (;;) {
        const qsizetype n = nextPiece(source, piece.data(), qsizetype(piece.size()));
        if (n == 0)
            break;
        if (first && piece[0] == 0x0000)
            piece[0] = 0x0008;
        first = false;
        for (qsizetype i = 0; i < n; ++i)
            hanUnit(&piece[size_t(i)], ++index, source.size());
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
            if (o.countHanAsWords) {
                for (qsizetype i = 0; i < n; ++i) {
                    if (of(piece[i]) & HanHangul)
                        piece[i] = 0x20;
                }
            }
            N += n;
            unitsRead += n;
        }
        if (n == 0) {
            if (N >= P)
                mainPass(true, N);
            break;
        }
        // The last cut in the piece; none: read on (one token or sentence spans the pieces).
        qsizetype cut = N - 1;
        while (cut >= P && !(isSpaceLike(of(t[cut])) && !C.has(t[cut])))
            --cut;
        if (cut >= P)
            mainPass(false, cut);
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
