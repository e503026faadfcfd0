// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The units of bilingual translation files (XLIFF 1.2 and 2.x, gettext PO/POT, TMX, Qt
// Linguist TS): source and target text with what decides whether a unit is counted. The
// counting reader (TranslationFileReader.h) and translation memories are built on this.
//
// Text is taken as written: entities and escapes decoded, no white space collapsed; inline
// codes that stand for markup (XLIFF <x/> <ph> <bpt>..., TMX <bpt> <ph>..., their <sub>) give
// no text, the elements that mark text (<g> <mrk> <pc> <hi>) keep theirs.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QIODevice;

namespace tw {

enum class TranslationFormat {
    Xliff,  // 1.2 and 2.x, told apart by the document
    Po,     // gettext PO and POT
    Tmx,
    Ts,  // Qt Linguist
};

struct TranslationUnit {
    QString id;  // XLIFF id, PO msgctxt, TMX tuid, TS id; empty when none
    QString source;
    QString target;             // empty when the unit has none (see hasTarget)
    QString sourcePlural;       // PO msgid_plural; empty when none
    QStringList targetPlurals;  // PO msgstr[1...], TS numerus forms after the first
    QString sourceLanguage;     // as written in the file (XLIFF, TMX, TS); empty when unknown
    QString targetLanguage;
    // The state as written: XLIFF state (1.2 on <target>, 2.x the first segment not final
    // else the last), "fuzzy" for PO, the TS translation type; empty when none.
    QString state;
    bool hasTarget = false;    // a target element or a non-empty msgstr
    bool translate = true;     // false: XLIFF translate="no" (inherited from group and file)
    bool obsolete = false;     // PO #~ entries, TS obsolete and vanished messages
    bool toTranslate = false;  // still to translate (see below)
    qint64 line = 0;           // where the unit starts, 1-based
};
// toTranslate: XLIFF 1.2 state new, needs-translation or needs-* (or no or an empty target and
// no state); XLIFF 2 a segment in state initial (or without a state and without target text);
// PO untranslated (a msgstr form empty) or fuzzy; TS unfinished (or without any translated text); TMX no
// target.

// Which <tuv> of a TMX unit is its source and which its target. Empty: the source is the
// srclang of the unit or of the header ("*all*": the first <tuv>), the target the first other
// <tuv>. A language is matched without case, then on its primary subtag ("de" for "de-AT"),
// then the first <tuv> is taken.
struct TmxLanguages {
    QString source;
    QString target;
};

// Which texts a reader needs: the others may be left empty (the flags, the id and the line
// are always set).
enum class TranslationParts { All, Source, Target };

// Called for every unit in document order; returning false stops the reading (which then
// succeeds). The PO header entry is not a unit; obsolete and untranslatable units are passed on
// with their flags set.
using TranslationUnitHandler = std::function<bool(const TranslationUnit&)>;

// Reads a file in pieces (never whole). False with error set to a one-line reason (with the
// line where it applies: "line 12: mismatched tag", "line 4: msgstr without msgid", "unknown
// encoding "x-foo"") when the file cannot be read or is damaged; the units before the damage
// have been handed on.
bool readTranslationUnits(const QString& path, TranslationFormat format, const TranslationUnitHandler& onUnit,
                          QString* error = nullptr, const TmxLanguages& languages = {},
                          TranslationParts parts = TranslationParts::All);
bool readTranslationUnits(QIODevice& device, TranslationFormat format, const TranslationUnitHandler& onUnit,
                          QString* error = nullptr, const TmxLanguages& languages = {},
                          TranslationParts parts = TranslationParts::All);

// All units of a file; empty with error set on failure.
QList<TranslationUnit> loadTranslationUnits(const QString& path, TranslationFormat format, QString* error = nullptr,
                                            const TmxLanguages& languages = {});

// Whether the bytes at the start of a file make a Qt Linguist document: an XML document whose
// root element is <TS> (a .ts file may as well be a TypeScript source).
bool looksLikeLinguistFile(const QByteArray& head);

}  // namespace tw
