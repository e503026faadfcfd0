// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which commands and controls are enabled and visible, as a function of the list and the
// window's state. The faces only apply the result to the objects of the same names.

#include <QMap>
#include <QString>
#include <QStringList>

namespace tw {

struct UiFacts {
    bool locked = false;              // ControlsLocked: a batch runs
    int rowCount = 0;                 // ListRecords
    int selectedCount = 0;            // rows selected in the view
    int checkedCount = 0;             // CheckedCount
    bool wordViewEmpty = true;        // the word frequency view has no items
    bool wordViewVisible = false;
    bool sentenceViewVisible = false;
    bool autoAnalyzeFiles = true;     // BoxAutoAnalyzeFiles
    bool analyzeTextStatistics = true;  // BoxAnalyzeTextStatistics
    bool clipboardHasContent = false;   // text or a file list to paste
    QString fileCountText;            // EditFileCount ("N/A" without rows)
};

class CommandStates {
public:
    void setEnabled(const QString& name, bool on) { m_enabled[name] = on; }
    void setVisible(const QString& name, bool on) { m_visible[name] = on; }
    // true/false for names this evaluation decides; def for the others.
    bool enabled(const QString& name, bool def = true) const { return m_enabled.value(name, def); }
    bool visible(const QString& name, bool def = true) const { return m_visible.value(name, def); }
    bool decidesEnabled(const QString& name) const { return m_enabled.contains(name); }
    bool decidesVisible(const QString& name) const { return m_visible.contains(name); }
    const QMap<QString, bool>& enabledStates() const { return m_enabled; }
    const QMap<QString, bool>& visibleStates() const { return m_visible; }

private:
    QMap<QString, bool> m_enabled;
    QMap<QString, bool> m_visible;
};

// Everything at once: the locking of a batch, the list-dependent commands, the analysis
// options' dependencies, the statistics export and the frequency views' menu.
CommandStates EvaluateCommandStates(const UiFacts& facts);

// The controls and actions a batch disables (and unlocking enables again).
const QStringList& lockedControls();

} // namespace tw
