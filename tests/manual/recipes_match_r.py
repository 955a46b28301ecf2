#!/usr/bin/env python3
"""Every model recipe of the manual gives the analysis R gives.

tests/data/manual_recipes/expected.tsv holds, for each recipe (table, model lines,
response), the rows R computed (recipes.R beside it, with R's own printout in
r_output.txt). This runs ondrel-batch anova on each recipe and compares every printed
degree of freedom, sum of squares, mean square, F and probability with R's value, to
the digits printed. It also fails when a page of the manual shows an anova command
whose model has no reference, so that a new recipe cannot go unchecked.

Usage: recipes_match_r.py path/to/ondrel-batch
"""
import csv
import html
import math
import os
import pathlib
import re
import shlex
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
EXPECTED = ROOT / "tests/data/manual_recipes/expected.tsv"
EXAMPLES = ROOT / "data/exemplos"
COMMAND = re.compile(r'<pre class="comando">ondrel-batch anova (?P<args>.*?)</pre>', re.S)


def recipe_key(args: list[str]) -> str:
    """table|model;model;...|response, then |the other options when they add or change
    tables (contrasts, regression on levels, a split, a complex variance, a covariate, a
    group of experiments)."""
    table, models, responses, extra = None, [], [], []
    i = 0
    while i < len(args):
        flag = args[i]
        value = args[i + 1] if i + 1 < len(args) else ""
        if flag == "--table":
            table = value
        elif flag == "--model":
            models.append(value)
        elif flag == "--response":
            responses.append(value)
        elif flag in ("--chart", "--chart-dpi", "--tables", "--json"):
            pass  # files beside the report: the analysis is the same
        else:
            extra += [flag, value]
        i += 2
    key = f"{table}|{';'.join(models)}|{','.join(responses)}"
    return f"{key}|{' '.join(extra)}" if adds_tables(extra) else key


def adds_tables(extra: list[str]) -> bool:
    for flag, value in zip(extra[::2], extra[1::2]):
        if flag in ("--contrast", "--regression", "--complex-variance", "--covariate",
                    "--experiment"):
            return True
        if flag == "--test" and len(value.split(":")) >= 4:
            return True
    return False


def command_of(key: str) -> list[str]:
    table, models, response, *extra = key.split("|")
    args = ["anova", "--table", table]
    for m in models.split(";"):
        args += ["--model", m]
    args += ["--response", response]
    return args + (extra[0].split(" ") if extra else [])


def manual_keys() -> dict[str, str]:
    keys = {}
    for page in sorted((ROOT / "docs/manual").glob("*.html")):
        for m in COMMAND.finditer(page.read_text(encoding="utf-8")):
            args = shlex.split(html.unescape(m.group("args")).replace("\\\n", " "))
            if "--table" in args:
                keys[recipe_key(args)] = page.name
    return keys


def is_number(token: str) -> bool:
    try:
        float(token)
        return True
    except ValueError:
        return False


def parse_tables(text: str) -> list[list[dict]]:
    """The tables of a report with sources and degrees of freedom (the analysis of
    variance, a split, the contrasts, the sequential sums of a regression), in order.
    A row is a label, then GL SQ QM for an error line or GL SQ QM F P for a source."""
    lines = text.replace("\r\n", "\n").split("\n")
    tables = []
    for i, line in enumerate(lines):
        if not (line.startswith("FV ") or line.startswith("Causas de Variação")):
            continue
        if i + 1 >= len(lines) or not lines[i + 1].startswith("-----"):
            continue
        rows = []
        for row in lines[i + 2:]:
            if row.startswith("-----") or not row.strip():
                break
            tokens = row.split()
            trailing = 0
            while trailing < len(tokens) and is_number(tokens[len(tokens) - 1 - trailing]):
                trailing += 1
            count = 5 if trailing >= 5 else 3
            numbers = tokens[len(tokens) - count:]
            rows.append({
                "label": " ".join(tokens[:len(tokens) - count]),
                "df": int(numbers[0]),
                "ss": numbers[1],
                "ms": numbers[2],
                "f": numbers[3] if count == 5 else None,
                "p": numbers[4] if count == 5 else None,
            })
        tables.append(rows)
    return tables


def printed_step(text: str) -> float:
    """Half a unit of the last digit printed."""
    mantissa = text.lower().split("e")[0]
    decimals = len(mantissa.split(".")[1]) if "." in mantissa else 0
    exponent = int(text.lower().split("e")[1]) if "e" in text.lower() else 0
    return 0.5 * 10.0 ** (exponent - decimals)


def agrees(printed: str, reference: float) -> bool:
    # The printed text is the reference rounded to its digits; a little slack covers
    # the rounding of the reference itself.
    return math.isclose(float(printed), reference, rel_tol=1e-9,
                        abs_tol=printed_step(printed) * 1.0001 + 1e-12)


def main() -> int:
    batch = pathlib.Path(sys.argv[1]).resolve()
    expected: dict[str, dict[int, list[dict]]] = {}
    with EXPECTED.open(encoding="utf-8") as f:
        for row in csv.DictReader(f, delimiter="\t"):
            expected.setdefault(row["key"], {}).setdefault(int(row["table"]), []).append(row)

    failures = []
    for key, page in manual_keys().items():
        base = "|".join(key.split("|")[:3])
        if base not in expected:
            failures.append(f"{page}: the recipe {base} has no R reference in {EXPECTED.name}")
        if key != base and key not in expected:
            failures.append(f"{page}: the recipe {key} has no R reference in {EXPECTED.name}")

    env = dict(os.environ, LC_ALL="C.UTF-8")
    checked = 0
    for key, tables in expected.items():
        done = subprocess.run([str(batch), *command_of(key)], cwd=EXAMPLES, capture_output=True,
                              env=env, check=False)
        if done.returncode != 0:
            failures.append(f"{key}: ondrel-batch failed: {done.stderr.decode()}")
            continue
        printed = parse_tables(done.stdout.decode("utf-8"))
        for index, reference in tables.items():
            if index > len(printed):
                failures.append(f"{key}: table {index} is missing")
                continue
            rows = printed[index - 1]
            if [r["label"] for r in rows] != [r["label"] for r in reference]:
                failures.append(f"{key} table {index}: sources {[r['label'] for r in rows]}, "
                                f"R {[r['label'] for r in reference]}")
                continue
            for got, want in zip(rows, reference):
                where = f"{key} table {index} row {want['label']}"
                if got["df"] != int(want["df"]):
                    failures.append(f"{where}: GL {got['df']}, R {want['df']}")
                for column in ("ss", "ms", "f", "p"):
                    if want[column] == "":
                        if got[column] is not None:
                            failures.append(f"{where}: {column} printed for an error line")
                        continue
                    if got[column] is None or not agrees(got[column], float(want[column])):
                        failures.append(f"{where}: {column} {got[column]}, R {want[column]}")
                    checked += 1
    for f in failures:
        print(f, file=sys.stderr)
    print(f"{len(expected)} recipes, {checked} printed numbers compared with R")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
