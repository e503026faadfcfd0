// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The progress line of "count" on standard error: a bar of the files done, "done/total", the
// file being read and how far its counting is, redrawn in place (carriage return) a few times a
// second at most.

#include <QElapsedTimer>
#include <QString>
#include <QTextStream>

namespace tw::cli {

class ProgressBar {
public:
    // columns: the terminal's width (the line never wraps).
    ProgressBar(QTextStream& err, int columns);

    void setTotal(int total);
    void setDone(int done);
    void setFile(const QString& path);     // the file being read now; its percentage restarts
    void setFilePercent(double percent);
    // Erases the line (before a message is printed, and at the end); the next change redraws it.
    void clear();

    // The line for these figures, at most columns - 1 characters wide.
    static QString Line(int done, int total, const QString& fileName, double percent, int columns);
    // Width of the terminal on fd, or fallback when it is none.
    static int TerminalColumns(int fd, int fallback = 80);

private:
    void draw(bool force);

    QTextStream& m_err;
    int m_columns;
    int m_total = 0;
    int m_done = 0;
    QString m_file;
    double m_percent = -1;  // -1: not known yet
    bool m_shown = false;
    QElapsedTimer m_lastDraw;
};

} // namespace tw::cli
