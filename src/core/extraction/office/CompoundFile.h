// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// OLE2 compound files where a package (zip) is expected: an encrypted Office package (its
// "EncryptedPackage" stream) or a binary document under a package name. Both are for
// LibreOffice, which reads binary documents and the default read password.

#include <QString>

namespace tw {

// The file begins with the compound file signature D0 CF 11 E0 A1 B1 1A E1.
bool IsCompoundFile(const QString& path);

// The compound file holds an "EncryptedPackage" stream: a password-protected package.
bool HoldsEncryptedPackage(const QString& path);

// A binary Word, Excel or PowerPoint document holds objects of other programs: storages under
// Word's "ObjectPool", Excel's "MBD..." storages, or PowerPoint's embedded-object list.
bool HoldsEmbeddedObjects(const QString& path);

} // namespace tw
