#include "ZipLibrary.h"

#include "FormatModule.h"

namespace tw {

const ZipFunctions* ZipLibrary(QString* error)
{
    using TableFunction = const ZipFunctions* (*)();
    static FormatModule module("tallywise-zip", "zip package support");
    static const auto table = reinterpret_cast<TableFunction>(module.resolve("tallywise_zip_functions"));
    if (!table) {
        if (error)
            *error = module.error();
        return nullptr;
    }
    return table();
}

}  // namespace tw
