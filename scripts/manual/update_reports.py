#!/usr/bin/env python3
"""Regenerate the reports shown in the manual's pages.

Every example in docs/manual/*.html is written as

    <pre class="comando">ondrel-batch anova --table dic_cultivares.csv ...</pre>
    <pre class="relatorio">...</pre>

(the command is shown to the reader too, so it can be typed as it stands in
data/exemplos). This script runs each command with the built ondrel-batch inside data/exemplos and
puts its standard output, HTML-escaped and with CR LF turned into LF, between the
<pre> tags, so the manual always shows what the program prints.

Usage: scripts/manual/update_reports.py [--check] [path/to/ondrel-batch]

--check changes nothing and exits 1 when a page shows a report that differs from what
ondrel-batch prints now (the test suite runs it so, to keep the manual from going stale).
"""
import html
import os
import pathlib
import re
import shlex
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
ARGS = [a for a in sys.argv[1:] if a != "--check"]
CHECK = "--check" in sys.argv[1:]
BATCH = pathlib.Path(ARGS[0]) if ARGS else ROOT / "build/release/src/cli/ondrel-batch"
EXAMPLES = ROOT / "data/exemplos"
PATTERN = re.compile(
    r'(<pre class="comando">ondrel-batch (?P<args>.*?)</pre>\s*<pre class="relatorio">)(?P<body>.*?)(</pre>)',
    re.S)


def run(args: str) -> str:
    # The pages show a Portuguese user's reports (decimal comma), whatever the locale
    # this runs in.
    env = dict(os.environ, LC_ALL="pt_BR.UTF-8")
    done = subprocess.run([str(BATCH.resolve()), *shlex.split(args.replace("\\\n", " "))], cwd=EXAMPLES,
                          capture_output=True, check=False, env=env)
    if done.returncode != 0:
        sys.exit(f"ondrel-batch {args}\nfalhou ({done.returncode}): {done.stderr.decode()}")
    text = done.stdout.decode("utf-8").replace("\r\n", "\n").rstrip("\n")
    return "\n" + html.escape(text, quote=False) + "\n"


def main() -> None:
    if not BATCH.exists():
        sys.exit(f"{BATCH} não existe: compile o alvo ondrel-batch primeiro")
    stale = []
    for page in sorted((ROOT / "docs/manual").glob("*.html")):
        source = page.read_text(encoding="utf-8")
        count = 0

        def replace(m: re.Match) -> str:
            nonlocal count
            count += 1
            return m.group(1) + run(html.unescape(m.group("args"))) + m.group(4)

        updated = PATTERN.sub(replace, source)
        name = page.relative_to(ROOT)
        if CHECK:
            if updated != source:
                stale.append(str(name))
            continue
        if updated != source:
            page.write_text(updated, encoding="utf-8")
        if count:
            print(f"{name}: {count} relatório(s)")
    if stale:
        sys.exit("Relatórios desatualizados em " + ", ".join(stale) +
                 "\nRode scripts/manual/update_reports.py depois de compilar ondrel-batch.")


if __name__ == "__main__":
    main()
