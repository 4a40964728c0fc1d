#!/usr/bin/env python3
"""Checks every language's string table against the English one.

Usage: check_string_tables.py DIR [--list-ids] [--ids-header FILE] [--expect-languages N]

DIR holds one strings_<language>.rc per language; strings_en-US.rc is the reference. A table
fails when it is not valid UTF-8, lacks "#pragma code_page(65001)" as its first non-empty line
(the resource compiler would read it as Windows-1252), lacks an id of the English table or has
one the English table lacks, leaves a text empty that English gives, or has other printf
placeholders than English for an id (the code formats them in order).

--list-ids prints the English ids, one a line. --ids-header also checks that the named
constants of a C++ header and the English ids agree. --expect-languages fails when the
number of tables differs.

Exit status: 0 when every table is sound, 1 otherwise.
"""

import argparse
import os
import re
import sys

REFERENCE = "strings_en-US.rc"
TABLE_NAME = re.compile(r"^strings_.+\.rc$")
PRAGMA = re.compile(r"^\s*#\s*pragma\s+code_page\s*\(\s*65001\s*\)\s*$")
INCLUDE = re.compile(r"^\s*#\s*include\s*(<[^>]+>|\"[^\"]+\")\s*$")
# What CString::Format would take as a conversion. A lone "%" followed by a blank ("50 % of")
# is left alone on purpose: the space flag is not used by any of our formats.
PLACEHOLDER = re.compile(r"%(?:%|[-+#0]*(?:\d+|\*)?(?:\.(?:\d+|\*))?(?:I64|ll|l|h)?[sSdiuxXcCeEfgG])")
MEMORY_FLAGS = {"MOVEABLE", "FIXED", "PURE", "IMPURE", "PRELOAD", "LOADONCALL", "DISCARDABLE"}
SIMPLE_ESCAPES = {"n": "\n", "t": "\t", "r": "\r", "a": "\a", "b": "\b", "f": "\f", "v": "\v",
                  "\\": "\\"}


class Problems:
    def __init__(self):
        self.errors = []
        self.warnings = []

    def error(self, where, message):
        self.errors.append("%s: %s" % (where, message))

    def warning(self, where, message):
        self.warnings.append("%s: warning: %s" % (where, message))


class Table:
    def __init__(self, name):
        self.name = name
        self.language = None     # the LANGUAGE statement's two operands, as written
        self.entries = {}        # id -> (text, line)
        self.readable = False    # decoded and tokenised far enough to compare


def where(name, line=None):
    return name if line is None else "%s:%d" % (name, line)


def decode(name, data, problems):
    if data.startswith(b"\xef\xbb\xbf"):
        data = data[3:]   # the resource compiler accepts the mark; it carries no meaning here
    try:
        return data.decode("utf-8")
    except UnicodeDecodeError as e:
        line = data[:e.start].count(b"\n") + 1
        problems.error(where(name, line), "not valid UTF-8 (byte 0x%02x)" % data[e.start])
        return None


def read_string(name, text, pos, line, problems):
    """Reads the literal whose opening quote is at pos; returns (value, position after it)."""
    out = []
    i = pos + 1
    while True:
        if i >= len(text) or text[i] == "\n":
            problems.error(where(name, line), "string not closed on its line")
            return "".join(out), i
        c = text[i]
        if c == '"':
            if text.startswith('""', i):
                out.append('"')
                i += 2
                continue
            return "".join(out), i + 1
        if c != "\\":
            out.append(c)
            i += 1
            continue
        e = text[i + 1] if i + 1 < len(text) else ""
        if e in SIMPLE_ESCAPES:
            out.append(SIMPLE_ESCAPES[e])
            i += 2
        elif e == '"':
            problems.error(where(name, line), 'write a quote inside a string as "", not \\"')
            out.append('"')
            i += 2
        elif e in "01234567" and e:
            m = re.match(r"[0-7]{1,3}", text[i + 1:])
            out.append(chr(int(m.group(0), 8)))
            i += 1 + len(m.group(0))
        elif e in "xX" and e:
            m = re.match(r"[0-9A-Fa-f]{1,4}", text[i + 2:])
            if not m:
                problems.error(where(name, line), "\\x without hexadecimal digits")
                i += 2
                continue
            out.append(chr(int(m.group(0), 16)))
            i += 2 + len(m.group(0))
        else:
            problems.error(where(name, line), "unknown escape \\%s" % e)
            i += 2


def tokenise(name, text, problems):
    """Yields (kind, value, line); kinds: num, word, str, punct."""
    i, line, at_line_start = 0, 1, True
    n = len(text)
    while i < n:
        c = text[i]
        if c == "\n":
            line += 1
            i += 1
            at_line_start = True
            continue
        if c in " \t\r\f\v":
            i += 1
            continue
        if c == "#" and at_line_start:
            end = text.find("\n", i)
            end = n if end < 0 else end
            directive = text[i:end]
            if not (PRAGMA.match(directive) or INCLUDE.match(directive)):
                problems.error(where(name, line), "unexpected preprocessor line: %s" % directive.strip())
            i = end
            continue
        at_line_start = False
        if text.startswith("//", i):
            end = text.find("\n", i)
            i = n if end < 0 else end
            continue
        if text.startswith("/*", i):
            end = text.find("*/", i + 2)
            if end < 0:
                problems.error(where(name, line), "comment not closed")
                return
            line += text.count("\n", i, end)
            i = end + 2
            continue
        if c == '"' or (c == "L" and text.startswith('L"', i)):
            start = i + 1 if c == "L" else i
            value, i = read_string(name, text, start, line, problems)
            yield ("str", value, line)
            continue
        m = re.match(r"0[xX][0-9A-Fa-f]+|\d+", text[i:])
        if m:
            token = m.group(0)
            yield ("num", int(token, 16) if token[:2] in ("0x", "0X") else int(token), line)
            i += len(token)
            continue
        m = re.match(r"[A-Za-z_][A-Za-z0-9_]*", text[i:])
        if m:
            yield ("word", m.group(0), line)
            i += len(m.group(0))
            continue
        yield ("punct", c, line)
        i += 1


def parse(name, text, problems):
    table = Table(name)
    first = next((l for l in text.split("\n") if l.strip()), "")
    if not PRAGMA.match(first):
        problems.error(name, "first non-empty line must be #pragma code_page(65001)")

    tokens = list(tokenise(name, text, problems))
    pos = 0
    tables_seen = 0

    def peek(k=0):
        return tokens[pos + k] if pos + k < len(tokens) else ("end", None, tokens[-1][2] if tokens else 1)

    while pos < len(tokens):
        kind, value, line = tokens[pos]
        if kind == "word" and value == "LANGUAGE":
            operands = tokens[pos + 1:pos + 4]
            if (len(operands) < 3 or operands[1][:2] != ("punct", ",")
                    or operands[0][0] not in ("word", "num") or operands[2][0] not in ("word", "num")):
                problems.error(where(name, line), "LANGUAGE needs two operands separated by a comma")
                pos += 1
                continue
            language = (str(operands[0][1]), str(operands[2][1]))
            if table.language is not None:
                problems.error(where(name, line), "a second LANGUAGE statement; one language per file")
            elif tables_seen:
                problems.error(where(name, line), "LANGUAGE must come before the STRINGTABLE")
            else:
                table.language = language
            pos += 4
            continue
        if kind == "word" and value == "STRINGTABLE":
            if table.language is None:
                problems.error(where(name, line), "STRINGTABLE without a LANGUAGE statement before it")
            tables_seen += 1
            pos += 1
            while peek()[0] == "word" and peek()[1] in MEMORY_FLAGS:
                pos += 1
            if not (peek()[0] == "word" and peek()[1] == "BEGIN" or peek()[:2] == ("punct", "{")):
                problems.error(where(name, peek()[2]), "STRINGTABLE must be followed by BEGIN")
                return table
            pos += 1
            while True:
                kind, value, line = peek()
                if kind == "end":
                    problems.error(where(name, line), "STRINGTABLE not closed with END")
                    return table
                if (kind, value) in (("word", "END"), ("punct", "}")):
                    pos += 1
                    break
                if kind != "num":
                    problems.error(where(name, line), "expected a numeric string id, found %r" % value)
                    pos += 1
                    continue
                sid = value
                pos += 1
                if peek()[:2] == ("punct", ","):
                    pos += 1
                if peek()[0] != "str":
                    problems.error(where(name, line), "id %d: expected a quoted string" % sid)
                    continue
                parts = []
                while peek()[0] == "str":
                    parts.append(peek()[1])
                    pos += 1
                if not 0 <= sid <= 0xFFFF:
                    problems.error(where(name, line), "id %d: outside 0 to 65535" % sid)
                elif sid in table.entries:
                    problems.error(where(name, line), "id %d: given twice (first on line %d)"
                                   % (sid, table.entries[sid][1]))
                else:
                    table.entries[sid] = ("".join(parts), line)
            continue
        problems.error(where(name, line), "unexpected %r outside a STRINGTABLE" % value)
        pos += 1

    if table.language is None:
        problems.error(name, "no LANGUAGE statement")
    if not tables_seen:
        problems.error(name, "no STRINGTABLE")
    table.readable = True
    return table


def load(directory, file_name, problems):
    path = os.path.join(directory, file_name)
    with open(path, "rb") as f:
        data = f.read()
    text = decode(file_name, data, problems)
    if text is None:
        return Table(file_name)
    return parse(file_name, text, problems)


def placeholders(text):
    return PLACEHOLDER.findall(text)


def compare(reference, table, problems):
    for sid, (english, _) in sorted(reference.entries.items()):
        if sid not in table.entries:
            problems.error(table.name, "id %d: missing (English: %r)" % (sid, english))
            continue
        text, line = table.entries[sid]
        at = where(table.name, line)
        if english and not text:
            problems.error(at, "id %d: empty, English has %r" % (sid, english))
        elif not english and text:
            problems.warning(at, "id %d: has a text where English is empty" % sid)
        if text and placeholders(text) != placeholders(english):
            problems.error(at, "id %d: placeholders %s, English has %s"
                           % (sid, " ".join(placeholders(text)) or "none",
                              " ".join(placeholders(english)) or "none"))
    for sid, (_, line) in sorted(table.entries.items()):
        if sid not in reference.entries:
            problems.error(where(table.name, line), "id %d: not in the English table" % sid)


def check_header(path, reference, problems):
    """The header's constants must name English ids, and cover them by name or FIRST/LAST range."""
    name = os.path.basename(path)
    constants = {}
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            m = re.match(r"\s*constexpr\s+unsigned(?:\s+int)?\s+(IDS_\w+)\s*=\s*([^;]+);", line)
            if not m:
                continue
            if not re.fullmatch(r"\d+", m.group(2).strip()):
                problems.error(where(name, number), "%s: value is not a plain number" % m.group(1))
                continue
            value = int(m.group(2))
            constants[m.group(1)] = value
            if value not in reference.entries:
                problems.error(where(name, number), "%s = %d: not in the English table"
                               % (m.group(1), value))
    ranges = []
    for constant, first in constants.items():
        if constant.endswith("_FIRST"):
            last = constants.get(constant[:-len("_FIRST")] + "_LAST")
            if last is None:
                problems.error(name, "%s has no matching _LAST" % constant)
            else:
                ranges.append((first, last))
    named = set(constants.values())
    for sid in sorted(reference.entries):
        if sid not in named and not any(first <= sid <= last for first, last in ranges):
            problems.error(name, "English id %d has no constant and lies in no _FIRST/_LAST range"
                           % sid)


def main(argv):
    parser = argparse.ArgumentParser(description="Check the string tables against English.")
    parser.add_argument("directory")
    parser.add_argument("--list-ids", action="store_true", help="print the English ids and stop")
    parser.add_argument("--ids-header", metavar="FILE",
                        help="also check the IDS_ constants of this header against English")
    parser.add_argument("--expect-languages", type=int, metavar="N",
                        help="fail unless there are exactly N tables")
    args = parser.parse_args(argv)

    problems = Problems()
    if not os.path.isdir(args.directory):
        print("string tables: %s is not a directory" % args.directory, file=sys.stderr)
        return 1
    names = sorted(n for n in os.listdir(args.directory) if TABLE_NAME.match(n))
    if REFERENCE not in names:
        print("string tables: %s not found in %s" % (REFERENCE, args.directory), file=sys.stderr)
        return 1

    reference = load(args.directory, REFERENCE, problems)
    if args.list_ids:
        if problems.errors or not reference.readable:
            print("\n".join(problems.errors), file=sys.stderr)
            return 1
        try:
            for sid in sorted(reference.entries):
                print(sid)
        except BrokenPipeError:  # a reader such as head stopped early
            sys.stderr.close()
        return 0

    languages = {}
    if reference.language:
        languages[reference.language] = REFERENCE
    for file_name in names:
        if file_name == REFERENCE:
            continue
        table = load(args.directory, file_name, problems)
        if not table.readable:
            continue
        if table.language:
            if table.language in languages:
                problems.error(file_name, "LANGUAGE %s, %s is also the language of %s"
                               % (table.language + (languages[table.language],)))
            else:
                languages[table.language] = file_name
        if reference.readable:
            compare(reference, table, problems)

    if args.ids_header and reference.readable:
        check_header(args.ids_header, reference, problems)
    if args.expect_languages is not None and len(names) != args.expect_languages:
        problems.error(args.directory, "%d tables, expected %d" % (len(names), args.expect_languages))

    for message in problems.warnings + problems.errors:
        print(message, file=sys.stderr)
    count = "%d language%s, %d identifiers" % (len(names), "" if len(names) == 1 else "s",
                                               len(reference.entries))
    if problems.errors:
        print("string tables: %s, %d problem%s" % (count, len(problems.errors),
                                                   "" if len(problems.errors) == 1 else "s"),
              file=sys.stderr)
        return 1
    print("string tables: %s, ok" % count)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
