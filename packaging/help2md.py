#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Tallywise developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Fills a manual page written in Markdown with the help that tallywise-cli prints itself,
so that the page lists exactly the commands and flags the program accepts.

Directives, each alone on a line of the source:
  {{usage}}             the "Usage:" lines of the program, or of each of its commands
  {{commands}}          the command list of 'PROGRAM --help'
  {{command-sections}}  a section per command with what 'PROGRAM CMD --help' prints
  {{help}}              what 'PROGRAM --help' prints after its usage
  {{help CMD}}          what 'PROGRAM CMD --help' prints after its usage
"""
import argparse
import os
import re
import subprocess
import sys

SECTION = re.compile(r'^([A-Z][A-Za-z ]*):$')          # "Options:", "Actions:", ...
LABEL = re.compile(r'^[A-Z][\w ]*(?: for [^:]+)?: ')   # "Rating types: ..."
MARKDOWN_SPECIAL = re.compile(r'([\\`*_\[\]<>#|])')


def run_help(cli, args):
    env = dict(os.environ, LC_ALL='C', COLUMNS='80')
    out = subprocess.run([cli] + args, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                         text=True, timeout=60)
    if out.returncode != 0:
        sys.exit('help2md: %s %s failed (%d): %s' % (cli, ' '.join(args), out.returncode, out.stderr))
    return out.stdout


def escape(text):
    return MARKDOWN_SPECIAL.sub(r'\\\1', text)


def term_markdown(term):
    """'-j, --jobs <N>' -> '**-j**, **--jobs** *\\<N\\>*'; 'create NAME [options]' likewise."""
    parts = []
    for word in re.split(r'(\s+|, )', term):
        if not word or word.isspace() or word == ', ':
            parts.append(word)
        elif word.startswith('-') or re.fullmatch(r'[a-z][a-z-]*', word):
            parts.append('**%s**' % escape(word))
        else:
            parts.append('*%s*' % escape(word))
    return ''.join(parts)


def split_blocks(text):
    blocks, current = [], []
    for line in text.splitlines():
        if line.strip():
            current.append(line.rstrip())
        elif current:
            blocks.append(current)
            current = []
    if current:
        blocks.append(current)
    return blocks


def desc_column(line):
    """Where the description starts: after the first gap of two or more spaces."""
    m = re.match(r'^(\s*\S.*?\S?)(\s{2,})(\S)', line)
    return m.start(3) if m else None


def parse_items(lines):
    """Two-column help lines into [(indent, term, description)], joining wrapped lines."""
    items = []
    columns = {}  # indentation -> description column, learnt from its first line
    for line in lines:
        indent = len(line) - len(line.lstrip())
        first = columns[min(columns)] if columns else None
        if items and first is not None and line[:first].strip() == '':
            i, t, d = items[-1]  # a wrapped description
            items[-1] = (i, t, (d + ' ' + line.strip()).strip())
            continue
        if items and not items[-1][2] and indent > items[-1][0] + 2 and not line.lstrip().startswith('-'):
            i, t, d = items[-1]  # the synopsis filled its line; the description follows below
            columns.setdefault(i, indent)
            items[-1] = (i, t, line.strip())
            continue
        if items and items[-1][1].count('<') > items[-1][1].count('>'):
            i, t, d = items[-1]  # the value list of the previous flag went on in its column
            col = columns[i]
            items[-1] = (i, t + line[:col].strip(), (d + ' ' + line[col:].strip()).strip())
            continue
        if indent not in columns:
            col = desc_column(line)
            if col is None:
                items.append((indent, line.strip(), ''))
                continue
            columns[indent] = col
        col = columns[indent]
        if splits_at(line, col):
            items.append((indent, line[:col].strip(), line[col:].strip()))
        else:  # a synopsis too long for its column; the description follows below
            items.append((indent, line.strip(), ''))
    return items


def splits_at(line, col):
    """Whether the description starts at col on this line: after a gap of two spaces, or
    after one where Qt wrapped a value list inside the flag column."""
    if len(line) <= col or line[col] == ' ':
        return len(line) <= col
    if line[col - 2:col] == '  ':
        return True
    head = line[:col - 1]
    return line[col - 1] == ' ' and head.count('<') > head.count('>')


def items_markdown(items):
    out = []
    top = min(i for i, _, _ in items)
    for indent, term, desc in items:
        pad = '' if indent == top else '    '
        if pad and out and not out[-1].startswith('    '):
            out.append('')
        out.append('%s%s' % (pad, term_markdown(term)))
        out.append('%s:   %s' % (pad, escape(desc) if desc else '\\ '))
        out.append('')
    return out


def help_markdown(text):
    """A command's help after its usage line: sections become definition lists, the rest
    paragraphs; an "Exit status:" paragraph gets a heading of its own."""
    out = []
    for block in split_blocks(text):
        if block[0].startswith('Usage:'):
            block = [l for l in block[1:] if not l.startswith(' ' * 4)]
            if not block:
                continue
            out += [escape(' '.join(l.strip() for l in block)), '']
            continue
        m = SECTION.match(block[0])
        if m:
            items = parse_items(block[1:])
            if m.group(1) == 'Options':  # Qt's own --help and --help-all say nothing here
                items = [it for it in items if not re.match(r'(-h, )?--help(-all)?$', it[1])]
            out += ([] if m.group(1) == 'Options' else ['**%s**' % m.group(1), '']) + items_markdown(items)
            continue
        paragraphs = []
        for line in block:
            line = line.strip()
            if paragraphs and not LABEL.match(line) and not paragraphs[-1].endswith('.'):
                paragraphs[-1] += ' ' + line
            else:
                paragraphs.append(line)
        for p in paragraphs:
            if p.startswith('Exit status:'):
                out += ['## Exit status', '', escape(p[len('Exit status:'):].strip()), '']
            else:
                out += [escape(p), '']
    return out


def usage_of(text):
    """The synopsis lines of a help text: "Usage: a b" and the lines that continue it."""
    for block in split_blocks(text):
        if block[0].startswith('Usage:'):
            first = block[0][len('Usage:'):]
            rest = [l for l in block[1:] if l.startswith(' ' * 4)]
            return [' '.join(l.split()) for l in [first] + rest]
    return []


def command_help(cli, command):
    """'PROGRAM CMD --help', or None for a command without help of its own (like 'help')."""
    env = dict(os.environ, LC_ALL='C', COLUMNS='80')
    out = subprocess.run([cli, command, '--help'], env=env, stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL, text=True, timeout=60)
    return out.stdout if out.returncode == 0 and usage_of(out.stdout) else None


def usage_lines(cli, commands):
    top = run_help(cli, ['--help'])
    lines = []
    for c in commands:
        text = command_help(cli, c)
        lines += usage_of(text) if text else []
    if not commands:
        lines = usage_of(top)
    name = os.path.basename(cli)
    if not any('--version' in l for l in lines):
        lines.append('%s --version | --help' % name)
    return ['\\\n'.join(term_markdown(l) for l in lines), '']


def command_items(cli):
    for block in split_blocks(run_help(cli, ['--help'])):
        if block[0] == 'Commands:':
            return parse_items(block[1:])
    return []


def command_sections(cli, commands):
    out = []
    for c in commands:
        text = command_help(cli, c)
        if text:
            out += ['# %s %s' % (os.path.basename(cli), c), ''] + help_markdown(text)
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--cli', required=True)
    ap.add_argument('--input', required=True)
    ap.add_argument('--output', required=True)
    a = ap.parse_args()
    commands = [term.split()[0] for _, term, _ in command_items(a.cli)]
    out = []
    with open(a.input, encoding='utf-8') as f:
        for line in f.read().splitlines():
            directive = re.fullmatch(r'\{\{([\w-]+)(?: (\S+))?\}\}', line.strip())
            if not directive:
                out.append(line)
            elif directive.group(1) == 'usage':
                out += usage_lines(a.cli, commands)
            elif directive.group(1) == 'commands':
                out += items_markdown(command_items(a.cli))
            elif directive.group(1) == 'command-sections':
                out += command_sections(a.cli, commands)
            elif directive.group(1) == 'help':
                args = [directive.group(2)] if directive.group(2) else []
                out += help_markdown(run_help(a.cli, args + ['--help']))
            else:
                sys.exit('help2md: unknown directive ' + line)
    with open(a.output, 'w', encoding='utf-8') as f:
        f.write('\n'.join(out) + '\n')


if __name__ == '__main__':
    main()
