#include "Records.h"

namespace tw {

const QString kNotAvailable = QStringLiteral("N/A");

const std::array<QString, kListColumnCount>& listColumnCaptions()
{
    static const std::array<QString, kListColumnCount> c{
        QStringLiteral("Only words"),
        QStringLiteral("Words & numbers"),
        QStringLiteral("% of numbers"),
        QStringLiteral("Characters"),
        QStringLiteral("Characters & spaces"),
        QStringLiteral("Redundant spaces"),
        QStringLiteral("Characters in numbers"),
        QStringLiteral("Lines"),
        QStringLiteral("Sentences"),
        QStringLiteral("Pages"),
        QStringLiteral("File path"),
        QStringLiteral("Words (MS Office)"),
        QStringLiteral("Characters (MS Office)"),
        QStringLiteral("Characters & spaces (MS Office)"),
        QStringLiteral("Lines (MS Office)"),
        QStringLiteral("Paragraphs (MS Office)"),
        QStringLiteral("Pages (MS Office)"),
        QStringLiteral("Unique words"),
        QStringLiteral("Words' repetition %"),
        QStringLiteral("Unique sentences"),
        QStringLiteral("Sentences' repetition %"),
        QStringLiteral("Rate"),
        QStringLiteral("Hangul characters"),
        QStringLiteral("File name"),
    };
    return c;
}

} // namespace tw
