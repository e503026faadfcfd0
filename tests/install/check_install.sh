#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tallywise developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a temporary DESTDIR and checks what a user gets: the files and
# where they go, the desktop entry, AppStream data and manual pages as their own tools read
# them, the D-Bus service naming the installed program, bash completion, and the first start
# of the installed command-line program filling a new user's folders.
# Usage: check_install.sh BUILD_DIR VERSION
set -euo pipefail
build=$1
version=$2
src=$(cd "$(dirname "$0")/../.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
root=$tmp/root
usr=$root/usr
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
need() { [ -e "$1" ] || fail "missing ${1#"$root"}"; }

DESTDIR=$root cmake --install "$build" --prefix /usr >"$tmp/install.log" || { cat "$tmp/install.log"; exit 1; }

# Programs and the share folder.
[ -x "$usr/bin/tallywise-cli" ] || fail "tallywise-cli is not installed as a program"
share=$usr/share/tallywise
for f in program/Statistics.txt program/Statistics.htm program/Invoice.dotx program/Tallywise.html \
         program/Help/TemplateTags.htm program/Help/InvoiceTags.htm program/Help/Tallywise32.bmp \
         templates/Default.htm templates/Detailed.htm templates/Quote.htm templates/Analysis.htm; do
    need "$share/$f"
done
ls "$share"/program/Scripts/*.tas >/dev/null 2>&1 || fail "no analysis scripts in $share/program/Scripts"
grep -q 'Help/TemplateTags.htm' "$share/program/Tallywise.html" || fail "the help page does not link the tag help"

# Nothing lands outside the install manifest (so an uninstall by the manifest is complete).
(cd "$root" && find . -type f -o -type l | sed 's|^\.||' | sort) >"$tmp/files"
sed "s|^$root||" "$build/install_manifest.txt" | sort >"$tmp/manifest"
untracked=$(comm -23 "$tmp/files" "$tmp/manifest")
[ -z "$untracked" ] || fail "installed but not in the manifest: $untracked"

# Version: four numbers, the project's.
v=$("$usr/bin/tallywise-cli" --version | head -n 1)
"$usr/bin/tallywise-cli" --version | grep -q '^License GPL-3.0-or-later' || fail "tallywise-cli --version names no licence"
[[ $v =~ ^tallywise-cli\ ([0-9]+\.[0-9]+\.[0-9]+\.[0-9]+)$ ]] || fail "--version prints '$v'"
[ "${BASH_REMATCH[1]:-}" = "$version" ] || fail "--version prints '$v', the project is $version"

# Manual pages: render without warnings; the CLI page names every flag the CLI knows.
man1=$usr/share/man/man1
need "$man1/tallywise-cli.1.gz"
for page in "$man1"/*.1.gz; do
    MANWIDTH=80 man --warnings -l "$page" >"$tmp/page.txt" 2>"$tmp/man.err" || fail "man -l $page failed"
    [ ! -s "$tmp/man.err" ] || fail "man -l $(basename "$page"): $(cat "$tmp/man.err")"
    grep -q '^NAME' "$tmp/page.txt" || fail "$(basename "$page") has no NAME section"
done
MANWIDTH=200 man -l "$man1/tallywise-cli.1.gz" 2>/dev/null >"$tmp/cli-page.txt"
grep -q '"<Default template>"' "$tmp/cli-page.txt" || fail "tallywise-cli.1 lost the text \"<Default template>\""
see_also=$(sed -n '/^SEE ALSO/,/^[A-Z]/p' "$tmp/cli-page.txt")
[[ $see_also == *"tallywise(1)"* && $see_also != *"tallywise-cli(1)"* ]] ||
    fail "tallywise-cli.1 SEE ALSO: $see_also"
commands=$("$usr/bin/tallywise-cli" --help | awk '/^Commands:/ {on=1; next} on && /^$/ {exit} on {print $1}')
[ -n "$commands" ] || fail "tallywise-cli --help lists no commands"
for command in $commands; do
    "$usr/bin/tallywise-cli" "$command" --help >/dev/null 2>&1 || continue  # "help" has no help of its own
    for flag in $(TALLYWISE_SHARE=$tmp/none "$usr/bin/tallywise-cli" $command --help | grep -o -- '--[a-z][a-z0-9-]*' | sort -u); do
        case $flag in --help | --help-all) continue ;; esac
        grep -q -- "$flag" "$tmp/cli-page.txt" || fail "tallywise-cli.1 does not mention $command $flag"
    done
done

# Desktop entry and AppStream data, from the source tree and, with the desktop program, installed.
# The AppStream id and homepage are the build's settings, filled into the metainfo.
app=$(sed -n 's/^TALLYWISE_APP_ID:[A-Z]*=//p' "$build/CMakeCache.txt")
homepage=$(sed -n 's/^TALLYWISE_HOMEPAGE:[A-Z]*=//p' "$build/CMakeCache.txt")
metainfo=$build/generated/$app.metainfo.xml
desktop-file-validate "$src/resources/desktop/tallywise.desktop" || fail "desktop-file-validate tallywise.desktop"
appstreamcli validate --no-net "$metainfo" >"$tmp/as.log" 2>&1 ||
    fail "appstreamcli validate: $(cat "$tmp/as.log")"
grep -q "<id>$app</id>" "$metainfo" && grep -q "<url type=\"homepage\">$homepage</url>" "$metainfo" &&
    grep -q '<project_license>GPL-3.0-or-later</project_license>' "$metainfo" ||
    fail "the metainfo does not carry the build's id, homepage and licence"
grep -q "<release version=\"$version\"" "$metainfo" ||
    fail "the AppStream releases do not list version $version"
gui_files=("$usr/share/applications/tallywise.desktop" "$usr/share/metainfo/$app.metainfo.xml"
           "$usr/share/dbus-1/services/Tallywise.Engine.service" "$man1/tallywise.1.gz"
           "$usr/share/icons/hicolor/scalable/apps/tallywise.svg")
for size in 16 22 24 32 48 64 128 256; do
    gui_files+=("$usr/share/icons/hicolor/${size}x${size}/apps/tallywise.png")
done
if [ -x "$usr/bin/tallywise" ]; then
    for f in "${gui_files[@]}"; do need "$f"; done
    desktop-file-validate "$usr/share/applications/tallywise.desktop" || fail "installed desktop entry is invalid"
    appstreamcli validate --no-net "$usr/share/metainfo/$app.metainfo.xml" >/dev/null 2>&1 || fail "installed metainfo is invalid"
    exec_line=$(grep '^Exec=' "$usr/share/dbus-1/services/Tallywise.Engine.service")
    [ "$exec_line" = "Exec=/usr/bin/tallywise -Embedding" ] || fail "D-Bus service: '$exec_line'"
    grep -qx 'Name=Tallywise.Engine' "$usr/share/dbus-1/services/Tallywise.Engine.service" || fail "D-Bus service name"
    for size in 16 48 256; do
        file "$usr/share/icons/hicolor/${size}x${size}/apps/tallywise.png" | grep -q "$size x $size" ||
            fail "icon ${size}x${size} has another size"
    done
    # Answered without a display, and without waiting for a window.
    gv=$(env -u DISPLAY -u WAYLAND_DISPLAY timeout 20 "$usr/bin/tallywise" --version 2>&1) || true
    [ "$(head -n 1 <<<"$gv")" = "tallywise $version" ] && grep -q '^License GPL-3.0-or-later' <<<"$gv" ||
        fail "tallywise --version prints '$gv'"
    gh=$(env -u DISPLAY -u WAYLAND_DISPLAY timeout 20 "$usr/bin/tallywise" --help 2>&1) || true
    [[ $gh == "Usage: tallywise "* ]] || fail "tallywise --help prints '$gh'"
    # Its first start fills the user's folders before any window shows (ended after a moment).
    TALLYWISE_HOME=$tmp/guihome QT_QPA_PLATFORM=offscreen timeout 5 "$usr/bin/tallywise" >/dev/null 2>&1 || true
    [ -f "$tmp/guihome/Statistics.txt" ] && [ -f "$tmp/guihome/Tallywise/Templates/Quote.htm" ] ||
        fail "the desktop program's first start did not fill the user's folders"
    MANWIDTH=200 man -l "$man1/tallywise.1.gz" 2>/dev/null >"$tmp/gui-page.txt"
    for switch in $(grep -o -- ' -[A-Za-z-]*' <<<"$gh" | sort -u); do
        grep -q -- "$switch" "$tmp/gui-page.txt" || fail "tallywise.1 does not mention $switch"
    done
else
    # Without the desktop program nothing may point at it.
    for f in "${gui_files[@]}"; do [ ! -e "$f" ] || fail "${f#"$root"} installed without the desktop program"; done
fi

# Bash completion, read from the installed program's help.
completion=$usr/share/bash-completion/completions/tallywise-cli
need "$completion"
if [ -f /usr/share/bash-completion/bash_completion ]; then
    got=$(PATH=$usr/bin:$PATH TALLYWISE_HOME=$tmp/completion bash -c '
        source /usr/share/bash-completion/bash_completion
        source "$1"
        complete_line() {
            COMP_WORDS=("$@"); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); COMP_LINE="$*"; COMP_POINT=${#COMP_LINE}
            COMPREPLY=(); _tallywise_cli; echo "${COMPREPLY[*]}"
        }
        complete_line tallywise-cli ""
        complete_line tallywise-cli count --form
        complete_line tallywise-cli count --page-unit sen
        complete_line tallywise-cli templates ""
        complete_line tallywise-cli help ""
        complete_line tallywise-cli count -
        complete_line tallywise-cli templates show ""' _ "$completion")
    # Commands and actions come from the help, so check for some of them, not all.
    [[ $(sed -n 1p <<<"$got") == *count*templates*--version* ]] &&
    [ "$(sed -n 2p <<<"$got")" = --format ] &&
    [ "$(sed -n 3p <<<"$got")" = sentences ] &&
    [[ $(sed -n 4p <<<"$got") == *list*show*create* ]] &&
    [[ " $(sed -n 5p <<<"$got") " == *" count "*" templates "* && " $(sed -n 5p <<<"$got") " != *" help "* ]] &&
    [[ " $(sed -n 6p <<<"$got") " == *" -j "* && " $(sed -n 6p <<<"$got") " == *" --format "* ]] &&
    [[ " $(sed -n 6p <<<"$got") " != *" --list "* ]] &&  # a flag its descriptions mention, not its own
    ! grep -q '^[^-]\| [^-]' <<<"$(sed -n 6p <<<"$got")" &&
    [[ " $(sed -n 7p <<<"$got") " == *" Quote "* && " $(sed -n 7p <<<"$got") " == *" default "* ]] ||
        fail "bash completion gave:
$got"
fi

# First start of the installed program: a new user's folders are filled from share.
home=$tmp/home
printf 'one "two three" four. "five"\n' >"$tmp/quoted.txt"
TALLYWISE_HOME=$home "$usr/bin/tallywise-cli" count --format csv "$tmp/quoted.txt" >"$tmp/all.csv"
need "$home/Statistics.txt"
need "$home/Tallywise.html"
need "$home/Tallywise/Templates/Quote.htm"
cmp -s "$share/program/Invoice.dotx" "$home/Invoice.dotx" || fail "the invoice template was not copied"
words=$(TALLYWISE_HOME=$home "$usr/bin/tallywise-cli" count --format csv \
    --script "$home/Scripts/Quoted-text-only.tas" "$tmp/quoted.txt" | sed -n 2p | cut -d, -f1)
[ "$words" = 3 ] || fail "the shipped script Quoted-text-only.tas counted '$words' words, not 3"
templates=$(TALLYWISE_HOME=$home "$usr/bin/tallywise-cli" templates list | tr '\n' ' ')
[[ $templates == *Quote.htm* ]] || fail "the shipped templates are not listed: $templates"
# The shipped statistics template writes what the built-in text writes.
TALLYWISE_HOME=$home "$usr/bin/tallywise-cli" count --stats "$tmp/seeded.txt" "$tmp/quoted.txt" >/dev/null
TALLYWISE_HOME=$tmp/bare TALLYWISE_SHARE=$tmp/none "$usr/bin/tallywise-cli" count --stats "$tmp/builtin.txt" "$tmp/quoted.txt" >/dev/null
[ ! -e "$tmp/bare/Statistics.txt" ] || fail "a missing share folder still seeded"
cmp -s "$tmp/seeded.txt" "$tmp/builtin.txt" || fail "the shipped Statistics.txt writes other text than the built-in one"
# An edited copy survives the next start.
printf 'my statistics %%words%%\r\n' >"$home/Statistics.txt"
TALLYWISE_HOME=$home "$usr/bin/tallywise-cli" --version >/dev/null
grep -q 'my statistics' "$home/Statistics.txt" || fail "a later start overwrote the user's Statistics.txt"

# Readers with heavy libraries are modules loaded with the first file that needs them:
# installed, found by the installed program, and not linked at start.
need "$usr/lib/tallywise/tallywise-pdf.so"
need "$usr/lib/tallywise/tallywise-ole.so"
need "$usr/lib/tallywise/tallywise-zip.so"
need "$usr/lib/tallywise/tallywise-libxml2.so"
for lib in poppler libzip libcrypto libxml2; do
    ldd "$usr/bin/tallywise-cli" | grep -q "$lib" && fail "tallywise-cli links $lib at start"
done
python3 - "$tmp/page.pdf" <<'PDF'
import sys
content = b"BT /F1 12 Tf 72 720 Td (Three short words.) Tj ET"
objects = [b"<< /Type /Catalog /Pages 2 0 R >>", b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
           b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R"
           b" /Resources << /Font << /F1 5 0 R >> >> >>",
           b"<< /Length %d >>\nstream\n%s\nendstream" % (len(content), content),
           b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"]
pdf, offsets = b"%PDF-1.4\n", []
for i, o in enumerate(objects):
    offsets.append(len(pdf))
    pdf += b"%d 0 obj\n%s\nendobj\n" % (i + 1, o)
xref = len(pdf)
pdf += b"xref\n0 6\n0000000000 65535 f \n" + b"".join(b"%010d 00000 n \n" % o for o in offsets)
pdf += b"trailer\n<< /Size 6 /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % xref
open(sys.argv[1], "wb").write(pdf)
PDF
pdfwords=$(TALLYWISE_HOME=$home "$usr/bin/tallywise-cli" count --format csv "$tmp/page.pdf" | sed -n 2p | cut -d, -f1)
[ "$pdfwords" = 3 ] || fail "the installed program counted '$pdfwords' words in a PDF of three"
python3 - "$tmp/page.docx" <<'DOCX'
import sys, zipfile
w = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("[Content_Types].xml", '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
               '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
               '<Default Extension="xml" ContentType="application/xml"/>'
               '<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/></Types>')
    z.writestr("_rels/.rels", '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
               '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/></Relationships>')
    z.writestr("word/document.xml", '<w:document xmlns:w="%s"><w:body><w:p><w:r><w:t>Four short words here.</w:t></w:r></w:p></w:body></w:document>' % w)
DOCX
docxwords=$(TALLYWISE_HOME=$home "$usr/bin/tallywise-cli" count --format csv "$tmp/page.docx" | sed -n 2p | cut -d, -f1)
[ "$docxwords" = 4 ] || fail "the installed program counted '$docxwords' words in a .docx of four"

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "install layout: all checks passed"
