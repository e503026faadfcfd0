// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A window for the automation tests: real check boxes and radio buttons named after the option
// controls, one coupling reaction as the main window has it (automatic analysis off disables
// the statistics option), a file list with its totals, and a record of what the engine asked.

#include "Engine.h"
#include "EngineHost.h"
#include "workflow/Pipeline.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCoreApplication>
#include <QHash>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QWidget>

class TestWindow : public QWidget, public tw::automation::EngineHost {
public:
    TestWindow()
    {
        setObjectName(QStringLiteral("TfrmMain"));
        auto* layout = new QVBoxLayout(this);
        for (const auto& [property, control] : tw::automation::Engine::optionProperties()) {
            auto* box = new QCheckBox(control, this);
            box->setObjectName(control);
            layout->addWidget(box);
        }
        for (const char* name : {"RadioXMLAttributes", "RadioXMLNodes", "RadioXMLBoth"}) {
            auto* radio = new QRadioButton(QLatin1String(name), this);
            radio->setObjectName(QLatin1String(name));
            layout->addWidget(radio);
        }
        apply(tw::Options());
        for (auto* button : findChildren<QAbstractButton*>())
            connect(button, &QAbstractButton::clicked, this, [this, button] { ++clicks[button->objectName()]; });
        auto* autoAnalyze = box("BoxAutoAnalyzeFiles");
        connect(autoAnalyze, &QAbstractButton::toggled, this,
                [this](bool on) { box("BoxAnalyzeTextStatistics")->setEnabled(on); });
    }

    QAbstractButton* box(const char* name) const { return findChild<QAbstractButton*>(QLatin1String(name)); }

    // Every check box and radio button from options (the registry's defaults for an empty one).
    void apply(const tw::Options& options)
    {
        for (auto* button : findChildren<QAbstractButton*>())
            button->setChecked(options.get(button->objectName() + QLatin1String(".Checked")).toBool());
    }

    // "Add": the files become rows of the list and the totals follow.
    void addFiles(const QStringList& files)
    {
        session.ctx.options = optionsSnapshot();
        session.AddFiles(files);
        session.RefreshOveralStats();
    }

    QObject* optionControl(const QString& controlName) const override
    {
        return findChild<QAbstractButton*>(controlName);
    }
    tw::Options optionsSnapshot() const override
    {
        tw::Options o;
        for (auto* button : findChildren<QAbstractButton*>())
            o.set(button->objectName() + QLatin1String(".Checked"), button->isChecked());
        return o;
    }
    tw::TotalsDisplay totals() const override { return session.Totals; }
    void setAutomationBusy(bool busy) override
    {
        setEnabled(!busy);
        busyChanges << busy;
    }
    void minimizeToTray() override
    {
        hide();
        trayShown = true;
    }
    void restoreFromTray() override { show(); }
    void quitWithoutClose() override { ++quitRequests; }

    tw::AnalysisSession session;
    QHash<QString, int> clicks;
    QList<bool> busyChanges;
    bool trayShown = false;
    int quitRequests = 0;
};
