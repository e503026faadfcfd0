// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// libzip, with the cryptography and compression libraries it brings, costs a start more than
// all the rest of the program: it lives in the module tallywise-zip and is loaded with the
// first document package a program opens. Code that reads or writes zip packages calls libzip
// through the table of entry points the module hands out.

#include <QString>

#include <zip.h>

namespace tw {

// clang-format off
#define TW_ZIP_FUNCTIONS(X) \
    X(zip_close) X(zip_dir_add) X(zip_discard) X(zip_error_fini) X(zip_error_init) \
    X(zip_error_init_with_code) X(zip_error_strerror) X(zip_fclose) X(zip_file_add) \
    X(zip_file_strerror) X(zip_fopen_index) X(zip_fread) X(zip_get_name) X(zip_get_num_entries) \
    X(zip_open) X(zip_open_from_source) X(zip_set_file_compression) X(zip_source_buffer) \
    X(zip_source_buffer_create) X(zip_source_free) X(zip_source_zip) X(zip_stat_index) \
    X(zip_stat_init) X(zip_strerror)
// clang-format on

struct ZipFunctions {
#define TW_ZIP_MEMBER(name) decltype(&::name) name;
    TW_ZIP_FUNCTIONS(TW_ZIP_MEMBER)
#undef TW_ZIP_MEMBER
};

// The table, loading the module on the first call (thread-safe). Null when the module is
// missing or cannot be loaded; error then says why, in words for the file that needed it.
const ZipFunctions* ZipLibrary(QString* error = nullptr);

}  // namespace tw
