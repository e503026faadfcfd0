// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The parsers behind readTranslationUnits, one file each, and what the XML ones share.

#include "TranslationUnits.h"
#include "XmlEvents.h"

#include <string>
#include <string_view>
#include <vector>

class QIODevice;

namespace tw {

bool readXliffUnits(QIODevice& device, const TranslationUnitHandler& onUnit, QString* error);
bool readTmxUnits(QIODevice& device, const TranslationUnitHandler& onUnit, QString* error,
                  const TmxLanguages& languages);
bool readTsUnits(QIODevice& device, const TranslationUnitHandler& onUnit, QString* error);
bool readPoUnits(QIODevice& device, const TranslationUnitHandler& onUnit, QString* error, TranslationParts parts);

// The value of the attribute of that local name (any namespace); null when absent.
const std::string_view* findAttribute(const XmlAttribute* attributes, std::string_view name);
// The same, "" when absent.
std::string_view attributeValue(const XmlAttribute* attributes, std::string_view name);
QString fromUtf8(std::string_view s);

// Gathers the text of one element (a source, a target, a segment) into a string, leaving out
// what the inline codes hold: the format's handler opens a capture at the element's start and
// passes every nested start, end and text through.
class TextCapture {
public:
    void open(std::string* into)
    {
        m_into = into;
        m_depth = 0;
        m_codeDepth = 0;
    }
    bool isOpen() const { return m_into != nullptr; }
    // A nested element; code: an inline code whose content is no text.
    void enter(bool code)
    {
        ++m_depth;
        if (code || m_codeDepth > 0)
            ++m_codeDepth;
    }
    // False when the element that opened the capture ends (the capture is then closed).
    bool leave()
    {
        if (m_depth == 0) {
            m_into = nullptr;
            return false;
        }
        --m_depth;
        if (m_codeDepth > 0)
            --m_codeDepth;
        return true;
    }
    void text(std::string_view s)
    {
        if (m_into && m_codeDepth == 0)
            m_into->append(s);
    }
    // Text that stands for an element (a code point of XLIFF 2 <cp/>, a TS <byte/>).
    void character(char32_t c);

private:
    std::string* m_into = nullptr;
    int m_depth = 0;
    int m_codeDepth = 0;
};

// Runs the parse of one XML translation format and hands on the units its handler finishes.
class UnitXmlHandler : public XmlEventHandler {
public:
    explicit UnitXmlHandler(const TranslationUnitHandler& onUnit) : m_onUnit(onUnit), m_reader(*this) { }
    bool run(QIODevice& device, QString* error) { return m_reader.parse(device, error); }

protected:
    void emitUnit(const TranslationUnit& unit)
    {
        if (!m_onUnit(unit))
            m_reader.finish();
    }
    qint64 line() const { return m_reader.line(); }
    void fail(const QString& reason) { m_reader.stop(reason); }

private:
    const TranslationUnitHandler& m_onUnit;
    XmlEventReader m_reader;
};

}  // namespace tw
