// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Check for updates": the update address answers the newest version as plain text. The same
// version: "Current version of Tallywise is up to date!"; another: the product's page opens;
// no answer: the error window with "Connection to server failed!".

#include <QObject>
#include <QPointer>
#include <QString>

class QNetworkAccessManager;
class QNetworkReply;

namespace tw::gui {

class UpdateCheck : public QObject {
    Q_OBJECT
public:
    enum class Outcome { UpToDate, OtherVersion, Failed };

    explicit UpdateCheck(QObject* parent = nullptr);

    // Starts the request (one at a time); the outcome follows asynchronously.
    void start(const QString& url, const QString& currentVersion);
    bool running() const { return !m_reply.isNull(); }

    // Compares an answer with the program's version (the answer trimmed, case-sensitive).
    static bool isSameVersion(const QByteArray& answer, const QString& currentVersion);

signals:
    void finished(tw::gui::UpdateCheck::Outcome outcome, const QString& detail);

private:
    QNetworkAccessManager* m_net;
    QPointer<QNetworkReply> m_reply;
};

} // namespace tw::gui
