// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// TMX: each <tu> is a unit; its source and target are two of its <tuv>s, chosen by language.
#include "TranslationParsers.h"

namespace tw {

namespace {

// The TMX inline elements whose content is markup. Inside a <seg> each of them raises the
// capture's code depth, so their text, and the text of anything nested in them, is left out.
bool isCode(std::string_view name)
{
    static constexpr std::string_view codes[] = {"bpt", "ept", "ph", "it", "ut", "sub"};
    for (std::string_view c : codes)
        if (name == c)
            return true;
    return false;
}

// The part before the first '-' or '_', so "de-AT" and "de_AT" both give "de". A tag with neither
// is returned whole.
QStringView primarySubtag(QStringView tag)
{
    for (qsizetype i = 0; i < tag.size(); ++i)
        if (tag[i] == u'-' || tag[i] == u'_')
            return tag.left(i);
    return tag;
}

// One <tuv> of the current unit: its lang attribute and the UTF-8 text of its <seg>, gathered by
// TextCapture.
struct Variant {
    QString language;
    std::string text;
};

// The variant of that language: equal without case, else of the same primary subtag, else the
// first (not counting the one excluded).
qsizetype matchLanguage(const std::vector<Variant>& variants, qsizetype count, const QString& language,
                        qsizetype excluded)
{
    const auto first = [&](auto&& equal) -> qsizetype {
        for (qsizetype i = 0; i < count; ++i)
            if (i != excluded && equal(variants[size_t(i)].language))
                return i;
        return -1;
    };
    qsizetype found = -1;
    // An empty language or "*all*" skips both matches and falls through to the first variant.
    // Example: with variants en-US and de-DE and language "en-GB", there is no exact match, and
    // the primary subtag "en" picks index 0.
    if (!language.isEmpty() && language != QLatin1String("*all*")) {
        found = first([&](const QString& l) { return l.compare(language, Qt::CaseInsensitive) == 0; });
        if (found < 0) {
            const QStringView primary = primarySubtag(language);
            found =
                first([&](const QString& l) { return primarySubtag(l).compare(primary, Qt::CaseInsensitive) == 0; });
        }
    }
    // This gives -1 only when count is 0, or when count is 1 and that variant is the excluded one.
    return found >= 0 ? found : first([](const QString&) { return true; });
}

class TmxHandler : public UnitXmlHandler {
public:
    TmxHandler(const TranslationUnitHandler& onUnit, const TmxLanguages& languages)
        : UnitXmlHandler(onUnit), m_languages(languages)
    { }

    void startElement(std::string_view, std::string_view name, const XmlAttribute* attributes) override
    {
        // Inside a <seg> every start element goes to the capture only, so a nested <tu> or <tuv>
        // name cannot restart the unit.
        if (m_capture.isOpen()) {
            m_capture.enter(isCode(name));
            return;
        }
        if (name == "header") {
            // The header's srclang is the default for every later <tu> that has none of its own.
            m_headerSource = fromUtf8(attributeValue(attributes, "srclang"));
        } else if (name == "tu") {
            m_inUnit = true;
            m_count = 0;
            m_unit = TranslationUnit();
            m_unit.id = fromUtf8(attributeValue(attributes, "tuid"));
            m_unit.line = line();
            const std::string_view* srclang = findAttribute(attributes, "srclang");
            m_unitSource = srclang ? fromUtf8(*srclang) : m_headerSource;
        } else if (name == "tuv" && m_inUnit) {
            // TMX 1.4 writes xml:lang, older versions lang.
            if (size_t(m_count) == m_variants.size())
                m_variants.emplace_back();
            Variant& v = m_variants[size_t(m_count++)];
            v.language = fromUtf8(attributeValue(attributes, "lang"));
            v.text.clear();
            m_inVariant = true;
        } else if (name == "seg" && m_inVariant) {
            // The index m_count - 1 is the <tuv> just opened.
            m_capture.open(&m_variants[size_t(m_count - 1)].text);
        }
    }

    void endElement(std::string_view, std::string_view name) override
    {
        // leave returns true for elements nested in the <seg>. When the <seg> itself ends, the
        // capture closes and its name falls through, matching neither tuv nor tu.
        if (m_capture.isOpen() && m_capture.leave())
            return;
        if (name == "tuv")
            m_inVariant = false;
        else if (name == "tu" && m_inUnit)
            endUnit();
    }

    void text(std::string_view s) override { m_capture.text(s); }

private:
    void endUnit()
    {
        m_inUnit = false;
        // A source language set in TmxLanguages wins over the unit's or the header's srclang.
        const QString& wantedSource = m_languages.source.isEmpty() ? m_unitSource : m_languages.source;
        const qsizetype source = matchLanguage(m_variants, m_count, wantedSource, -1);
        if (source >= 0) {
            m_unit.source = fromUtf8(m_variants[size_t(source)].text);
            m_unit.sourceLanguage = m_variants[size_t(source)].language;
            // The target is chosen among the variants other than the source. A unit with a single
            // <tuv> therefore has no target, and hasTarget stays false.
            const qsizetype target = matchLanguage(m_variants, m_count, m_languages.target, source);
            if (target >= 0) {
                m_unit.target = fromUtf8(m_variants[size_t(target)].text);
                m_unit.targetLanguage = m_variants[size_t(target)].language;
                m_unit.hasTarget = true;
            }
        }
        // Set from the target's text, so a unit whose target <seg> is empty also counts as still
        // to translate.
        m_unit.toTranslate = m_unit.target.isEmpty();
        emitUnit(m_unit);
    }

    const TmxLanguages& m_languages;
    TextCapture m_capture;
    QString m_headerSource, m_unitSource;
    TranslationUnit m_unit;
    std::vector<Variant> m_variants;  // reused from unit to unit; the first m_count are this unit's
    qsizetype m_count = 0;
    bool m_inUnit = false, m_inVariant = false;
};

}  // namespace

bool readTmxUnits(QIODevice& device, const TranslationUnitHandler& onUnit, QString* error,
                  const TmxLanguages& languages)
{
    TmxHandler handler(onUnit, languages);
    return handler.run(device, error);
}

}  // namespace tw
