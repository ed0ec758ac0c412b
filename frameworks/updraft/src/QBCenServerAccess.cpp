#include <updraft/QBCenServerAccess.h>

#include <updraft/QBCenResources.h>
#include <updraft/QBCenServerURL.h>

#include <qburlconnection/QBURLConnectionCore.h>

QBCenServerAccess::QBCenServerAccess(std::optional<platform::URL> url)
    : m_url(std::move(url))
{
}

QBCenServerAccess::QBCenServerAccess(unsigned urlMode, unsigned ctiCategory)
    : m_url(QBCenServerURL(QBCenResources::centralizationLanguageCode(), ctiCategory, urlMode,
        QBCenServerURL::productCategoriesForCTI(ctiCategory)).url())
{
}

void QBCenServerAccess::access(Success success, Failure failure) const
{
    if (!m_url) {
        QBURLConnectionCore::runInBackground([failure] {
            if (failure)
                failure(platform::Error(QBURLResponse::errorDomain, QBURLResponse::BadRequest, "no request URL"));
        });
        return;
    }
    QBURLConnectionCore core;
    core.connectionWithGet(*m_url, platform::Value(), QBURLRequest::ReloadIgnoringLocalCacheData,
        [success](std::shared_ptr<QBURLResponse> response) {
            if (success)
                success(response->responseString());
        },
        [failure](std::shared_ptr<QBURLResponse> response) {
            if (failure)
                failure(response->error().value_or(platform::Error(QBURLResponse::errorDomain, 0, "request failed")));
        });
}
