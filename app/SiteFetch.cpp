/*
 * Wraps tk::HttpReader::get with the shared timeout. A successful body is decoded by serverText
 * and passed to show, and a failure calls failed when one is given. fetchSitePage uses the view
 * both as the request's context and as the place the page goes.
 */
#include "SiteFetch.h"

#include "ServerText.h"

#include <QTextBrowser>

namespace app {

void fetchSiteText(tk::HttpReader& reader, const QUrl& address, QObject* context,
                   std::function<void(const QString& text)> show, std::function<void()> failed) {
    reader.get(
        address, SiteRequestTimeoutMs, context,
        [show = std::move(show), failed = std::move(failed)](const QByteArray& body, bool ok) {
            if (ok)
                show(serverText(body));
            else if (failed)
                failed();
        });
}

void fetchSitePage(tk::HttpReader& reader, const QUrl& address, QTextBrowser* view,
                   std::function<void()> failed) {
    fetchSiteText(
        reader, address, view, [view](const QString& html) { view->setHtml(html); },
        std::move(failed));
}

} // namespace app
