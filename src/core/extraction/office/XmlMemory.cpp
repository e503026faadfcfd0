// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "XmlMemory.h"

#include <pugixml.hpp>

#include <atomic>
#include <cstdlib>

namespace tw {

namespace {

// One per thread; lives until the thread has ended and every block it handed out is freed,
// so a document freed elsewhere still finds its account.
struct Account {
    std::atomic<qint64> bytes{0};
    std::atomic<qint64> refs{1};  // the thread itself, plus one per live block

    void release()
    {
        if (refs.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete this;
    }
};

struct ThreadAccount {
    Account* account = new Account;
    ~ThreadAccount() { account->release(); }
};

Account* threadAccount()
{
    thread_local ThreadAccount holder;
    return holder.account;
}

// Each block starts with its account and size; 16 bytes keep the caller's data aligned as
// malloc's own.
struct alignas(16) Header {
    Account* account;
    size_t size;
};

void* countedAllocate(size_t size)
{
    Account* a = threadAccount();
    if (a->bytes.load(std::memory_order_relaxed) + qint64(size) > kMaxXmlMemory)
        return nullptr;
    void* raw = std::malloc(sizeof(Header) + size);
    if (!raw)
        return nullptr;
    auto* h = static_cast<Header*>(raw);
    h->account = a;
    h->size = size;
    a->bytes.fetch_add(qint64(size), std::memory_order_relaxed);
    a->refs.fetch_add(1, std::memory_order_relaxed);
    return h + 1;
}

void countedDeallocate(void* p)
{
    if (!p)
        return;
    Header* h = static_cast<Header*>(p) - 1;
    Account* a = h->account;
    a->bytes.fetch_sub(qint64(h->size), std::memory_order_relaxed);
    std::free(h);
    a->release();
}

// Installed while the program loads, before anything can have been allocated the plain way
// (a block must be freed by the allocator that made it).
const bool kInstalled = [] {
    pugi::set_memory_management_functions(countedAllocate, countedDeallocate);
    return true;
}();

} // namespace

qint64 XmlMemoryInUse() { return threadAccount()->bytes.load(std::memory_order_relaxed); }

void* AllocateXmlBuffer(size_t bytes)
{
    return pugi::get_memory_allocation_function()(bytes);
}

void FreeXmlBuffer(void* p) { pugi::get_memory_deallocation_function()(p); }

} // namespace tw
