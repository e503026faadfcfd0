// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// XLIFF 1.2 (<trans-unit>) and 2.x (<unit> of <segment>s and <ignorable>s) in one handler: the
// version follows from the elements met.
#include "TranslationParsers.h"

#include <cstdlib>

namespace tw {

namespace {

enum class Kind : unsigned char { Other, PluralGroup, TransUnit, Unit, Segment, Ignorable, Source, Target, AltTrans };

bool isXliffNamespace(std::string_view ns)
{
    // An element with no namespace counts as XLIFF. The 33-character prefix matches both
    // "urn:oasis:names:tc:xliff:document:1.2" and the 2.x namespace.
    return ns.empty() || ns.substr(0, 33) == "urn:oasis:names:tc:xliff:document";
}

// Inline codes whose content stands for markup and is no text (<sub> is only found in them).
bool isCode(std::string_view name)
{
    static constexpr std::string_view codes[] = {"x",  "bx",  "ex", "ph", "bpt", "ept",
                                                 "it", "sub", "sc", "ec", "sm",  "em"};
    for (std::string_view c : codes)
        if (name == c)
            return true;
    return false;
}

bool isPendingState12(std::string_view state)
{
    // "needs-translation" and "needs-review-translation" are pending; "translated" and "final" are
    // not.
    return state == "new" || state.substr(0, 6) == "needs-";
}

class XliffHandler : public UnitXmlHandler {
public:
    using UnitXmlHandler::UnitXmlHandler;

    void startElement(std::string_view ns, std::string_view name, const XmlAttribute* attributes) override
    {
        if (m_capture.isOpen()) {
            // In 2.x, <cp hex="1B"/> is parsed in base 16 and handed to the capture as one
            // character.
            if (name == "cp" && isXliffNamespace(ns))
                m_capture.character(
                    char32_t(std::strtoul(std::string(attributeValue(attributes, "hex")).c_str(), nullptr, 16)));
            m_capture.enter(isCode(name));
            return;
        }
        // The parent is taken before this element's kind is pushed.
        const Kind parent = m_kinds.empty() ? Kind::Other : m_kinds.back();
        const std::string_view* translate = findAttribute(attributes, "translate");
        const bool inherited = m_translate.empty() ? true : m_translate.back();
        // translate="no" gives false, any other value gives true, and an absent attribute inherits
        // from the parent (true at the root). This is pushed before the early return below, so
        // m_translate and m_kinds always grow together.
        m_translate.push_back(translate ? *translate != "no" : inherited);
        Kind kind = Kind::Other;
        // m_altTrans counts nested <alt-trans> elements, so their contents stay ignored until the
        // outermost one closes.
        if (!isXliffNamespace(ns) || m_altTrans > 0) {
            if (name == "alt-trans")
                ++m_altTrans;
            m_kinds.push_back(name == "alt-trans" ? Kind::AltTrans : Kind::Other);
            return;
        }
        if (name == "xliff") {
            m_source = fromUtf8(attributeValue(attributes, "srcLang"));
            m_target = fromUtf8(attributeValue(attributes, "trgLang"));
        } else if (name == "file" && findAttribute(attributes, "source-language")) {
            m_source = fromUtf8(attributeValue(attributes, "source-language"));
            m_target = fromUtf8(attributeValue(attributes, "target-language"));
        } else if (name == "group" && attributeValue(attributes, "restype") == "x-gettext-plurals") {
            // The forms of a PO entry with a plural, one <trans-unit> each: one unit.
            kind = Kind::PluralGroup;
            m_forms = 0;
        } else if (name == "trans-unit" || name == "unit") {
            kind = name == "unit" ? Kind::Unit : Kind::TransUnit;
            beginUnit(attributes);
            // A PO file's header entry, as converters write it, is no text of the file.
            m_header = attributeValue(attributes, "restype") == "x-gettext-domain-header";
        } else if (name == "alt-trans") {
            kind = Kind::AltTrans;
            ++m_altTrans;
        } else if (name == "segment" && parent == Kind::Unit) {
            kind = Kind::Segment;
            // A segment's state and target are reset at its start, so each segment is judged on
            // its own in endSegment.
            beginSegment(attributeValue(attributes, "state"));
        } else if (name == "ignorable" && parent == Kind::Unit) {
            kind = Kind::Ignorable;
            // An <ignorable> clears only the segment target. It leaves the segment state and
            // pending flags alone, and its end does not call endSegment.
            m_segmentTarget.clear();
        } else if (name == "source"
                   && (parent == Kind::TransUnit || parent == Kind::Segment || parent == Kind::Ignorable)) {
            kind = Kind::Source;
            m_capture.open(&m_sourceText);
        } else if (name == "target"
                   && (parent == Kind::TransUnit || parent == Kind::Segment || parent == Kind::Ignorable)) {
            kind = Kind::Target;
            m_unit.hasTarget = true;
            // In 1.2 the state is an attribute of <target>. In 2.x it is on <segment>, so a
            // segment or ignorable target is captured separately.
            if (parent == Kind::TransUnit) {
                m_unit.state = fromUtf8(attributeValue(attributes, "state"));
                m_capture.open(&m_targetText);
            } else {
                m_segmentTarget.clear();
                m_capture.open(&m_segmentTarget);
            }
        }
        m_kinds.push_back(kind);
    }

    void endElement(std::string_view, std::string_view) override
    {
        if (m_capture.isOpen() && m_capture.leave())
            return;
        if (m_kinds.empty())
            return;
        const Kind kind = m_kinds.back();
        m_kinds.pop_back();
        m_translate.pop_back();
        switch (kind) {
        case Kind::AltTrans: --m_altTrans; break;
        case Kind::Target:
            // After the pop, back() is the target's parent. A segment or ignorable target is
            // appended to the unit's target here, joining the segment texts in document order.
            if (!m_kinds.empty() && m_kinds.back() != Kind::TransUnit)
                m_targetText += m_segmentTarget;
            break;
        case Kind::Segment: endSegment(); break;
        case Kind::TransUnit: endUnit12(); break;
        case Kind::PluralGroup:
            // A plural group whose trans-units were all headers, or that had none, emits nothing.
            if (m_forms > 0)
                emitUnit(m_plural);
            m_forms = 0;
            break;
        case Kind::Unit: endUnit2(); break;
        default: break;
        }
    }

    void text(std::string_view s) override { m_capture.text(s); }

private:
    void beginUnit(const XmlAttribute* attributes)
    {
        m_unit = TranslationUnit();
        m_unit.id = fromUtf8(attributeValue(attributes, "id"));
        // back() is the unit element's own flag, pushed before beginUnit was called.
        m_unit.translate = m_translate.back();
        m_unit.line = line();
        m_unit.sourceLanguage = m_source;
        m_unit.targetLanguage = m_target;
        m_sourceText.clear();
        m_targetText.clear();
        m_firstPending.clear();
        m_lastState.clear();
        m_pending = false;
    }

    void beginSegment(std::string_view state)
    {
        m_segmentState = fromUtf8(state);
        m_segmentTarget.clear();
    }

    void endSegment()
    {
        // Without a state a segment is still to translate when it has no target text.
        const bool pending =
            m_segmentState.isEmpty() ? m_segmentTarget.empty() : m_segmentState == QLatin1String("initial");
        // m_firstPending keeps the state of the first pending segment, and m_lastState the state
        // of the last segment. For states "translated", "initial", "final", the unit is pending
        // with state "initial"; if all are "final", its state is "final".
        if (pending && !m_pending)
            m_firstPending = m_segmentState;
        m_pending = m_pending || pending;
        m_lastState = m_segmentState;
    }

    void endUnit12()
    {
        // A header entry emits nothing and does not count as a plural form.
        if (m_header)
            return;
        finishTexts();
        const std::string state = m_unit.state.toStdString();
        // Without a state, a unit is pending only when its target is empty; with one,
        // isPendingState12 decides.
        m_unit.toTranslate = m_unit.state.isEmpty() ? m_unit.target.isEmpty() : isPendingState12(state);
        // In a plural group, the first form becomes m_plural, and the second form's source becomes
        // sourcePlural. Every form from the second on appends its target to targetPlurals. For
        // three forms, targetPlurals is [t2, t3]. The group is pending or has a target if any form
        // does.
        if (m_kinds.empty() || m_kinds.back() != Kind::PluralGroup) {
            emitUnit(m_unit);
        } else if (m_forms++ == 0) {
            m_plural = m_unit;
        } else {
            if (m_forms == 2)
                m_plural.sourcePlural = m_unit.source;
            m_plural.targetPlurals << m_unit.target;
            m_plural.hasTarget = m_plural.hasTarget || m_unit.hasTarget;
            m_plural.toTranslate = m_plural.toTranslate || m_unit.toTranslate;
        }
    }

    void endUnit2()
    {
        finishTexts();
        // The unit takes the first pending segment's state if any segment is pending, else the
        // last segment's state.
        m_unit.state = m_pending ? m_firstPending : m_lastState;
        m_unit.toTranslate = m_pending;
        emitUnit(m_unit);
    }

    void finishTexts()
    {
        m_unit.source = fromUtf8(m_sourceText);
        m_unit.target = fromUtf8(m_targetText);
    }

    TextCapture m_capture;
    std::vector<Kind> m_kinds;
    std::vector<bool> m_translate;
    int m_altTrans = 0;
    QString m_source, m_target;
    TranslationUnit m_unit;
    std::string m_sourceText, m_targetText, m_segmentTarget;
    QString m_segmentState, m_firstPending, m_lastState;
    bool m_pending = false;
    bool m_header = false;
    TranslationUnit m_plural;  // the unit of a plural group, from its first form on
    int m_forms = 0;
};

}  // namespace

// Each call uses a new handler, so no state carries over between documents.
bool readXliffUnits(QIODevice& device, const TranslationUnitHandler& onUnit, QString* error)
{
    XliffHandler handler(onUnit);
    return handler.run(device, error);
}

}  // namespace tw
