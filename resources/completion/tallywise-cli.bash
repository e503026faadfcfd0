# SPDX-FileCopyrightText: 2026 The Tallywise developers
# SPDX-License-Identifier: GPL-3.0-or-later
# bash completion for tallywise-cli. Commands, flags and their value lists are read from
# the program's own --help, so they always match the installed version.

_tallywise_cli_help()
{
    LC_ALL=C "$1" "${@:2}" --help 2>/dev/null
}

# The commands: the first word of each line of the "Commands:" block.
_tallywise_cli_commands()
{
    _tallywise_cli_help "$1" | awk '/^Commands:/ {on=1; next} on && /^$/ {exit} on && /^  [a-z]/ {print $1}'
}


# The flag synopses of a command's help, one a line ("--page-unit <characters|...>"), with
# value lists that the help wrapped inside the flag column joined again.
_tallywise_cli_terms()
{
    _tallywise_cli_help "$1" "$2" | awk '
        {
            if (open) {  # the value list went on in the flag column
                t = substr($0, 1, col - 1); gsub(/^ +| +$/, "", t); buf = buf t
            } else if (match($0, /^  +-/) && RLENGTH <= 9) {  # a flag, not a wrapped description
                if (!col && match($0, /[^ ]  +[^ ]/)) col = RSTART + RLENGTH - 1
                head = substr($0, 1, col - 2)
                wrapped = col && substr($0, col - 1, 1) == " " && gsub(/</, "<", head) > gsub(/>/, ">", head)
                if (col && (substr($0, col - 2, 2) == "  " || wrapped)) t = substr($0, 1, col - 1)
                else { t = $0; if (match(t, /[^ ]  +[^ ]/)) t = substr(t, 1, RSTART) }
                gsub(/^ +| +$/, "", t)
                if (buf != "") print buf
                buf = t
            } else next
            open = gsub(/</, "<", buf) > gsub(/>/, ">", buf)
        }
        END { if (buf != "") print buf }'
}

# The flags of a command: the words of its flag column ("-j, --jobs <N>" gives -j and --jobs),
# not the flags its descriptions mention.
_tallywise_cli_flags()
{
    _tallywise_cli_terms "$1" "$2" | awk '{
        for (i = 1; i <= NF; i++) { f = $i; sub(/,$/, "", f); if (f ~ /^--?[A-Za-z0-9]/) print f }
    }' | sort -u
}

# The report templates as the commands take them: "default" for the built-in one, the others
# without their extension.
_tallywise_cli_templates()
{
    "$1" templates list 2>/dev/null | sed -e 's/^<Default template>$/default/' -e 's/\.html\?$//'
}

# What a flag takes, as its synopsis names it ("<a|b|c>" or "a|b|c", "N", "<FILE>"), without
# the angle brackets; nothing for a switch.
_tallywise_cli_argument()
{
    _tallywise_cli_terms "$1" "$2" | awk -v flag="$3" '{
        for (i = 1; i < NF; i++) {
            f = $i; sub(/,$/, "", f)
            if (f == flag) { a = $(i + 1); gsub(/[<>]/, "", a); print a; exit }
        }
    }'
}

# The values a flag's description lists ("TYPE   The priced quantity: characters, lines, ...").
_tallywise_cli_choices()
{
    _tallywise_cli_help "$1" "$2" | awk -v flag="$3" '
        match($0, /^  +-/) && RLENGTH <= 9 {
            on = 0
            n = split($0, w, /[ ,]+/)
            for (i = 1; i <= n; i++) if (w[i] == flag) on = 1
        }
        /^$/ { on = 0 }
        on { text = text " " $0 }
        END {
            gsub(/  +/, " ", text)
            if (match(text, /: [a-z][a-z-]*(, [a-z][a-z-]*)+/)) {
                s = substr(text, RSTART + 2, RLENGTH - 2); gsub(/,/, "", s); print s
            }
        }'
}

_tallywise_cli()
{
    local cur prev words cword
    _init_completion || return
    local cli=${words[0]}
    local command=${words[1]}

    if [[ $cword -eq 1 ]]; then
        COMPREPLY=($(compgen -W "$(_tallywise_cli_commands "$cli") --help --version" -- "$cur"))
        return
    fi

    case $command in
    help)  # the commands whose options it prints
        [[ $cword -eq 2 ]] &&
            COMPREPLY=($(compgen -W "$(_tallywise_cli_commands "$cli" | grep -vx help)" -- "$cur"))
        return
        ;;
    templates)
        if [[ $cword -eq 2 ]]; then
            local actions
            actions=$(_tallywise_cli_help "$cli" templates |
                awk '/^Actions:/ {on=1; next} on && /^$/ {exit} on && /^  [a-z]/ {print $1}')
            COMPREPLY=($(compgen -W "$actions" -- "$cur"))
            return
        fi
        if [[ $cword -eq 3 && $cur != -* && ${words[2]} =~ ^(show|rename|delete)$ ]]; then
            local IFS=$'\n'
            COMPREPLY=($(compgen -W "$(_tallywise_cli_templates "$cli")" -- "$cur"))
            return
        fi
        ;;
    esac

    if [[ $prev == --template ]]; then
        local IFS=$'\n'
        COMPREPLY=($(compgen -W "$(_tallywise_cli_templates "$cli")" -- "$cur"))
        return
    fi
    if [[ $prev == -* ]]; then
        local argument
        argument=$(_tallywise_cli_argument "$cli" "$command" "$prev")
        case $argument in
        *[a-z]*\|*) COMPREPLY=($(compgen -W "${argument//|/ }" -- "$cur")); return ;;
        *FILE* | *PATH*) _filedir; return ;;
        ?*)  # a value the description may list; else a number or a text: nothing to offer
            COMPREPLY=($(compgen -W "$(_tallywise_cli_choices "$cli" "$command" "$prev")" -- "$cur"))
            return ;;
        esac
    fi
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$(_tallywise_cli_flags "$cli" "$command")" -- "$cur"))
        return
    fi
    _filedir
} && complete -F _tallywise_cli tallywise-cli
