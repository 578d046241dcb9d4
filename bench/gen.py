#!/usr/bin/env python3
"""Writes large resource scripts for the benchmark, and the same messages in
the input formats of other message compilers.

Every writer returns what a correct compile must produce, worked out from the
script language's rules rather than from any program's output: for a velkrc
script, the list of output files with their size and header words.

Usage, for a look at one script:
    bench/gen.py messages 30000 out.rc
    bench/gen.py menus 1500000 out.rc       (size in bytes)
    bench/gen.py colors 1500000 out.rc
    bench/gen.py comments 1500000 out.rc
    bench/gen.py commented 30000 out.rc     (messages, a comment on every line)
    bench/gen.py interleaved 20000 out.rc   (color and velkcol statements, alternating)
    bench/gen.py grouped 20000 out.rc       (the same statements, each kind together)
    bench/gen.py rc|po|gencat 30000 out.file
"""

import sys

# One message file's data area must stay below 64 KiB: 1,500 records of
# 2 + 41 bytes are 64,500 bytes.
MESSAGES_PER_SECTION = 1500
TEXT_BYTES = 40
# Record offsets are 16 bits wide: stop a menu section's data area before that.
MENU_DATA_LIMIT = 65000
# Color record offsets are 16-bit products of 10: at most 6,553 per section.
COLORS_PER_SECTION = 6000
VELKCOLS_PER_SECTION = 1500

MESSAGE_KIND = 1
MENU_KIND = 2
COLOR_KIND = 3
MAGIC = 100


def write_stray_characters(path, count, framed=False):
    """`begin` and `count` bytes '#': every one is reported and skipped, and
    the end of input follows. Framed, a message section stands before them and
    `end` behind them, so that the script has warnings only. Returns the
    script's size."""
    if framed:
        data = (b"begin\nbegin message\noutput reports.msg\n1 \"a\"\nend message\n" +
                b"#" * count + b"\nend\n")
    else:
        data = b"begin\n" + b"#" * count
    with open(path, "wb") as f:
        f.write(data)
    return len(data)


def message_text(n):
    """A 40-byte text that names its number, printable and free of escapes."""
    head = "Message %05d: " % n
    filler = "the quick brown fox jumps over the lazy dog"
    return (head + filler)[:TEXT_BYTES]


class Expected:
    """One output file that a compile must leave behind."""

    def __init__(self, name, size, header):
        self.name = name
        self.size = size
        self.header = header  # the leading 16-bit words


def indexed_file(name, kind, highest, data_bytes):
    slots = highest + 1
    return Expected(name, 6 + 2 * slots + data_bytes, [MAGIC, kind, slots])


def _message_sections(out, count, name_format, head, entry, tail):
    """Appends count messages numbered from 1 to out, in sections of up to
    1,500 entries, each with its own file; returns the files they make.
    head(section, name) and entry(local, text) give those lines, tail ends a section."""
    expected = []
    n = 1
    section = 0
    while n <= count:
        section += 1
        name = name_format % section
        out.append(head(section, name))
        entries = min(MESSAGES_PER_SECTION, count - n + 1)
        for local in range(1, entries + 1):
            out.append(entry(local, message_text(n)))
            n += 1
        out.append(tail)
        # A record is a 16-bit length, the text and its zero byte.
        expected.append(indexed_file(name, MESSAGE_KIND, entries, entries * (2 + TEXT_BYTES + 1)))
    return expected


def write_messages(path, count):
    """count messages numbered from 1, in sections of up to 1,500 entries.

    Each section has its own message file and numbers its entries from 1, as
    one application's message file would."""
    out = ["/* benchmark: %d messages of %d bytes */\n" % (count, TEXT_BYTES), "begin\n"]
    expected = _message_sections(
        out, count, "msg%02d.msg",
        lambda section, name: "begin message\n  output %s\n" % name,
        lambda local, text: '  %d "%s"\n' % (local, text),
        "end message\n")
    out.append("end\n")
    return _write(path, out), expected


def write_sections(path, count, faulty):
    """count message sections of ten entries each; with faulty, the last
    entry of every section repeats the number of its first: one error each."""
    out = ["/* benchmark: %d sections%s */\n" % (count, ", each with a fault" if faulty else ""),
           "begin\n"]
    for section in range(count):
        out.append("begin message\n  output s%04d.msg\n" % section)
        for local in range(1, 11):
            number = 1 if faulty and local == 10 else local
            out.append('  %d "%s"\n' % (number, message_text(local)))
        out.append("end message\n")
    out.append("end\n")
    return _write(path, out), None


def counted(text):
    """Bytes of a counted text: a length byte, the text and a zero byte."""
    return 1 + len(text) + 1


MENU_ITEMS = ["Open file", "Save file", "Save as", "Print", "Close", "Quit"]


def main_menu(number):
    title = "Main menu %05d" % number
    lines = ['  mainmenu "%s" %d begin\n' % (title, number)]
    size = counted(title) + 1
    for value, item in enumerate(MENU_ITEMS, start=1):
        lines.append('    menuitem "%s" %d\n' % (item, value))
        size += counted(item) + 1
    lines.append("  end\n")
    return "".join(lines), size


def line_input(number):
    prompt = "Enter the file name %05d" % number
    default = "untitled.txt"
    fmt = "XXXXXXXXXXXX"
    line = '  linein %d prompt "%s" 8 20 default "%s" format "%s"\n' % (
        number, prompt, default, fmt)
    return line, counted(prompt) + 2 + counted(default) + counted(fmt)


def write_menus(path, target_bytes):
    """Main menus and line inputs, alternating, until about target_bytes."""
    expected = []
    out = ["/* benchmark: menus */\n", "begin\n"]
    written = sum(len(s) for s in out)
    section = 0
    while written < target_bytes:
        section += 1
        name = "menu%02d.mnu" % section
        head = "begin menu\n  output %s\n" % name
        out.append(head)
        written += len(head)
        data = 0
        number = 0
        while written < target_bytes:
            entry, size = (main_menu if number % 2 == 0 else line_input)(number + 1)
            if data + size > MENU_DATA_LIMIT:
                break
            number += 1
            data += size
            out.append(entry)
            written += len(entry)
        out.append("end menu\n")
        written += len("end menu\n")
        expected.append(indexed_file(name, MENU_KIND, number, data))
    out.append("end\n")
    return _write(path, out), expected


def color_statement(i):
    form = i % 3
    if form == 0:
        return "  color %d rgb %d %d %d\n" % (i, i % 256, (i * 7) % 256, (i * 13) % 256)
    if form == 1:
        return "  color %d palettergb %d %d %d\n" % (i, i % 64, (i * 3) % 64, (i * 5) % 64)
    return "  color %d wincol %d\n" % (i, i % 16)


def write_colors(path, target_bytes):
    """Color sections of 6,000 color and 1,500 velkcol statements, mixed,
    until about target_bytes."""
    expected = []
    out = ["/* benchmark: colors */\n", "begin\n"]
    written = sum(len(s) for s in out)
    section = 0
    while written < target_bytes:
        section += 1
        name = "color%02d.col" % section
        head = "begin color\n  output %s\n" % name
        out.append(head)
        written += len(head)
        colors = velkcols = 0
        while written < target_bytes and colors < COLORS_PER_SECTION:
            line = color_statement(colors)
            colors += 1
            if colors % 4 == 0 and velkcols < VELKCOLS_PER_SECTION:
                line += "  velkcol %d %d\n" % (velkcols % 100, velkcols % 7)
                velkcols += 1
            out.append(line)
            written += len(line)
        out.append("end color\n")
        written += len("end color\n")
        expected.append(Expected(name, 8 + 10 * colors + 4 * velkcols,
                                 [MAGIC, COLOR_KIND, colors, velkcols]))
    out.append("end\n")
    return _write(path, out), expected


COMMENT_LINE = " * The text below is shown when the user asks for help.  \n"


def write_comments(path, target_bytes):
    """A script that is mostly comments: a long one before the sections, and
    one of ten lines before every message."""
    expected = []
    preface = "/*\n" + COMMENT_LINE * (target_bytes // 10 // len(COMMENT_LINE)) + " */\n"
    out = [preface, "begin\n"]
    written = len(preface) + len("begin\n")
    block = "  /*\n" + COMMENT_LINE * 10 + "   */\n"
    section = 0
    n = 1
    while written < target_bytes:
        section += 1
        name = "note%02d.msg" % section
        head = "begin message\n  output %s\n" % name
        out.append(head)
        written += len(head)
        entries = 0
        while written < target_bytes and entries < 100:
            entries += 1
            entry = block + '  %d "%s"\n' % (entries, message_text(n))
            n += 1
            out.append(entry)
            written += len(entry)
        out.append("end message\n")
        written += len("end message\n")
        expected.append(indexed_file(name, MESSAGE_KIND, entries, entries * (2 + TEXT_BYTES + 1)))
    out.append("end\n")
    return _write(path, out), expected


def write_commented(path, count):
    """As write_messages, with a short comment inside every entry and behind
    it, and one on every other line."""
    out = ["/* benchmark: %d messages with comments */\n" % count, "begin /* all */\n"]
    expected = _message_sections(
        out, count, "cmt%02d.msg",
        lambda section, name: "begin message /* %d */\n  output %s /* file */\n" % (section, name),
        lambda local, text: '  %d /* no */ "%s" /* ok */\n' % (local, text),
        "end message /* done */\n")
    out.append("end /* all */\n")
    return _write(path, out), expected


def velkcol_statement(i):
    return "  velkcol %d %d\n" % (i % 100, i % 7)


def _write_color_pairs(path, count, interleaved):
    """One color section of `count` color and `count` velkcol statements: the
    velkcol records stand behind all color records, 10 * count bytes on."""
    colors = [color_statement(i) for i in range(count)]
    velkcols = [velkcol_statement(i) for i in range(count)]
    if interleaved:
        body = [c + v for c, v in zip(colors, velkcols)]
    else:
        body = colors + velkcols
    out = ["/* benchmark: %d color and velkcol statements, %s */\n" % (
        count, "interleaved" if interleaved else "grouped"), "begin\n",
        "begin color\n  output pairs.col\n"] + body + ["end color\n", "end\n"]
    expected = [Expected("pairs.col", 8 + 10 * count + 4 * count,
                         [MAGIC, COLOR_KIND, count, count])]
    return _write(path, out), expected


def write_interleaved(path, count):
    return _write_color_pairs(path, count, True)


def write_grouped(path, count):
    return _write_color_pairs(path, count, False)


def write_rc(path, count):
    """The same messages as one string table of a Windows resource script."""
    out = ["STRINGTABLE\nBEGIN\n"]
    out += ['  %d, "%s"\n' % (n, message_text(n)) for n in range(1, count + 1)]
    out.append("END\n")
    return _write(path, out), []


def write_po(path, count):
    """The same messages as a gettext catalog, keyed by their number."""
    out = ['msgid ""\nmsgstr "Content-Type: text/plain; charset=UTF-8\\n"\n\n']
    out += ['msgid "M%05d"\nmsgstr "%s"\n\n' % (n, message_text(n)) for n in range(1, count + 1)]
    return _write(path, out), []


def write_gencat(path, count):
    """The same messages as one set of a POSIX message catalog source."""
    out = ["$set 1\n"]
    out += ["%d %s\n" % (n, message_text(n)) for n in range(1, count + 1)]
    return _write(path, out), []


def _write(path, pieces):
    data = "".join(pieces).encode("ascii")
    with open(path, "wb") as f:
        f.write(data)
    return len(data)


WRITERS = {
    "messages": write_messages,
    "menus": write_menus,
    "colors": write_colors,
    "comments": write_comments,
    "commented": write_commented,
    "interleaved": write_interleaved,
    "grouped": write_grouped,
    "rc": write_rc,
    "po": write_po,
    "gencat": write_gencat,
}


def main(argv):
    if len(argv) != 4 or argv[1] not in WRITERS:
        sys.stderr.write(__doc__)
        return 2
    size, expected = WRITERS[argv[1]](argv[3], int(argv[2]))
    print("%s: %d bytes" % (argv[3], size))
    for e in expected:
        print("  %s: %d bytes, header %s" % (e.name, e.size, e.header))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
