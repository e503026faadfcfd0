#include "ZipLibrary.h"

#include "FormatModule.h"

namespace tw {

const ZipFunctions* ZipLibrary(QString* error)
{
    static FormatModule module("tallywise-zip", "zip package support");
    return ModuleTable<ZipFunctions>(module, "tallywise_zip_functions", error);
}

}  // namespace tw
