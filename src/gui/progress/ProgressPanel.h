// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// PanelProgresInfo: "Please wait", the file being read, the progress line, the bar and
// "Cancel". It floats in the middle of the window while a batch runs.

#include <QFrame>

class QLabel;
class QProgressBar;
class QPushButton;

namespace tw::gui {

struct ProgressState;

class ProgressPanel : public QFrame {
    Q_OBJECT
public:
    explicit ProgressPanel(QWidget* parent);

    void showState(const ProgressState& state);
    // Shown in front of everything while locked; emptied when hidden.
    void begin();
    void end();
    // Cancel was pressed: the batch stops after the current file.
    void showCancelling();
    // Centred in the parent widget.
    void placeCentred();

    QPushButton* cancelButton() const { return m_cancel; }

signals:
    void cancelClicked();

private:
    QLabel* m_fileName;
    QLabel* m_progress;
    QProgressBar* m_bar;
    QPushButton* m_cancel;
};

} // namespace tw::gui
