// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "UpdateCheck.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace tw::gui {

namespace {
// Transfer timeout in milliseconds (15 s): if no data moves for this long, the reply ends with an
// error and the outcome is Failed.
constexpr int kTimeoutMs = 15000;
}

UpdateCheck::UpdateCheck(QObject* parent) : QObject(parent), m_net(new QNetworkAccessManager(this))
{
    // No proxy, no cookies: one plain request to the update address.
    m_net->setProxy(QNetworkProxy::NoProxy);
    m_net->setCookieJar(nullptr);
}

bool UpdateCheck::isSameVersion(const QByteArray& answer, const QString& currentVersion)
{
    return QString::fromUtf8(answer).trimmed() == currentVersion;
}

void UpdateCheck::start(const QString& url, const QString& currentVersion)
{
    // One request at a time: a start while a reply is pending is ignored and emits nothing.
    if (m_reply)
        return;
    QNetworkRequest request{QUrl(url)};
    request.setRawHeader("Accept", "text/html, */*");
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Tallywise/%1").arg(currentVersion));
    // Cookie loading and saving are set to manual, so none are sent with or stored from this
    // request.
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setTransferTimeout(kTimeoutMs);
    QNetworkReply* reply = m_net->get(request);
    m_reply = reply;
    connect(reply, &QNetworkReply::finished, this, [this, reply, currentVersion] {
        // deleteLater keeps the reply usable for the rest of this handler. Clearing m_reply first
        // makes running() false and lets start run again even from a slot connected to finished.
        reply->deleteLater();
        m_reply = nullptr;
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // Status 0 (no HTTP status) is accepted, but any other HTTP status than 200 fails: a 404
        // page gives Failed with the reply's error text, never a version comparison.
        if (reply->error() != QNetworkReply::NoError || (status != 0 && status != 200)) {
            emit finished(Outcome::Failed, reply->errorString());
            return;
        }
        const QByteArray answer = reply->readAll();
        const bool same = isSameVersion(answer, currentVersion);
        emit finished(same ? Outcome::UpToDate : Outcome::OtherVersion, QString::fromUtf8(answer).trimmed());
    });
}

} // namespace tw::gui
