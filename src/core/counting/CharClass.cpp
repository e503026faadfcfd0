#include "CharClass.h"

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

} // namespace tw::charclass
