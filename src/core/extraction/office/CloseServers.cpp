#include "CloseServers.h"

#include "libreoffice/ConversionServer.h"
#include "workflow/BatchContext.h"

namespace tw {

void CloseServers(BatchContext& ctx)
{
    if (ctx.host && !ctx.OleProcessing)
        ctx.host->DoProgress(QStringLiteral("Closing applications servers. Please wait..."), 1, 1);
    const std::shared_ptr<IConversionServer> server =
        std::atomic_exchange(&ctx.conversionServer, std::shared_ptr<IConversionServer>());
    if (server)
        server->close();
}

} // namespace tw
