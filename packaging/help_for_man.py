#!/usr/bin/env python3
"""Runs a program and hands its --help to help2man in the layout help2man reads.

    help_for_man.py PROGRAM ARGS...

The programs print their forms as `usage: PROG ...`, each form wrapped onto lines indented
under it, and, for tiletable-sim, each form followed by what it does. help2man finds a synopsis
only in `Usage: PROG ...` with `  or:  PROG ...` lines, and an option only where two spaces part
it from its text. Anything else (a help already in that layout) passes through as it is.
"""
import re
import subprocess
import sys


def forms_and_rest(lines, program):
    """The usage forms, each one line, with the lines that say what each does, and the rest."""
    forms = []
    i = 0
    while i < len(lines):
        line = lines[i]
        head = re.match(r"^(usage: +|( +))" + re.escape(program) + r"( |$)", line)
        if not head:
            break
        indent = len(line) - len(line.lstrip()) if head.group(2) else len("usage: ")
        text = line[head.end():].strip()
        i += 1
        # Wrapped parts of the form start with a bracket, deeper than the form itself.
        while i < len(lines) and lines[i].lstrip().startswith("[") and \
                len(lines[i]) - len(lines[i].lstrip()) > indent:
            text += " " + lines[i].strip()
            i += 1
        says = []
        while i < len(lines) and lines[i].startswith(" " * (indent + 1)) and \
                not re.match(r"^ +" + re.escape(program) + r"( |$)", lines[i]):
            says.append(lines[i][indent:].rstrip())
            i += 1
        forms.append((text, says))
    return forms, lines[i:]


def split_options(lines):
    """An option whose name reaches the column of the texts gets its two spaces."""
    columns = [len(m.group(1)) for m in (re.match(r"^( +-\S.*?  +)\S", l) for l in lines) if m]
    if not columns:
        return lines
    column = max(set(columns), key=columns.count)
    out = []
    for line in lines:
        if re.match(r"^ +-", line) and len(line) > column and line[column - 1] == " " \
                and line[column - 2] != " ":
            line = line[:column - 1] + "  " + line[column:]
        out.append(line)
    return out


def reshape(text, program):
    lines = text.splitlines()
    forms, rest = forms_and_rest(lines, program)
    if not forms:
        return text
    out = []
    for n, (form, _) in enumerate(forms):
        out.append(("Usage: " if n == 0 else "  or:  ") + program + " " + form)
    out.append("")
    # Lines before the first option are what the program does, then the options.
    while rest and not re.match(r"^ +-", rest[0]):
        out.append(rest.pop(0).strip())
    if any(says for _, says in forms):
        out.append("")
        out.append("Commands:")
        for form, says in forms:
            if says:
                out.append("  " + program + " " + form)
                out.extend("        " + s for s in says)
                out.append("")
    if rest:
        out.append("")
        out.append("Options:")
        out.extend(split_options(rest))
    return "\n".join(out) + "\n"


def main():
    program_path, args = sys.argv[1], sys.argv[2:]
    run = subprocess.run([program_path] + args, capture_output=True, text=True, check=False)
    if args == ["--help"] and run.returncode == 0:
        program = program_path.rsplit("/", 1)[-1]
        sys.stdout.write(reshape(run.stdout, program))
    else:
        sys.stdout.write(run.stdout)
    sys.stderr.write(run.stderr)
    sys.exit(run.returncode)


if __name__ == "__main__":
    main()
