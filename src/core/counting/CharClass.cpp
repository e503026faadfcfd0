#include "CharClass.h"

#include <QString>
#include <array>

namespace tw::charclass {

namespace {
std::array<uint8_t, 65536> build()
{
    std::array<uint8_t, 65536> t{};
    for (uint32_t u = 0; u < 65536; ++u) {
        const QChar::Category cat = QChar::category(char16_t(u));
        uint8_t f = 0;
        switch (cat) {
        case QChar::Letter_Uppercase:
        case QChar::Letter_Lowercase:
        case QChar::Letter_Titlecase:
        case QChar::Letter_Modifier:
        case QChar::Letter_Other:
            f |= Letter;
            break;
        case QChar::Number_DecimalDigit:
            f |= Digit;
            break;
        default:
            break;
        }
        switch (cat) {
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Other_Surrogate:
        case QChar::Other_PrivateUse:
        case QChar::Other_NotAssigned:
            break;
        default:
            f |= Printable;
        }
        if (cat == QChar::Separator_Space)
            f |= SpaceSep;
        if (cat == QChar::Separator_Paragraph)
            f |= ParaSep;
        if (cat == QChar::Mark_NonSpacing || cat == QChar::Mark_SpacingCombining || cat == QChar::Mark_Enclosing)
            f |= Mark;
        if ((u >= 0x4E00 && u <= 0x9FFF) || (u >= 0xF900 && u <= 0xFAFF) || (u >= 0xAC00 && u <= 0xD7FF))
            f |= HanHangul;
        t[u] = f;
    }
    return t;
}
} // namespace

const uint8_t* table()
{
    static const std::array<uint8_t, 65536> t = build();
    return t.data();
}

namespace {
std::array<char16_t, 65536> buildLower()
{
    std::array<char16_t, 65536> t{};
    for (uint32_t u = 0; u < 65536; ++u) {
        const char16_t c = char16_t(u);
        if (QChar::isSurrogate(c))
            continue;
        const char16_t l = char16_t(QChar::toLower(char32_t(u)));
        t[u] = l;
        // The string mapping differs from the character's own where the lower case is longer
        // (full case mapping, U+0130): ask the string for every character that has a case.
        if (l != c || QChar::isUpper(c) || QChar::isTitleCase(c)) {
            const QString s = QString(QChar(c)).toLower();
            t[u] = s.size() == 1 ? s.at(0).unicode() : 0;
        }
    }
    return t;
}
} // namespace

const char16_t* lowerTable()
{
    static const std::array<char16_t, 65536> t = buildLower();
    return t.data();
}

} // namespace tw::charclass
