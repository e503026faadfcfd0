// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The memory that parsed XML may take. pugixml allocates through functions installed here
// when the program loads, which count what each thread holds; an allocation past the thread's budget fails, and the
// parse then ends with status_out_of_memory instead of taking the machine's memory.

#include <QtGlobal>

#include <cstddef>

namespace tw {

// What the XML documents alive in one thread may hold together (nodes, names, the text).
constexpr qint64 kMaxXmlMemory = qint64(768) << 20;

// Bytes of XML memory the calling thread holds now.
qint64 XmlMemoryInUse();

// An uninitialised buffer from the counted allocator, for pugi::xml_document::load_buffer_inplace_own;
// null when the thread's budget would be exceeded.
void* AllocateXmlBuffer(size_t bytes);
void FreeXmlBuffer(void* p);

} // namespace tw
