// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Ends the document servers a batch started (LibreOffice). The batch's end runs it through
// BatchContext::closeServersHook, set when the server starts (the batch shows the progress line).

namespace tw {

struct BatchContext;

void CloseServers(BatchContext& ctx);

} // namespace tw
