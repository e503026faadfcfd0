// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// TfrmTags: the tag help of the report settings' "?" buttons, a small tool window with the
// help page in a browser (HTMLTags). It is not modal and closes when it loses the focus.

#include "reports/ReportResources.h"

#include <QWidget>

class QWebEngineView;

namespace tw::gui {

class TfrmTags : public QWidget {
    Q_OBJECT
public:
    explicit TfrmTags(QWidget* parent);

    // ShowTagHelp: writes the page of that kind ("Tags.htm" and its picture) into its folder
    // and shows it; false (the error reported) when the page cannot be written.
    bool ShowTagHelp(tw::TagHelpKind kind);

    QWebEngineView* browser() const { return m_browser; }

protected:
    void changeEvent(QEvent* event) override;

private:
    QWebEngineView* m_browser = nullptr;
};

} // namespace tw::gui
