// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Turns a plain-text corpus (one paragraph a line) into HTML or XML of the same text, with the
// markup real pages carry: headings, inline tags, links, entities, comments, scripts and style
// sheets for HTML; nested elements, attributes, CDATA and comments for XML.
#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 4 || (std::string(argv[1]) != "html" && std::string(argv[1]) != "xml")) {
        std::fprintf(stderr, "usage: %s html|xml INPUT.txt OUTPUT\n", argv[0]);
        return 2;
    }
    const bool html = std::string(argv[1]) == "html";
    std::FILE* in = std::fopen(argv[2], "rb");
    std::FILE* out = std::fopen(argv[3], "wb");
    if (!in || !out) {
        std::perror(!in ? argv[2] : argv[3]);
        return 1;
    }
    std::string line;
    long n = 0;
    auto emit = [out](const std::string& s) { std::fwrite(s.data(), 1, s.size(), out); };
    // Words between markup: every seventh space opens an inline tag, the next one closes it.
    auto inlineMarkup = [html](const std::string& text) {
        std::string r;
        int spaces = 0;
        bool open = false;
        for (char c : text) {
            if (c == '&')
                r += "&amp;";
            else if (c == '<')
                r += "&lt;";
            else if (c == ' ' && ++spaces % 7 == 0) {
                r += open ? (html ? "</b> " : "</em> ") : (html ? " <b>" : " <em>");
                open = !open;
            } else
                r += c;
        }
        if (open)
            r += html ? "</b>" : "</em>";
        return r;
    };
    emit(html ? "<!DOCTYPE html>\n<html><head><title>Corpus</title>\n<style>p { margin: 0 }</style>\n"
                "<script>var pages = 1; if (pages > 0) { pages++; }</script>\n</head><body>\n"
              : "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<corpus version=\"1\">\n");
    int c;
    while ((c = std::fgetc(in)) != EOF) {
        if (c != '\n') {
            line += char(c);
            continue;
        }
        ++n;
        const std::string id = std::to_string(n);
        if (html) {
            if (n % 50 == 1)
                emit("<h2 id=\"s" + id + "\">Section&nbsp;" + id + "</h2>\n<!-- section " + id + " -->\n");
            emit("<p class=\"para\">" + inlineMarkup(line) + " <a href=\"#s" + id + "\">&rarr;&nbsp;more</a></p>\n");
            if (n % 200 == 0)
                emit("<script type=\"text/javascript\">track(" + id + ", 'p<" + id + ">');</script>\n");
        } else {
            if (n % 50 == 1)
                emit(std::string(n > 1 ? "</section>\n" : "") + "<section id=\"s" + id + "\" title=\"Section " + id
                     + "\">\n<!-- section " + id + " -->\n");
            emit("<para n=\"" + id + "\" lang=\"en\"><text>" + inlineMarkup(line) + "</text></para>\n");
            if (n % 100 == 0)
                emit("<note><![CDATA[see <para " + id + "> & more]]></note>\n");
        }
        line.clear();
    }
    emit(html ? "</body></html>\n" : (n ? "</section>\n</corpus>\n" : "</corpus>\n"));
    std::fclose(in);
    return std::fclose(out) == 0 ? 0 : 1;
}
