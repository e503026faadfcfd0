#include "TextCounter.h"

#include "CharClass.h"
#include "settings/Options.h"

#include <QElapsedTimer>
#include <vector>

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

struct TallyFull {};
struct Cancelled {};

class CodeUnitSet {
public:
    void add(char16_t c) { m_bits[c >> 6] |= (uint64_t(1) << (c & 63)); }
    bool has(char16_t c) const { return m_bits[c >> 6] & (uint64_t(1) << (c & 63)); }

private:
    uint64_t m_bits[1024] = {};
};

// One call's counters and flags. Positions are 1-based as in the counting rules: t[1..N].
class Run {
public:
    Run(QString& text, const CountOptions& o, CountContext& ctx, FrequencyTable& words, FrequencyTable& sentences)
        : m_text(text), o(o), ctx(ctx), m_wordTally(words), m_sentenceTally(sentences)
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

    void run();

    qint32 words = 0, numbers = 0, characters = 0, spaces = 0, redundant = 0, digitChars = 0,
           sentences = 0, hangul = 0;

private:
    uint8_t of(char16_t c) const { return m_cls[c]; }
    bool isBreak(char16_t c) const { return D.has(c) || (of(c) & ParaSep); }
    bool inD(char16_t c) const { return D.has(c); }
    bool isTrimmed(char16_t c) const { return isSpaceLike(of(c)) || D.has(c); }

    void progressCheck(qint64 pos, qint64 max)
    {
        if (m_timer.elapsed() > 100) {
            if (ctx.fileProgress)
                ctx.fileProgress(pos, max);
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

    FrequencyTable::Key foldedKey(QStringView raw);
    void tallyWord(qsizetype a, qsizetype b);
    void countNumber(qsizetype a, qsizetype b);
    void closeSentence(qsizetype a, qsizetype b);
    void hanPass();
    void mainPass();

    QString& m_text;
    char16_t* t = nullptr;  // t[1..N]
    qsizetype N = 0;
    const CountOptions& o;
    CountContext& ctx;
    FrequencyTable& m_wordTally;
    FrequencyTable& m_sentenceTally;
    const uint8_t* const m_cls = table();
    CodeUnitSet D, C;
    QElapsedTimer m_timer;
    std::vector<char16_t> m_fold;  // scratch for lower-cased tokens
    QString m_foldString;
    std::vector<char16_t> m_sentence;  // scratch for sentence texts

    qint32 wordsInSentence = 0, numbersInSentence = 0;
    bool sentenceOpen = false, numberSeen = false, prevSpace = false, hasDigit = false;
    qsizetype sentenceStart = 0;
};

FrequencyTable::Key Run::foldedKey(QStringView raw)
{
    if (o.caseSensitive)
        return FrequencyTable::makeKey(raw);
    if (m_fold.size() < size_t(raw.size()))
        m_fold.resize(size_t(raw.size()) * 2);
    FrequencyTable::Key key;
    if (FrequencyTable::foldAsciiKey(raw, m_fold.data(), &key))
        return key;
    m_foldString = raw.toString().toLower();
    return FrequencyTable::makeKey(m_foldString);
}

void Run::tallyWord(qsizetype a, qsizetype b)
{
    if (m_wordTally.size() >= ctx.tallyCapacity)
        throw TallyFull{};
    hasDigit = false;
    ++words;
    ++wordsInSentence;
    if (o.analyzeRepetitions)
        m_wordTally.add(foldedKey(QStringView(t + a, b - a + 1)), 1);
}

void Run::countNumber(qsizetype a, qsizetype b)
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

void Run::closeSentence(qsizetype a, qsizetype b)
{
    if (m_sentenceTally.size() >= ctx.tallyCapacity)
        throw TallyFull{};
    if (o.ignoreSentencesContainingNumbers && wordsInSentence == 0) {
        numbers -= numbersInSentence;
        numbersInSentence = 0;
        return;
    }
    wordsInSentence = 0;
    numbersInSentence = 0;
    sentenceOpen = false;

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
    if (m_sentence.size() < size_t(b - a + 1))
        m_sentence.resize(size_t(b - a + 1) * 2);
    char16_t* out = m_sentence.data();
    qsizetype len = 0;
    for (qsizetype i = a; i <= b; ++i) {
        const char16_t c = t[i];
        if (of(c) & Printable) {
            out[len++] = c;
            continue;
        }
        if (c != 0x0D && c != 0x0A)
            t[i] = 0x20;
        if (i != a && t[i - 1] != 0x20)
            out[len++] = t[i];
    }
    ++sentences;
    if (o.analyzeRepetitions) {
        m_sentenceTally.add(foldedKey(QStringView(out, len)), 1);
    }
}

void Run::hanPass()
{
    if (ctx.progressMessage)
        ctx.progressMessage(QStringLiteral("Analysing han ideograph and hangul syllable..."));
    for (qsizetype i = 1; i <= N; ++i) {
        if (of(t[i]) & HanHangul) {
            ++hangul;
            tallyWord(i, i);
            t[i] = 0x20;
            ++characters;
            --spaces;
        }
        if (i % 5000 == 0)
            progressCheck(i, N);
    }
}

void Run::mainPass()
{
    qsizetype P = 1;
    char16_t c = 0;
    unsigned tick = 0;
    for (;;) {
        // 1. Segment start.
        if (P > N)
            return;
        if ((++tick & 1023) == 0)
            progressCheck(P, N);
    restart:
        // 2. Restart.
        prevSpace = false;
        // 3. Skip space-like code units.
        while (isSpaceLike(of(t[P]))) {
            tallyNonWord(t[P]);
            if (++P > N)
                return;
        }
        if (sentenceStart == 0)
            sentenceStart = P;
        c = t[P];
        // 5./4. Non-word code units until a token starts.
        while (!isWordChar(of(c))) {
            if (isBreak(c) && P - 1 > sentenceStart && sentenceOpen) {
                closeSentence(sentenceStart, P - 1);
                sentenceStart = 0;
                goto restart;
            }
            tallyNonWord(c);
            if (++P > N)
                return;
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
                while (q < N && (of(t[q + 1]) & (Letter | Mark)))
                    ++q;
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
            // 8. Token at the end of the text.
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

void Run::run()
{
    N = m_text.size();
    if (N == 0)
        return;
    t = reinterpret_cast<char16_t*>(m_text.data()) - 1;
    if (t[1] == 0x0000)
        t[1] = 0x0008;
    if (o.countHanAsWords)
        hanPass();
    mainPass();
    if (cancelRequested())
        throw Cancelled{};
    if (sentenceStart > 0 && sentenceOpen)
        closeSentence(sentenceStart, N);
}

} // namespace

CountResult TextCounter::CalculateTXTStats(QString& text, TWordStats& stats, const CountOptions& options)
{
    m_words.clear();
    m_sentences.clear();
    Run r(text, options, m_ctx, m_words, m_sentences);
    try {
        r.run();
    } catch (const Cancelled&) {
        m_words.clear();
        m_sentences.clear();
        return CountResult::Cancelled;
    } catch (const TallyFull&) {
        return CountResult::OutOfMemory;  // the tallies keep their entries until the next call
    }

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

} // namespace tw
