// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Unknown file format": how to read a file whose type extraction does not know.

#include "batch/Host.h"

#include <QDialog>


class QLineEdit;

namespace tw::gui {

class TfrmFileFormatSelection : public QDialog {
    Q_OBJECT
public:
    explicit TfrmFileFormatSelection(QWidget* parent = nullptr);

    // Asks about fileName (shown without its folder). Escape or closing the window gives the
    // answer None.
    tw::FileFormatDecision ask(const QString& fileName);

    // The state of the open dialog (tests fill it through the dialog hooks).
    void setFormat(tw::FileFormatChoice format);
    tw::FileFormatChoice format() const;

private:
    void answer(tw::FileFormatAnswer a);

    QLineEdit* m_fileName;
    class RadioGroup* m_formats;
    tw::FileFormatAnswer m_answer = tw::FileFormatAnswer::None;
};

} // namespace tw::gui
