#!/usr/bin/env bash
# Peak memory of the table readers against the table they return, and the cost of
# refusing tiny files that describe huge tables (docs/formats/limits.md).
#   scripts/bench/bench_reader_limits.sh [build/release]
set -euo pipefail
cd "$(dirname "$0")/../.."
batch="${1:-build/release}/src/cli/ondrel-batch"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 - "$work" <<'PY'
import random, sys, zipfile
d = sys.argv[1]
random.seed(1)
ods = ('<?xml version="1.0"?><office:document-content xmlns:office="o" xmlns:table="t" '
       'xmlns:text="x"><office:body><office:spreadsheet><table:table><table:table-row>'
       '<table:table-cell table:number-columns-repeated="16384"><text:p>a</text:p>'
       '</table:table-cell></table:table-row><table:table-row table:number-rows-repeated="1000000">'
       '<table:table-cell table:number-columns-repeated="16384"><text:p>1</text:p>'
       '</table:table-cell></table:table-row></table:table></office:spreadsheet></office:body>'
       '</office:document-content>')
with zipfile.ZipFile(d + '/bomb.ods', 'w', zipfile.ZIP_DEFLATED) as z:
    z.writestr('content.xml', ods)
with zipfile.ZipFile(d + '/far.xlsx', 'w', zipfile.ZIP_DEFLATED) as z:
    z.writestr('xl/workbook.xml', '<workbook xmlns:r="r"><sheets><sheet name="d" r:id="rId1"/></sheets></workbook>')
    z.writestr('xl/_rels/workbook.xml.rels', '<Relationships><Relationship Id="rId1" Type="x/worksheet" Target="worksheets/sheet1.xml"/></Relationships>')
    z.writestr('xl/worksheets/sheet1.xml', '<worksheet><sheetData><row r="1"><c r="A1" t="inlineStr"><is><t>x</t></is></c></row><row r="1048576"><c r="XFD1048576"><v>1</v></c></row></sheetData></worksheet>')
# One 200,000-character shared string referenced by 80,000 cells: 16 GB of text
# from a file of some 200 KB.
with zipfile.ZipFile(d + '/shared.xlsx', 'w', zipfile.ZIP_DEFLATED) as z:
    z.writestr('xl/workbook.xml', '<workbook xmlns:r="r"><sheets><sheet name="d" r:id="rId1"/></sheets></workbook>')
    z.writestr('xl/_rels/workbook.xml.rels', '<Relationships><Relationship Id="rId1" Type="x/worksheet" Target="worksheets/sheet1.xml"/><Relationship Id="rId2" Type="x/sharedStrings" Target="sharedStrings.xml"/></Relationships>')
    z.writestr('xl/sharedStrings.xml', '<sst><si><t>' + 'x' * 200000 + '</t></si><si><t>v</t></si></sst>')
    rows = ['<row r="1"><c r="A1" t="s"><v>1</v></c></row>']
    rows += ['<row r="%d"><c r="A%d" t="s"><v>0</v></c></row>' % (r, r) for r in range(2, 80002)]
    z.writestr('xl/worksheets/sheet1.xml', '<worksheet><sheetData>' + ''.join(rows) + '</sheetData></worksheet>')
# 1.2 GB of blanks between the cells of a two-column sheet (deflate makes them a
# megabyte or so), in both zipped formats.
blank = ' ' * (1 << 20)
def blanks(out):
    for _ in range(1200):
        out.write(blank.encode())
with zipfile.ZipFile(d + '/blanks.xlsx', 'w', zipfile.ZIP_DEFLATED) as z:
    z.writestr('xl/workbook.xml', '<workbook xmlns:r="r"><sheets><sheet name="d" r:id="rId1"/></sheets></workbook>')
    z.writestr('xl/_rels/workbook.xml.rels', '<Relationships><Relationship Id="rId1" Type="x/worksheet" Target="worksheets/sheet1.xml"/></Relationships>')
    with z.open('xl/worksheets/sheet1.xml', 'w', force_zip64=True) as out:
        out.write(b'<worksheet><sheetData><row r="1"><c r="A1" t="inlineStr"><is><t>y</t></is></c></row>')
        blanks(out)
        out.write(b'<row r="2"><c r="A2"><v>1</v></c></row></sheetData></worksheet>')
with zipfile.ZipFile(d + '/blanks.ods', 'w', zipfile.ZIP_DEFLATED) as z:
    with z.open('content.xml', 'w', force_zip64=True) as out:
        out.write(b'<?xml version="1.0"?><office:document-content xmlns:office="o" xmlns:table="t" '
                  b'xmlns:text="x"><office:body><office:spreadsheet><table:table><table:table-row>'
                  b'<table:table-cell><text:p>y</text:p></table:table-cell></table:table-row>')
        blanks(out)
        out.write(b'<table:table-row><table:table-cell office:value-type="float" office:value="1">'
                  b'<text:p>1</text:p></table:table-cell></table:table-row></table:table>'
                  b'</office:spreadsheet></office:body></office:document-content>')
with open(d + '/wide.csv', 'w') as f:
    f.write(';'.join('c%d' % i for i in range(100000)) + '\n' + ''.join('%d\n' % i for i in range(2000)))
with open(d + '/big.csv', 'w') as f:
    f.write('trat;bloco;nome;y1;y2;y3;y4;y5;y6;y7\n')
    for r in range(200000):
        f.write('%d;%d;cultivar %d;%s\n' % (r % 10, r % 4, r % 37, ';'.join('%.4f' % random.random() for _ in range(7))))
PY
"$batch" convert "$work/big.csv" "$work/big.ods" >/dev/null 2>&1
"$batch" convert "$work/big.csv" "$work/big.xlsx" >/dev/null 2>&1
printf '%-10s %10s %8s %12s  %s\n' arquivo bytes "pico MB" "tempo s" "tabela / recusa"
for f in bomb.ods far.xlsx shared.xlsx blanks.xlsx blanks.ods wide.csv big.csv big.ods big.xlsx; do
  log="$work/$f.log"
  /usr/bin/time -v "$batch" convert "$work/$f" "$work/out.fdt" --timing >"$log" 2>&1 || true
  rss=$(awk -F: '/Maximum resident/ {printf "%.1f", $2/1024}' "$log")
  wall=$(awk '/Elapsed \(wall/ {print $NF}' "$log")
  what=$(grep -E 'memória da tabela|Erro ao carregar' "$log" | head -1)
  printf '%-10s %10s %8s %12s  %s\n' "$f" "$(stat -c %s "$work/$f")" "$rss" "$wall" "$what"
done
