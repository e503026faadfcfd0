#pragma once
// Ends the document servers a batch started (LibreOffice); runs at the end of every batch.

namespace tw {

struct BatchContext;

void CloseServers(BatchContext& ctx);

} // namespace tw
