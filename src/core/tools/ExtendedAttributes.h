// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The extra data streams of a file on this platform: its extended attributes. Browsers mark
// downloaded files in the user namespace (user.xdg.origin.url, user.xdg.referrer.url); those
// are the streams the metadata changer clears.

#include <QStringList>

namespace tw {

// Every attribute name of path, whatever its length. False (and why) when the file cannot be
// asked (missing, or a file system without attributes: then names is empty and true).
bool ListFileStreams(const QString& path, QStringList& names, QString* error = nullptr);

// Removes the user.* attributes of path; removed counts them. Every attribute is tried even
// when one fails; false (and why) when any could not be removed or the list not be read.
bool RemoveExtraStreams(const QString& path, int* removed = nullptr, QString* error = nullptr);

// Gives to every attribute of from that this process may set (permissions lists
// among them); attributes that cannot be set are left out, as a plain copy would.
void CopyExtendedAttributes(const QString& from, const QString& to);

}  // namespace tw
