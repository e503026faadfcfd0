// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Writes a reproducible plain-text corpus of about the requested size (UTF-8): sentences of
// words drawn from a Zipf-like vocabulary, numbers, punctuation and line breaks. With DISTINCT,
// the words are drawn evenly from a vocabulary of that many distinct words instead (a big
// vocabulary: names, codes, a word list).
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <algorithm>
#include <random>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUTPUT MEGABYTES [SEED] [DISTINCT]\n", argv[0]);
        return 2;
    }
    const long long target = std::atoll(argv[2]) * 1024LL * 1024LL;
    std::mt19937_64 rng(argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 42);
    const long long distinct = argc > 4 ? std::atoll(argv[4]) : 0;
    std::vector<std::string> vocab;
    const char* letters = "etaoinshrdlcumwfgypbvkjxqz";
    for (long long i = 0; i < distinct; ++i) {
        // A few random letters, then the index in letters: every word differs from the others.
        std::string w;
        const int len = 1 + int(rng() % 5);
        for (int k = 0; k < len; ++k)
            w += letters[rng() % 26];
        for (long long v = i; v > 0 || w.size() == size_t(len); v /= 26)
            w += char('a' + v % 26);
        if (i % 17 == 0)
            w[0] = char(w[0] - 32);
        vocab.push_back(w);
    }
    for (int i = 0; distinct == 0 && i < 50000; ++i) {
        std::string w;
        const int len = 2 + int(rng() % 9);
        for (int k = 0; k < len; ++k)
            w += letters[std::min<int>(25, int(std::abs(std::normal_distribution<double>(0, 7)(rng))))];
        if (i % 17 == 0)
            w[0] = char(w[0] - 32);
        vocab.push_back(w);
    }
    std::vector<std::string> extras = {"na\xC3\xAFve", "Gr\xC3\xB6\xC3\x9F" "e", "caf\xC3\xA9", "\xD0\xB4\xD0\xBE\xD0\xBC"};
    std::FILE* f = std::fopen(argv[1], "wb");
    if (!f) {
        std::perror(argv[1]);
        return 1;
    }
    std::uniform_real_distribution<double> u(0, 1);
    long long written = 0;
    std::string line;
    while (written < target) {
        line.clear();
        const int sentences = 1 + int(rng() % 5);
        for (int s = 0; s < sentences; ++s) {
            const int words = 3 + int(rng() % 18);
            for (int k = 0; k < words; ++k) {
                const double r = u(rng);
                if (r < 0.04)
                    line += std::to_string(rng() % 100000);
                else if (r < 0.05)
                    line += extras[rng() % extras.size()];
                else if (distinct > 0)
                    line += vocab[size_t(rng() % vocab.size())];
                else
                    line += vocab[size_t(std::pow(u(rng), 3.0) * (vocab.size() - 1))];
                if (k + 1 < words)
                    line += (rng() % 13 == 0) ? ", " : " ";
            }
            line += (rng() % 7 == 0) ? "? " : ". ";
        }
        line += "\n";
        std::fwrite(line.data(), 1, line.size(), f);
        written += (long long)line.size();
    }
    std::fclose(f);
    return 0;
}
