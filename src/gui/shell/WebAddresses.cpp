// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "WebAddresses.h"

#include "settings/Paths.h"
#include "settings/SettingsFile.h"

namespace tw::gui {

WebAddresses WebAddresses::load()
{
    WebAddresses w;
    // The pages are those of the build's homepage; the settings file may name others.
    w.productPage = QStringLiteral(TALLYWISE_HOMEPAGE);
    // Derived from the built-in homepage before the settings file is read, so a ProductPage key in
    // the ini changes neither the update address nor the maker page.
    w.updateUrl = w.productPage + QStringLiteral("version.php");
    w.makerPage = w.productPage + QStringLiteral("about/");
    w.supportAddress = QStringLiteral("support@tallywise.org");
    tw::IniFile ini;
    // When the settings file does not load, the built-in defaults are returned unchanged.
    if (!ini.load(tw::Paths::settingsFilePath()))
        return w;
    const QString section = QStringLiteral("Web");
    // A key replaces its default only when present and not blank after trimming; an empty or
    // whitespace-only value keeps the default.
    auto take = [&](const char* key, QString& value) {
        const QString k = QLatin1String(key);
        if (ini.contains(section, k) && !ini.value(section, k).trimmed().isEmpty())
            value = ini.value(section, k).trimmed();
    };
    take("UpdateUrl", w.updateUrl);
    take("ProductPage", w.productPage);
    take("MakerPage", w.makerPage);
    take("SupportAddress", w.supportAddress);
    return w;
}

QString programVersion()
{
    return QStringLiteral(TALLYWISE_VERSION);
}

} // namespace tw::gui
