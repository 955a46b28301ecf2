#!/usr/bin/env python3
"""ondrel-batch --json: every subcommand writes a document that the schema in
docs/schema accepts, and its numbers are those an independent source gives.

Expected numbers come from R (tests/data/manual_recipes, tests/data/regression,
tests/data/nonparametric, tests/data/kernel: the scripts beside them) or are computed
here by hand from the example tables; never from ondrel-batch itself.

Usage: json_results.py path/to/ondrel-batch
"""
import csv
import json
import math
import os
import pathlib
import statistics
import subprocess
import sys
import tempfile

import jsonschema

ROOT = pathlib.Path(__file__).resolve().parents[2]
EXAMPLES = ROOT / "data/exemplos"
DATA = ROOT / "tests/data"
SCHEMA = json.loads((ROOT / "docs/schema/ondrel-batch.schema.json").read_text(encoding="utf-8"))

failures = []


def fail(message):
    failures.append(message)
    print("FAIL:", message)


def close(name, got, expected, rel=1e-9, absolute=1e-12):
    if got is None or not math.isclose(got, expected, rel_tol=rel, abs_tol=absolute):
        fail(f"{name}: {got!r}, expected {expected!r}")


def run(batch, args, workdir, expected_status=0):
    """Runs ondrel-batch with --json, checks the exit status, validates the document
    and returns it (None when the run writes none)."""
    path = pathlib.Path(workdir) / "result.json"
    if path.exists():
        path.unlink()
    proc = subprocess.run([batch, *args, "--json", str(path)], capture_output=True, cwd=workdir)
    label = " ".join(args)
    if proc.returncode != expected_status:
        fail(f"{label}: exit {proc.returncode}, expected {expected_status}: "
             f"{proc.stderr.decode(errors='replace')}")
        return None
    if expected_status == 2:
        if path.exists():
            fail(f"{label}: bad usage wrote {path}")
        return None
    if not path.exists():
        fail(f"{label}: no JSON written")
        return None
    document = json.loads(path.read_text(encoding="utf-8"))
    errors = sorted(jsonschema.Draft202012Validator(SCHEMA).iter_errors(document), key=str)
    for e in errors[:5]:
        fail(f"{label}: {'/'.join(map(str, e.absolute_path))}: {e.message[:200]}")
    if document.get("exit_status") != expected_status:
        fail(f"{label}: exit_status {document.get('exit_status')} in the document")
    # Every message the user saw on standard error is in the document, in order.
    shown = proc.stderr.decode("utf-8").replace("\r", "\n")
    for m in document.get("messages", []):
        if m not in shown:
            fail(f"{label}: message not shown on standard error: {m!r}")
    return document


def column(path, name):
    with open(path, encoding="utf-8") as f:
        return [row for row in csv.DictReader(f, delimiter=";")]


def r_rows(key):
    """R's analysis-of-variance rows of a manual recipe (tests/data/manual_recipes)."""
    rows = []
    with open(DATA / "manual_recipes/expected.tsv", encoding="utf-8") as f:
        for row in csv.DictReader(f, delimiter="\t"):
            if row["key"] == key and row["table"] == "1":
                rows.append(row)
    return rows


def check_anova(batch, work):
    # A completely randomised design and a factorial in blocks, against R's aov.
    cases = [
        ("dic_cultivares.csv", ["cultivar"], "producao", "cultivar"),
        ("fatorial_3x4_blocos.csv", ["bloco", "adubo", "espacamento", "adubo*espacamento"], "peso",
         "espacamento"),
    ]
    for table, model, response, factor in cases:
        args = ["anova", "--table", str(EXAMPLES / table), "--response", response]
        for line in model:
            args += ["--model", line]
        args += ["--test", f"{factor}:tukey"]
        doc = run(batch, args, work)
        if not doc:
            continue
        t = doc["result"]["tables"][0]
        expected = r_rows(f"{table}|{';'.join(model)}|{response}")
        if len(expected) != len(t["rows"]):
            fail(f"{table}: {len(t['rows'])} rows, R has {len(expected)}")
            continue
        for row, ref in zip(t["rows"], expected):
            where = f"{table} {row['source']}"
            if int(ref["df"]) != row["df"]:
                fail(f"{where} df {row['df']} != {ref['df']}")
            close(f"{where} ss", row["ss"], float(ref["ss"]), rel=1e-9)
            close(f"{where} ms", row["ms"], float(ref["ms"]), rel=1e-9)
            if ref["f"]:
                close(f"{where} f", row["f"], float(ref["f"]), rel=1e-9)
                close(f"{where} p", row["p"], float(ref["p"]), rel=1e-6)
            elif row["f"] is not None or row["p"] is not None:
                fail(f"{where}: an error line has no F, got {row['f']!r}")
        # The means of the compared levels, by hand from the table.
        records = column(EXAMPLES / table, response)
        for level in t["comparisons"][0]["levels"]:
            values = [float(r[response]) for r in records if r[factor] == level["level"]]
            close(f"{table} mean of {level['level']}", level["mean"], statistics.fmean(values))
            if level["n"] != len(values):
                fail(f"{table} n of {level['level']}: {level['n']} != {len(values)}")
        if doc["input"]["records"] != len(records):
            fail(f"{table}: {doc['input']['records']} records read, the file has {len(records)}")
        close(f"{table} mean", t["mean"], statistics.fmean(float(r[response]) for r in records))

    # Tukey on dic_cultivares: 4 means of 5, MSE 0.72325 on 16 df (R above);
    # q(0.95; 4, 16) = 4.046093 (R: qtukey(0.95, 4, 16)).
    doc = run(batch, ["anova", "--table", str(EXAMPLES / "dic_cultivares.csv"), "--model",
                      "cultivar", "--response", "producao", "--test", "cultivar:tukey"], work)
    if doc:
        m = doc["result"]["tables"][0]["comparisons"][0]
        close("Tukey's minimum difference", m["minimum_difference"],
              4.046093 * math.sqrt(0.72325 / 5), rel=1e-6)
        # Every group holds means whose range is below the minimum difference.
        means = [lv["mean"] for lv in m["levels"]]
        for g in m["groups"]:
            spread = max(means[i] for i in g) - min(means[i] for i in g)
            if spread >= m["minimum_difference"]:
                fail(f"Tukey group {g} spans {spread}")

    # A split of the interaction: adubo within each level of espacamento; each block
    # names its combination, and its means are the cells' means by hand.
    table = EXAMPLES / "fatorial_3x4_blocos.csv"
    doc = run(batch, ["anova", "--table", str(table), "--model", "bloco", "--model", "adubo",
                      "--model", "espacamento", "--model", "adubo*espacamento", "--response",
                      "peso", "--test", "adubo*espacamento:tukey:0.05:adubo"], work)
    if doc:
        records = column(table, "peso")
        splits = [m for m in doc["result"]["tables"][0]["comparisons"] if m["split_code"] > 0]
        if len(splits) != 4:
            fail(f"split: {len(splits)} blocks, expected one per level of espacamento")
        for m in splits:
            spacing = m["within"].removeprefix("espacamento = ")
            if m["within"] != f"espacamento = {spacing}":
                fail(f"split combination named {m['within']!r}")
            for level in m["levels"]:
                values = [float(r["peso"]) for r in records
                          if r["adubo"] == level["level"] and r["espacamento"] == spacing]
                close(f"split mean {m['within']} {level['level']}", level["mean"],
                      statistics.fmean(values))

    # A response that is constant: F is 0/0, which is no number: null, never a text.
    constant = pathlib.Path(work) / "constante.csv"
    constant.write_text("trat;y\nA;1\nA;1\nB;1\nB;1\nC;1\nC;1\n", encoding="utf-8")
    doc = run(batch, ["anova", "--table", str(constant), "--model", "trat", "--response", "y"],
              work)
    if doc:
        row = doc["result"]["tables"][0]["rows"][0]
        if row["f"] is not None or row["p"] is not None:
            fail(f"0/0 F should be null: {row}")

    # Refused by the analysis (a table that cannot be read): status and messages, exit 1.
    doc = run(batch, ["anova", "--table", str(pathlib.Path(work) / "nao_existe.csv"), "--model",
                      "trat", "--response", "y"], work, expected_status=1)
    if doc and (doc["status"] != "refused" or not doc["messages"] or "result" in doc):
        fail(f"refused run: {doc}")
    # Bad usage writes nothing, and leaves a file already there as it was.
    run(batch, ["anova", "--model", "trat"], work, expected_status=2)
    kept = pathlib.Path(work) / "kept.json"
    kept.write_text("{}", encoding="utf-8")
    subprocess.run([batch, "anova", "--model", "trat", "--json", str(kept)], capture_output=True)
    if kept.read_text(encoding="utf-8") != "{}":
        fail("bad usage touched an existing --json file")


def check_nonparametric(batch, work):
    ref = {}
    with open(DATA / "nonparametric/reference.tsv", encoding="utf-8") as f:
        for case, what, value in csv.reader(f, delimiter="\t"):
            ref[(case, what)] = float(value)
    doc = run(batch, ["nonparametric", "--table", str(DATA / "nonparametric/ozonio.csv"),
                      "--class", "mes", "--response", "ozonio"], work)
    if doc:
        kw = doc["result"]["kruskal_wallis"]
        if doc["result"]["records"]["used"] != ref[("ozonio", "used")]:
            fail(f"Kruskal-Wallis records used {doc['result']['records']['used']}")
        close("Kruskal-Wallis H", kw["h"], ref[("ozonio", "h")])
        close("Kruskal-Wallis corrected H", kw["corrected_h"], ref[("ozonio", "corrected")])
        close("Kruskal-Wallis p", kw["p"], ref[("ozonio", "p")], rel=1e-7)
        if kw["df"] != ref[("ozonio", "df")]:
            fail(f"Kruskal-Wallis df {kw['df']}")


def check_regression(batch, work):
    ref = {}
    with open(DATA / "regression/reference_fit.tsv", encoding="utf-8") as f:
        for resp, what, i, value in csv.reader(f, delimiter="\t"):
            ref[(resp, what, int(i))] = float(value)
    terms = ["x", "x^2", "x*z", "(z-10)/2"]
    args = ["regression", "--table", str(DATA / "regression/regression_data.csv")]
    for term in terms:
        args += ["--term", term]
    doc = run(batch, args + ["--response", "y"], work)
    if doc:
        fit = doc["result"]["fits"][0]
        for i, c in enumerate(fit["coefficients"]):
            for key, what in (("estimate", "estimate"), ("standard_error", "se"), ("t", "t")):
                close(f"regression {c['term']} {key}", c[key], ref[("y", what, i)], rel=1e-8)
            close(f"regression {c['term']} p", c["p"], ref[("y", "p", i)], rel=1e-6, absolute=1e-15)
            if i > 0:
                close(f"regression {c['term']} sequential SS", c["ss_sequential"],
                      ref[("y", "typeI_ss", i)], rel=1e-8)
    doc = run(batch, ["selection", "--table", str(EXAMPLES / "regressao.csv"), "--term", "x",
                      "--term", "z", "--term", "w", "--response", "y", "--method", "backward"],
              work)
    if doc and doc["result"]["final_models"][0]["response"] != "y":
        fail(f"selection: {doc['result']}")


def check_descriptive(batch, work):
    records = column(EXAMPLES / "dic_cultivares.csv", "producao")
    values = [float(r["producao"]) for r in records]
    doc = run(batch, ["descriptive", "--table", str(EXAMPLES / "dic_cultivares.csv"), "--column",
                      "producao", "--by", "cultivar"], work)
    if doc:
        samples = doc["result"]["samples"]
        levels = sorted({r["cultivar"] for r in records})
        if [s["level"] for s in samples] != levels:
            fail(f"descriptive levels {[s['level'] for s in samples]} != {levels}")
        for s in samples:
            x = [float(r["producao"]) for r in records if r["cultivar"] == s["level"]]
            close(f"descriptive mean {s['level']}", s["basic"]["mean"], statistics.fmean(x))
            close(f"descriptive sd {s['level']}", s["basic"]["sd"], statistics.stdev(x))
    doc = run(batch, ["descriptive", "--sample", "2;4;4;5"], work)
    if doc:
        basic = doc["result"]["samples"][0]["basic"]
        close("typed sample mean", basic["mean"], 3.75)
        close("typed sample variance", basic["variance"], statistics.variance([2, 4, 4, 5]))
    doc = run(batch, ["shapiro", "--table", str(EXAMPLES / "dic_cultivares.csv"), "--column",
                      "producao"], work)
    if doc and doc["result"]["columns"][0]["n"] != len(values):
        fail(f"shapiro n {doc['result']['columns'][0]['n']}")
    # One value: W cannot be computed, and must not read as W = 1.
    one = pathlib.Path(work) / "um.csv"
    one.write_text("y\n3\n", encoding="utf-8")
    doc = run(batch, ["shapiro", "--table", str(one), "--column", "y"], work)
    if doc:
        c = doc["result"]["columns"][0]
        if c["w"] is not None or "not_computed" not in c:
            fail(f"shapiro with one value: {c}")
    run(batch, ["shapiro", "--coefficients", "10"], work)
    run(batch, ["shapiro", "--probability", "0.9:10"], work)
    run(batch, ["shapiro", "--probability", "1.5:10"], work, expected_status=1)


def check_kernel(batch, work):
    h = None
    with open(DATA / "kernel/alturas_reference.tsv", encoding="utf-8") as f:
        for row in csv.DictReader(f, delimiter="\t"):
            if row["rule"] == "h2" and row["kernel"] == "gaussian":
                h = float(row["h"])
    doc = run(batch, ["kernel", "--table", str(DATA / "kernel/alturas.csv"), "--column", "altura"],
              work)
    if doc:
        res = doc["result"]
        close("kernel bandwidth h2", res["h"], h)
        if len(res["x"]) != len(res["density"]):
            fail("kernel: x and density differ in length")
        # The density integrates to about 1 over its grid (it spans min - 2h .. max + 2h).
        step = res["x"][1] - res["x"][0]
        area = sum(res["density"]) * step
        if not 0.9 < area <= 1.0 + 1e-9:
            fail(f"kernel density integrates to {area}")


def check_random(batch, work):
    doc = run(batch, ["bootstrap", "--table", str(EXAMPLES / "dic_cultivares.csv"), "--class",
                      "cultivar", "--response", "producao", "--method", "tukey", "--samples",
                      "500", "--seed", "12345"], work)
    if doc:
        if doc["seed"] != 12345:
            fail(f"bootstrap seed {doc['seed']}")
        a = doc["result"]["responses"][0]["anova"]
        # R's aov of the same table (tests/data/manual_recipes).
        close("bootstrap F", a["f"], 22.92130429773, rel=1e-9)
        if not 0 <= a["p_bootstrap"] <= 1:
            fail(f"bootstrap p {a['p_bootstrap']}")
    doc = run(batch, ["design", "rcbd", "--replications", "4", "--factor", "dose:3", "--seed", "7",
                      "--out", str(pathlib.Path(work) / "plano.csv")], work)
    if doc:
        if doc["seed"] != 7:
            fail(f"design seed {doc['seed']}")
        res = doc["result"]
        if res["plots"] != 12 or any(len(c["values"]) != 12 for c in res["columns"]):
            fail(f"design: {res['plots']} plots")
        doses = next((c["values"] for c in res["columns"] if c["name"] == "DOSE"), [])
        if sorted(doses) != [1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3]:
            fail(f"design doses {doses}")
    # Without --seed the seed drawn is in the document, and repeats the plan.
    doc = run(batch, ["design", "crd", "--replications", "3", "--factor", "trat:4", "--out",
                      str(pathlib.Path(work) / "p1.csv")], work)
    if doc:
        again = run(batch, ["design", "crd", "--replications", "3", "--factor", "trat:4",
                            "--seed", str(doc["seed"]), "--out",
                            str(pathlib.Path(work) / "p2.csv")], work)
        if again and again["result"]["columns"] != doc["result"]["columns"]:
            fail("the seed in the document does not repeat the plan")


def check_calculators(batch, work):
    doc = run(batch, ["table", "binomial", "10", "0.3"], work)
    if doc:
        total = 0.0
        for row in doc["result"]["rows"]:
            exact = math.comb(10, row["y"]) * 0.3 ** row["y"] * 0.7 ** (10 - row["y"])
            total += exact
            close(f"binomial P(Y = {row['y']})", row["p"], exact, rel=1e-12)
            close(f"binomial P(Y <= {row['y']})", row["cumulative"], total, rel=1e-12)
    doc = run(batch, ["eval", "NormalCdf", "1.96"], work)
    if doc:
        close("NormalCdf(1.96)", doc["result"]["value"], 0.5 * math.erfc(-1.96 / math.sqrt(2)),
              rel=1e-14)
    doc = run(batch, ["estimate", "mean", "--stat", "10", "--n", "20", "--variance", "4"], work)
    if doc and doc["result"]["statistics"] != {"stat": 10, "n": 20, "variance": 4, "alpha": 0.05}:
        fail(f"estimate statistics {doc['result']['statistics']}")
    if doc:
        # 10 ± t(0.975; 19) sqrt(4/20); t = 2.0930240544082634 (R: qt(0.975, 19)).
        half = 2.0930240544082634 * math.sqrt(4 / 20)
        interval = doc["result"]["estimate"]["interval"]
        close("interval of the mean, lower", interval["lower"], 10 - half, rel=1e-12)
        close("interval of the mean, upper", interval["upper"], 10 + half, rel=1e-12)
    # Difference of means: Welch's degrees of freedom by hand,
    # (a1 + a2)^2 / (a1^2/(n1-1) + a2^2/(n2-1)), a = var/n.
    doc = run(batch, ["estimate", "difference", "--mean1", "12", "--n1", "10", "--mean2", "10",
                      "--n2", "15", "--var1", "4", "--var2", "9"], work)
    if doc:
        a1, a2 = 4 / 10, 9 / 15
        nu = (a1 + a2) ** 2 / (a1 ** 2 / 9 + a2 ** 2 / 14)
        d = doc["result"]["estimate"]
        close("Welch df", d["unequal_variances"]["df"], nu, rel=1e-12)
        close("pooled variance", d["equal_variances"]["pooled_variance"], (9 * 4 + 14 * 9) / 23,
              rel=1e-12)
        close("difference", d["difference"], 2)
    doc = run(batch, ["estimate", "proportion", "--y", "3", "--n", "20"], work)
    if doc and len(doc["result"]["estimate"]["intervals"]) < 2:
        fail(f"proportion intervals {doc['result']['estimate']}")
    run(batch, ["estimate", "--table", str(EXAMPLES / "dic_cultivares.csv"), "--column",
                "producao"], work)
    doc = run(batch, ["test", "mean", "--h0", "24", "--table", str(EXAMPLES / "dic_cultivares.csv"),
                      "--column", "producao"], work)
    if doc:
        values = [float(r["producao"]) for r in column(EXAMPLES / "dic_cultivares.csv", "x")]
        close("test: mean of the table", doc["result"]["statistics"]["stat"],
              statistics.fmean(values))
        # t = (mean - 24) / sqrt(s2 / n), by hand from the table.
        tc = (statistics.fmean(values) - 24) / math.sqrt(statistics.variance(values) / len(values))
        close("test: t", doc["result"]["test"]["t"], tc, rel=1e-10)
    # A proportion's z by hand: (y/n - p0) / sqrt(p0 (1 - p0) / n).
    doc = run(batch, ["test", "proportion", "--h0", "0.5", "--y", "14", "--n", "20"], work)
    if doc:
        z = (14 / 20 - 0.5) / math.sqrt(0.25 / 20)
        close("test: z", doc["result"]["test"]["z"], z, rel=1e-10)
        close("test: p", doc["result"]["test"]["p"], math.erfc(abs(z) / math.sqrt(2)), rel=1e-8)
    target = pathlib.Path(work) / "copia.fdt"
    doc = run(batch, ["convert", str(EXAMPLES / "dic_cultivares.csv"), str(target)], work)
    if doc and (doc["result"]["records"] != 20 or doc["result"]["columns"] != 3):
        fail(f"convert counts {doc['result']}")


def subcommands(batch):
    out = subprocess.run([batch, "--help"], capture_output=True, text=True).stdout
    names, inside = set(), False
    for line in out.splitlines():
        if line.startswith("Subcomandos:"):
            inside = True
        elif inside and line.startswith("  ") and line.strip():
            names.add(line.split()[0])
        elif inside and not line.strip():
            break
    return names


def main():
    batch = os.path.abspath(sys.argv[1])
    jsonschema.Draft202012Validator.check_schema(SCHEMA)
    covered = set()
    original_run = globals()["run"]

    def counting_run(b, args, workdir, expected_status=0):
        covered.add(args[0])
        return original_run(b, args, workdir, expected_status)

    globals()["run"] = counting_run
    with tempfile.TemporaryDirectory() as work:
        for check in (check_anova, check_nonparametric, check_regression, check_descriptive,
                      check_kernel, check_random, check_calculators):
            check(batch, work)
    missing = subcommands(batch) - covered
    if missing:
        fail(f"subcommands without a --json case: {sorted(missing)}")
    if failures:
        print(f"{len(failures)} failure(s)")
        return 1
    print(f"ok: {len(covered)} subcommands")
    return 0


if __name__ == "__main__":
    sys.exit(main())
