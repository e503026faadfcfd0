// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "CloseServers.h"

#include "libreoffice/ConversionServer.h"
#include "batch/BatchContext.h"

namespace tw {

void CloseServers(BatchContext& ctx)
{
    // The atomic swap with an empty pointer hands the server to one caller only, so a repeated or
    // concurrent call gets null and closes nothing.
    const std::shared_ptr<IConversionServer> server =
        std::atomic_exchange(&ctx.conversionServer, std::shared_ptr<IConversionServer>());
    if (server)
        server->close();
}

} // namespace tw
