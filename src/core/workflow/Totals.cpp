#include "Totals.h"

#include "counting/ListItem.h"
#include "extraction/TextFile.h"
#include "settings/Paths.h"

#include <QDir>

namespace tw {

QVector<std::pair<QString, QString>> TotalsDisplay::labelled() const
{
    return {
        {QStringLiteral("Files"), FileCount},
        {QStringLiteral("Characters"), CharCount},
        {QStringLiteral("Characters & spaces"), CharsWithSpacesCount},
        {QStringLiteral("Only words"), WordCount},
        {QStringLiteral("Words & numbers"), WordCountWithNums},
        {QStringLiteral("% of numbers"), PercentOfNums},
        {QStringLiteral("Sentences"), SentenceCount},
        {QStringLiteral("Lines"), LineCount},
        {QStringLiteral("Pages"), PageCount},
        {QStringLiteral("Sentence repetitions"), SentencesRepetitions},
        {QStringLiteral("Total amount"), TotalAmount},
    };
}

TotalsDisplay RefreshOveralStats(const QVector<TListRecord>& rows, const TStatistics& global,
                                 const PricingOptions& pricing)
{
    TotalsDisplay d;
    if (rows.isEmpty())
        return d;
    // Sums are 64-bit here: a large batch must not wrap.
    qint64 words = 0, numbers = 0, chars = 0, charsSpaces = 0, red = 0, charsNum = 0, sentences = 0, files = 0;
    qint64 wordsWithRep = 0, sentencesWithRep = 0;
    double amount = 0;
    for (const TListRecord& row : rows) {
        if (!row.Checked)
            continue;
        const TLisItemRecord& v = row.Values;
        TWordStats s = GetStatsFromRecord(v);
        s.MSWords = ColumnInt(v, ColMSWords);
        if (v[ColUniqueWords] != kNotAvailable)
            wordsWithRep += s.Words;
        if (v[ColUniqueSentences] != kNotAvailable)
            sentencesWithRep += s.Sentences;
        amount += s.Rate * RatedQuantity(s, pricing);
        chars += s.Characters;
        charsSpaces += qint64(s.Characters) + s.Spaces;
        red += s.SpacesRed;
        charsNum += s.CharsNum;
        sentences += s.Sentences;
        words += s.Words;
        numbers += s.Numbers;
        ++files;
    }
    TWordStats sum;
    sum.Words = qint32(words);
    sum.Numbers = qint32(numbers);
    sum.Characters = qint32(chars);
    sum.Spaces = qint32(charsSpaces - chars);
    sum.Sentences = qint32(sentences);
    d.TotalSpacesRedundant = red;
    d.TotalSpacesInNumbers = charsNum;
    d.Amount = amount;

    d.FileCount = QString::number(files);
    d.CharCount = QString::number(chars);
    d.CharsWithSpacesCount = QString::number(charsSpaces);
    d.WordCount = QString::number(words);
    d.WordCountWithNums = QString::number(words + numbers);
    if (words + numbers != 0)
        d.PercentOfNums = FormatPercent2(double(numbers) * 100 / double(words + numbers));
    d.PageCount = FormatFixed2(GetPageCount(sum, pricing));
    d.LineCount = FormatFixed2(GetLineCount(sum, pricing));
    d.TotalAmount = FormatFixed2(GetTotalAmount(amount, pricing)) + QLatin1Char(' ') + pricing.currency;
    d.SentenceCount = QString::number(sentences);

    const qint64 distinctSentences = global.StatSentences().size();
    if (sentencesWithRep >= 1 && distinctSentences >= 1)
        d.SentencesRepetitions = FormatPercent2(double(sentences - distinctSentences) * 100 / double(sentencesWithRep));
    const qint64 distinctWords = global.StatWords().size();
    if (wordsWithRep >= 1 && distinctWords >= 1)
        d.WordsRepetitions = FormatPercent2(double(words - distinctWords) * 100 / double(wordsWithRep));
    return d;
}

QString FormatEditValue(double value)
{
    const QLocale l = numberLocale();
    QString s = l.toString(value, 'f', 4);
    const qsizetype dot = s.indexOf(l.decimalPoint());
    if (dot < 0)
        return s;
    qsizetype keep = s.size();
    while (keep > dot + l.decimalPoint().size() + 2 && s.at(keep - 1) == QLatin1Char('0'))
        --keep;
    s.truncate(keep);
    return s;
}

QString GetTotalStatsToString(const TotalsDisplay& d, const PricingOptions& p, const QString& programFolder)
{
    const QString rate = FormatEditValue(p.rate);
    const QString tax = FormatEditValue(p.tax);
    const QString discount = FormatEditValue(p.discount);
    QString text;
    if (LoadWideStringFromFile(QDir(programFolder).filePath(QStringLiteral("Statistics.txt")), text)) {
        const std::pair<const char*, const QString*> tags[] = {
            {"%file_count%", &d.FileCount},
            {"%characters%", &d.CharCount},
            {"%characters_with_spaces%", &d.CharsWithSpacesCount},
            {"%words%", &d.WordCount},
            {"%words_with_numbers%", &d.WordCountWithNums},
            {"%percent_of_numbers%", &d.PercentOfNums},
            {"%sentences%", &d.SentenceCount},
            {"%lines%", &d.LineCount},
            {"%pages%", &d.PageCount},
            {"%sentence_repetitions%", &d.SentencesRepetitions},
            {"%amount%", &d.TotalAmount},
            {"%discount%", &discount},
            {"%rate%", &rate},
            {"%tax%", &tax},
        };
        for (const auto& t : tags)
            text.replace(QLatin1String(t.first), *t.second);
        return text;
    }
    const QString crlf = QStringLiteral("\r\n");
    const QString rule = QString(35, QLatin1Char('-')) + crlf;
    auto line = [&crlf](const char* label, const QString& value) -> QString {
        return QLatin1String(label) + value + crlf;
    };
    text = QStringLiteral("Tallywise generated statistics") + crlf + rule;
    text += line("Files:                ", d.FileCount);
    text += line("Characters:           ", d.CharCount);
    text += line("Characters & spaces:  ", d.CharsWithSpacesCount);
    text += line("Only words:           ", d.WordCount);
    text += line("Words & numbers:      ", d.WordCountWithNums);
    text += line("% of numbers:         ", d.PercentOfNums);
    text += line("Sentences:            ", d.SentenceCount);
    text += line("Lines:                ", d.LineCount);
    text += line("Pages:                ", d.PageCount);
    text += line("Sentence repetitions: ", d.SentencesRepetitions);
    text += rule;
    text += line("Rate:                 ", rate);
    text += line("Tax:                  ", tax);
    text += line("Discount:               ", discount);
    text += line("Total amount:         ", d.TotalAmount);
    return text;
}

QString GetTotalStatsToString(const TotalsDisplay& totals, const PricingOptions& pricing)
{
    return GetTotalStatsToString(totals, pricing, Paths::programFolder());
}

} // namespace tw
