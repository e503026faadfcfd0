// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Qt Linguist: each <message> is a unit, its <source> and <translation> (numerus forms or
// length variants inside it are the forms of a plural).
#include "TranslationParsers.h"

#include <cstdlib>

namespace tw {

namespace {

// Reads a Qt Linguist TS document as XML events and turns each <message> into one TranslationUnit,
// emitted through emitUnit when the message's end tag arrives. m_depth counts open elements
// outside captures, and m_messageDepth and m_translationDepth record where the current message and
// translation began. Those depths accept <source> and <translation> only as direct children of the
// message, and <numerusform> or <lengthvariant> only as direct children of the translation.
// Captured text goes through m_capture into m_sourceText or the newest string of m_forms, and
// endMessage converts these into the unit's fields.
class TsHandler : public UnitXmlHandler {
public:
    using UnitXmlHandler::UnitXmlHandler;

    void startElement(std::string_view, std::string_view name, const XmlAttribute* attributes) override
    {
        // Start tags inside a capture return before ++m_depth, so the depth counters only follow
        // elements outside captured text.
        if (m_capture.isOpen()) {
            // <byte value="x1b"/> stands for a character XML cannot hold.
            if (name == "byte") {
                const std::string value(attributeValue(attributes, "value"));
                // "x1b" is read from its second character in base 16, giving 27; "65" is read in
                // base 10. An empty value reaches strtoul as an empty string and gives 0.
                const bool hex = !value.empty() && (value[0] == 'x' || value[0] == 'X');
                m_capture.character(char32_t(std::strtoul(value.c_str() + (hex ? 1 : 0), nullptr, hex ? 16 : 10)));
            }
            m_capture.enter(false);
            return;
        }
        ++m_depth;
        // Only the root element sets the languages, and every later message copies them.
        if (name == "TS" && m_depth == 1) {
            m_source = fromUtf8(attributeValue(attributes, "sourcelanguage"));
            m_target = fromUtf8(attributeValue(attributes, "language"));
        } else if (name == "message") {
            m_unit = TranslationUnit();
            m_unit.id = fromUtf8(attributeValue(attributes, "id"));
            m_unit.line = line();
            m_unit.sourceLanguage = m_source;
            m_unit.targetLanguage = m_target;
            m_sourceText.clear();
            m_forms.clear();
            m_messageDepth = m_depth;
            // With numerus="yes" the <translation> text itself is not captured; only its
            // numerusform children become forms.
            m_numerus = attributeValue(attributes, "numerus") == "yes";
        } else if (m_messageDepth > 0 && m_depth == m_messageDepth + 1 && name == "source") {
            m_capture.open(&m_sourceText);
        } else if (m_messageDepth > 0 && m_depth == m_messageDepth + 1 && name == "translation") {
            m_unit.hasTarget = true;
            m_unit.state = fromUtf8(attributeValue(attributes, "type"));
            m_translationDepth = m_depth;
            // A plain translation is one form captured directly. A numerus or variants="yes"
            // translation waits for its child elements.
            if (!m_numerus && attributeValue(attributes, "variants") != "yes") {
                m_forms.emplace_back();
                m_capture.open(&m_forms.back());
            }
        } else if (m_translationDepth > 0 && m_depth == m_translationDepth + 1
                   && (name == "numerusform" || name == "lengthvariant")) {
            m_forms.emplace_back();
            m_capture.open(&m_forms.back());
        }
    }

    void endElement(std::string_view, std::string_view name) override
    {
        // An end tag that leave() accepts pairs with a start tag that returned early, so m_depth
        // is not decremented for it.
        if (m_capture.isOpen() && m_capture.leave())
            return;
        // Clearing the translation depth at its end tag stops a later element at the same depth
        // from being read as a form.
        if (m_depth == m_translationDepth)
            m_translationDepth = 0;
        if (m_depth == m_messageDepth && name == "message") {
            m_messageDepth = 0;
            endMessage();
        }
        --m_depth;
    }

    void text(std::string_view s) override { m_capture.text(s); }

private:
    void endMessage()
    {
        m_unit.source = fromUtf8(m_sourceText);
        // Length variants are the same text at other lengths: the first is the translation.
        if (!m_numerus && m_forms.size() > 1)
            m_forms.resize(1);
        // A finished numerus message may leave a form empty (a language with fewer forms).
        bool empty = true;
        // The first form becomes target and every later one is appended to targetPlurals. empty
        // stays true only when all forms are empty, including when there are none. For example,
        // forms "a" and "" give target "a", targetPlurals [""], and empty false.
        for (size_t i = 0; i < m_forms.size(); ++i) {
            const QString form = fromUtf8(m_forms[i]);
            empty = empty && form.isEmpty();
            if (i == 0)
                m_unit.target = form;
            else
                m_unit.targetPlurals << form;
        }
        m_unit.obsolete = m_unit.state == QLatin1String("obsolete") || m_unit.state == QLatin1String("vanished");
        // Obsolete and vanished messages are never to translate. Otherwise, "unfinished" or an
        // empty translation makes the message pending.
        m_unit.toTranslate = !m_unit.obsolete && (m_unit.state == QLatin1String("unfinished") || empty);
        emitUnit(m_unit);
    }

    TextCapture m_capture;
    QString m_source, m_target;
    TranslationUnit m_unit;
    std::string m_sourceText;
    std::vector<std::string> m_forms;
    bool m_numerus = false;
    int m_depth = 0, m_messageDepth = 0, m_translationDepth = 0;
};

}  // namespace

// Each call uses a new handler, so no state carries over between documents.
bool readTsUnits(QIODevice& device, const TranslationUnitHandler& onUnit, QString* error)
{
    TsHandler handler(onUnit);
    return handler.run(device, error);
}

}  // namespace tw
