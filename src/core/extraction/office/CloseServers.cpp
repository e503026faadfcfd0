#include "CloseServers.h"

#include "libreoffice/ConversionServer.h"
#include "batch/BatchContext.h"

namespace tw {

void CloseServers(BatchContext& ctx)
{
    const std::shared_ptr<IConversionServer> server =
        std::atomic_exchange(&ctx.conversionServer, std::shared_ptr<IConversionServer>());
    if (server)
        server->close();
}

} // namespace tw
