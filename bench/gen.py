#!/usr/bin/env python3
"""Generate a large, valid, realistic DAXO program for benchmarking.

    gen.py SIZE [OUTPUT] [--seed N] [--stats]

SIZE is the target size in bytes; a K, M or G suffix (KiB, MiB, GiB also
accepted) multiplies by 1024, 1024**2, 1024**3. The program goes to OUTPUT,
or to standard output when OUTPUT is missing or "-". Unless SIZE is smaller
than the declarations alone (about 1 KiB), the output is exactly SIZE bytes:
whatever room is left after the last statement is filled with a closing
comment.

The output depends only on SIZE and the seed, so every run of the benchmark
sees the same programs. With --stats, the number of syntax-tree nodes the
program should produce (the program node, declarations, declared names,
statements, operators and leaf operands) is written to standard error as
"nodes=N bytes=B"; the benchmark compares it with the tree in the listing.

What the program holds: declarations of all five types, several names each,
then one statement sequence using all six statements nested a few levels,
expressions with every arithmetic operator, at most one comparison per
expression, parentheses a few levels deep, literals of every kind, comments
(some over several lines), blank lines, indentation with blanks or tabs, and
lines shorter than 200 characters. The first few MiB of top-level statements
are all freshly generated; past that, statements are drawn at random from
those already made, which keeps generation fast and the mix unchanged.
"""

import argparse
import random
import sys

RESERVED = {
    "if", "then", "else", "end", "repeat", "until", "read", "write", "true",
    "false", "not", "and", "or", "int", "string", "bool", "float", "double",
    "do", "while",
}

TYPES = ("int", "bool", "string", "float", "double")

# Fresh statements are generated until this much text exists; later ones are
# drawn from that pool.
POOL_BYTES = 4 * 1024 * 1024

MAX_TEXT = 40        # longest identifier or literal text
WRAP = 96            # preferred longest line
HARD_LINE = 199      # no line is longer than this
MAX_STMT_DEPTH = 4   # statement nesting below the top level
MAX_PAREN_DEPTH = 4  # parenthesis nesting inside one expression
MAX_EXP_NODES = 35   # largest expression of one statement, in nodes

WORDS = (
    "count total index value limit step temp result sum max min num size len "
    "pos row col acc delta rate price qty left right mid lo hi base offset "
    "flag found ok valid name title label msg text line word prefix suffix "
    "ratio scale weight speed area width height depth level score bonus tax "
    "start stop next prev first last item key slot page user order cost"
).split()

SHORT_NAMES = "i j k n m x y z a b c p q r s t u v w".split()

COMMENT_WORDS = (
    "compute the running total here, then check the limit; "
    "keep the old value for later. note: this loop must stop when the "
    "counter reaches zero or the input is empty. update score and rate "
    "before the next pass. see also the report section below. "
    "values are read one at a time - order matters! "
    "TODO: handle the corner case where width = 0 (rare)"
).split()

STRING_WORDS = (
    "hello world total is done error value out of range please enter a "
    "number result: ok yes no again next page end of report sum = avg"
).split()

CMP_OPS = ("<", "=", "<=", ">", ">=")


def parse_size(text):
    t = text.strip().upper()
    for suffix, mult in (("GIB", 1 << 30), ("MIB", 1 << 20), ("KIB", 1 << 10),
                         ("G", 1 << 30), ("M", 1 << 20), ("K", 1 << 10)):
        if t.endswith(suffix):
            return int(float(t[: -len(suffix)]) * mult)
    return int(t)


def join_tokens(tokens):
    """Join tokens with single blanks, none inside parentheses' edges."""
    out = []
    prev = None
    for tok in tokens:
        if prev is not None and prev != "(" and tok != ")":
            out.append(" ")
        out.append(tok)
        prev = tok
    return "".join(out)


class Generator:
    def __init__(self, seed):
        self.r = random.Random(seed)
        self.names = {}  # type -> list of declared names
        self.used = set()

    # ----- names and literals -------------------------------------------

    def new_name(self, kind):
        r = self.r
        while True:
            roll = r.random()
            if roll < 0.18:
                name = r.choice(SHORT_NAMES)
                if r.random() < 0.5:
                    name += str(r.randint(0, 9))
            elif roll < 0.60:
                name = r.choice(WORDS)
            elif roll < 0.92:
                name = r.choice(WORDS) + r.choice(WORDS).capitalize()
            else:
                name = r.choice(WORDS) + str(r.randint(1, 99))
            if kind == "bool" and r.random() < 0.4:
                name = "is" + name.capitalize()
            if kind == "string" and r.random() < 0.3:
                name += "Str"
            name = name[:MAX_TEXT]
            if name not in RESERVED and name not in self.used and name[0].isalpha():
                self.used.add(name)
                return name

    def int_lit(self):
        r = self.r
        roll = r.random()
        if roll < 0.45:
            v = r.randint(0, 9)
        elif roll < 0.8:
            v = r.randint(10, 999)
        elif roll < 0.97:
            v = r.randint(1000, 99999)
        else:
            v = r.randint(100000, 2147483647)
        return str(v)

    def float_lit(self):
        r = self.r
        roll = r.random()
        if roll < 0.15:
            return str(r.randint(0, 99)) + "."          # like 2.
        if roll < 0.3:
            return "3.14"
        whole = str(r.randint(0, 999))
        frac = str(r.randint(0, 99999)).rjust(r.randint(1, 5), "0")
        return (whole + "." + frac)[:MAX_TEXT]

    def string_lit(self):
        r = self.r
        n = r.randint(0, 5)
        words = [r.choice(STRING_WORDS) for _ in range(n)]
        text = " ".join(words)
        if r.random() < 0.2:
            text += r.choice(("!", "?", ":", ".", " #1", " (x)"))
        text = text[: MAX_TEXT - 2]
        return "'" + text + "'"

    def comment_text(self, n_words):
        r = self.r
        start = r.randrange(len(COMMENT_WORDS))
        words = [COMMENT_WORDS[(start + i) % len(COMMENT_WORDS)] for i in range(n_words)]
        return " ".join(words)

    # ----- expressions: return (tokens, nodes) --------------------------

    def leaf(self, flavor):
        r = self.r
        roll = r.random()
        if flavor == "str":
            if roll < 0.55:
                return self.string_lit()
            return r.choice(self.names["string"])
        if roll < 0.6:
            t = "int" if r.random() < 0.6 else r.choice(("float", "double"))
            return r.choice(self.names[t])
        if roll < 0.88:
            return self.int_lit()
        return self.float_lit()

    def factor(self, depth, flavor):
        r = self.r
        if (flavor == "num" and depth < MAX_PAREN_DEPTH
                and r.random() < (0.22, 0.14, 0.08, 0.04)[depth]):
            toks, n = self.exp(depth + 1, 0.1)
            if n == 1:  # parentheses around a compound expression only
                toks = toks + [r.choice("+-*/")] + [self.leaf(flavor)]
                n += 2
            return ["("] + toks + [")"], n
        return [self.leaf(flavor)], 1

    def term(self, depth, flavor):
        r = self.r
        toks, n = self.factor(depth, flavor)
        while flavor == "num" and r.random() < 0.28:
            ft, fn = self.factor(depth, flavor)
            toks = toks + [r.choice("**/")] + ft
            n += 1 + fn
        return toks, n

    def simple_exp(self, depth, flavor):
        r = self.r
        toks, n = self.term(depth, flavor)
        while r.random() < (0.38 if depth == 0 else 0.3):
            tt, tn = self.term(depth, flavor)
            toks = toks + [r.choice("++-") if flavor == "num" else "+"] + tt
            n += 1 + tn
        return toks, n

    def exp(self, depth, cmp_prob, flavor="num"):
        """An expression; flavor "num" (arithmetic), "str" (strings joined
        by +) or "bool" (a comparison, or a plain truth value)."""
        r = self.r
        if flavor == "bool":
            roll = r.random()
            if roll < 0.05:
                return [r.choice(("true", "false"))], 1
            if roll < 0.1:
                return [r.choice(self.names["bool"])], 1
            if roll < 0.16:
                other = r.choice((r.choice(("true", "false")), r.choice(self.names["bool"])))
                return [r.choice(self.names["bool"]), "=", other], 3
            if roll < 0.22:
                lt, ln = self.simple_exp(depth, "str")
                return [r.choice(self.names["string"]), r.choice(CMP_OPS)] + lt, 2 + ln
            flavor = "num"
        toks, n = self.simple_exp(depth, flavor)
        if r.random() < cmp_prob:
            rt, rn = self.simple_exp(depth, flavor)
            toks = toks + [r.choice(CMP_OPS)] + rt
            n += 1 + rn
        return toks, n

    def top_exp(self, cmp_prob, flavor="num"):
        """A whole expression of a statement, kept to a readable size."""
        while True:
            toks, n = self.exp(0, cmp_prob, flavor)
            if n <= MAX_EXP_NODES:
                return toks, n

    def cond(self):
        return self.top_exp(1.0, "bool")

    # ----- statements: return (lines, nodes) ----------------------------
    # A line is (level, tokens); level counts indentation steps, tokens is a
    # list joined by join_tokens, or a ready string for comments.

    def stmt(self, depth):
        r = self.r
        compound = (0.42, 0.3, 0.2, 0.1, 0.0)[depth] if depth <= MAX_STMT_DEPTH else 0.0
        roll = r.random()
        if roll < compound:
            kind = r.choices(("if", "ifelse", "repeat", "do"), (3, 3, 2, 2))[0]
            return getattr(self, "stmt_" + kind.replace("ifelse", "if_else"))(depth)
        roll = r.random()
        if roll < 0.72:
            return self.stmt_assign(depth)
        if roll < 0.88:
            return self.stmt_write(depth)
        return self.stmt_read(depth)

    def stmt_assign(self, depth):
        r = self.r
        roll = r.random()
        if roll < 0.7:
            t = "int" if r.random() < 0.6 else r.choice(("float", "double"))
            target = r.choice(self.names[t])
            toks, n = self.top_exp(0.04)
        elif roll < 0.85:
            target = r.choice(self.names["bool"])
            toks, n = self.cond()
        else:
            target = r.choice(self.names["string"])
            toks, n = self.top_exp(0.0, "str")
        return [(depth, [target, ":="] + toks)], 1 + n

    def stmt_write(self, depth):
        flavor = "str" if self.r.random() < 0.35 else "num"
        toks, n = self.top_exp(0.08, flavor)
        return [(depth, ["write"] + toks)], 1 + n

    def stmt_read(self, depth):
        r = self.r
        t = r.choices(TYPES, (5, 1, 2, 2, 1))[0]
        return [(depth, ["read", r.choice(self.names[t])])], 1

    def seq(self, depth):
        """A statement sequence; the ";" separators are put in here."""
        r = self.r
        count = 1
        while count < 6 and r.random() < 0.55:
            count += 1
        lines = []
        nodes = 0
        for i in range(count):
            if r.random() < 0.06:
                lines.append((depth, "{ " + self.comment_text(r.randint(2, 8)) + " }"))
            sl, sn = self.stmt(depth)
            if i < count - 1:
                lvl, toks = sl[-1]
                toks = toks + [";"]
                if r.random() < 0.05:
                    toks.append("{ " + self.comment_text(r.randint(1, 5)) + " }")
                sl[-1] = (lvl, toks)
            lines.extend(sl)
            nodes += sn
        return lines, nodes

    def stmt_if(self, depth):
        ct, cn = self.cond()
        body, bn = self.seq(depth + 1)
        lines = [(depth, ["if"] + ct + ["then"])] + body + [(depth, ["end"])]
        return lines, 1 + cn + bn

    def stmt_if_else(self, depth):
        ct, cn = self.cond()
        body, bn = self.seq(depth + 1)
        other, on = self.seq(depth + 1)
        lines = ([(depth, ["if"] + ct + ["then"])] + body + [(depth, ["else"])]
                 + other + [(depth, ["end"])])
        return lines, 1 + cn + bn + on

    def stmt_repeat(self, depth):
        body, bn = self.seq(depth + 1)
        ct, cn = self.cond()
        return [(depth, ["repeat"])] + body + [(depth, ["until"] + ct)], 1 + bn + cn

    def stmt_do(self, depth):
        body, bn = self.seq(depth + 1)
        ct, cn = self.cond()
        return [(depth, ["do"])] + body + [(depth, ["while"] + ct)], 1 + bn + cn

    # ----- layout ---------------------------------------------------------

    def render(self, lines, unit):
        """Turn (level, tokens) lines into text, wrapping long ones."""
        out = []
        for level, toks in lines:
            indent = unit * level
            if isinstance(toks, str):
                out.append(indent + toks + "\n")
                continue
            cur = indent
            first = True
            prev = None
            cont = indent + unit + unit
            for tok in toks:
                sep = "" if (prev is None or prev == "(" or tok == ")" or tok == ";") else " "
                if (not first and tok != ";" and len(cur) + len(sep) + len(tok) > WRAP):
                    out.append(cur.rstrip(" ") + "\n")
                    cur = cont
                    sep = ""
                cur += sep + tok
                first = False
                prev = tok
            out.append(cur + "\n")
        return "".join(out)

    def top_statement(self, unit):
        """One top-level statement as (lead_text, code_text, nodes).

        lead_text holds blank lines and comments put before it; code_text is
        the statement without a separator and ends with a newline.
        """
        r = self.r
        lead = []
        roll = r.random()
        if roll < 0.08:
            lead.append("\n")
        if roll < 0.05:
            lines = ["{ " + self.comment_text(r.randint(5, 12))]
            for _ in range(r.randint(1, 3)):
                lines.append("  " + self.comment_text(r.randint(4, 12)))
            lead.append("\n".join(lines) + " }\n")
        elif roll < 0.11:
            lead.append("{ " + self.comment_text(r.randint(2, 9)) + " }\n")
        sl, sn = self.stmt(0)
        return "".join(lead), self.render(sl, unit), sn + 0

    def declarations(self):
        """All declarations as text, and their node count."""
        r = self.r
        counts = {"int": 40, "bool": 12, "string": 12, "float": 18, "double": 14}
        out = ["{ benchmark program: declarations first, then statements }\n"]
        nodes = 0
        for t in TYPES:
            self.names[t] = [self.new_name(t) for _ in range(counts[t])]
        # Interleave declaration lines of all types, 1 to 6 names each.
        pending = {t: list(self.names[t]) for t in TYPES}
        while any(pending.values()):
            t = r.choice([k for k in TYPES if pending[k]])
            k = min(len(pending[t]), r.randint(1, 6))
            names, pending[t] = pending[t][:k], pending[t][k:]
            line = t + " " + ", ".join(names) + ";"
            if r.random() < 0.15:
                line += " { " + self.comment_text(r.randint(1, 4)) + " }"
            out.append(line + "\n")
            nodes += 1 + k
        out.append("\n")
        return "".join(out), nodes


def generate(target, seed, write):
    """Write a program of about target bytes through write(); return stats."""
    g = Generator(seed)
    r = g.r
    decl_text, nodes = g.declarations()
    nodes += 1  # the program node
    written = 0

    def put(text):
        nonlocal written
        write(text)
        written += len(text)

    put(decl_text)
    units = ("  ", "    ", "\t", "   ")
    pool = []
    pool_bytes = 0
    pending = None  # (lead, code): last statement, not yet separated
    tail_room = 200  # kept free for the small filler statements
    while True:
        if pool_bytes < POOL_BYTES:
            lead, code, n = g.top_statement(units[r.randrange(4)])
            pool.append((lead, code, n))
            pool_bytes += len(lead) + len(code)
        else:
            lead, code, n = pool[r.randrange(len(pool))]
        pend_len = 0 if pending is None else len(pending[0]) + len(pending[1]) + 1
        if pending is not None and written + pend_len + len(lead) + len(code) > target - tail_room:
            break
        if pending is not None:
            put(pending[0] + pending[1][:-1] + ";\n")
        pending = (lead, code)
        nodes += n
    # Small assignments fill most of what is left.
    small = g.names["int"]
    while True:
        code = r.choice(small) + " := " + r.choice(small) + " + " + str(r.randint(1, 9)) + "\n"
        pend_len = len(pending[0]) + len(pending[1]) + 1
        if written + pend_len + len(code) > target - 8:
            break
        put(pending[0] + pending[1][:-1] + ";\n")
        pending = ("", code)
        nodes += 4
    put(pending[0] + pending[1])
    # A closing comment brings the file to the exact size.
    rem = target - written
    if rem >= 4:
        body = []
        room = rem - 3  # "{", "}", "\n"
        line_len = 0
        while room > 0:
            if line_len >= 70 and room > 1:
                body.append("\n")
                line_len = 0
                room -= 1
                continue
            w = r.choice(COMMENT_WORDS) + " "
            w = w[:room]
            body.append(w)
            line_len += len(w)
            room -= len(w)
        put("{" + "".join(body) + "}\n")
    elif rem > 0:
        put("\n" * rem)
    return nodes, written


def main():
    ap = argparse.ArgumentParser(description="Generate a valid DAXO program of a given size.")
    ap.add_argument("size", help="target size in bytes (K, M, G suffixes allowed)")
    ap.add_argument("output", nargs="?", default="-", help="output file, '-' for standard output")
    ap.add_argument("--seed", type=int, default=1981, help="random seed (default 1981)")
    ap.add_argument("--stats", action="store_true", help="write node and byte counts to standard error")
    args = ap.parse_args()
    target = parse_size(args.size)
    if args.output == "-":
        out = sys.stdout.buffer
    else:
        out = open(args.output, "wb")
    buf = []
    buf_len = 0

    def write(text):
        nonlocal buf_len
        buf.append(text)
        buf_len += len(text)
        if buf_len >= 1 << 20:
            out.write("".join(buf).encode("ascii"))
            buf.clear()
            buf_len = 0

    nodes, written = generate(target, args.seed, write)
    out.write("".join(buf).encode("ascii"))
    out.flush()
    if out is not sys.stdout.buffer:
        out.close()
    if args.stats:
        mib = written / (1 << 20)
        per = nodes / mib if mib else 0.0
        sys.stderr.write("nodes=%d bytes=%d nodes_per_mib=%.0f\n" % (nodes, written, per))


if __name__ == "__main__":
    main()
