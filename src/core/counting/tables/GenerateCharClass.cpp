// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the tables of CharClass.h as C++ source (run by the build): filled at run time they
// cost a start more than counting a short text, and a short text reads only a few of their pages.
//
// usage: tw-gen-charclass OUTPUT.cpp
#include "counting/CharClassRules.h"

#include <cstdio>

namespace {

template <typename T> void writeTable(std::FILE* out, const char* declaration, T (*entry)(char16_t))
{
    std::fprintf(out, "%s[65536] = {\n", declaration);
    for (uint32_t u = 0; u < 65536; ++u)
        std::fprintf(out, "0x%x,%s", unsigned(entry(char16_t(u))), u % 16 == 15 ? "\n" : "");
    std::fprintf(out, "};\n\n");
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: tw-gen-charclass OUTPUT.cpp\n");
        return 2;
    }
    std::FILE* out = std::fopen(argv[1], "w");
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }
    std::fprintf(out,
                 "// Written by tw-gen-charclass from Qt %s's character data.\n"
                 "#include \"counting/CharClass.h\"\n\nnamespace tw::charclass {\n\n",
                 qVersion());
    writeTable(out, "extern const uint8_t kClassTable", tw::charclass::ClassOf);
    writeTable(out, "extern const char16_t kLowerTable", tw::charclass::LowerOf);
    std::fprintf(out, "} // namespace tw::charclass\n");
    return std::fclose(out) == 0 ? 0 : 1;
}
