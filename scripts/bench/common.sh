# Sourced by the benchmark scripts of one analysis at 10^6 records: the batch tool,
# a scratch folder removed on exit, the machine line, the trial of 200 treatments in
# 10 blocks, and the best-of-three timer.
cd "$(dirname "${BASH_SOURCE[1]}")/../.."
build="${BUILD_DIR:-build/release}"
batch="${ONDREL_BATCH:-$build/src/cli/ondrel-batch}"
rows="${ROWS:-1000000}"
[ -x "$batch" ] || { echo "build the release preset first ($batch missing)" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
echo "machine: $(nproc) cores, $(free -g | awk '/Mem:/{print $2}') GiB; load $(cut -d' ' -f1-3 /proc/loadavg)"

# trial FILE: 200 treatments in 10 blocks, `rows` records.
trial() {
  awk -v n="$rows" 'BEGIN { srand(7); print "trat,bloco,y";
    for (i = 0; i < n; i++) printf "T%d,%d,%.4f\n", i % 200 + 1, int(i / 200) % 10 + 1, 50 + (i % 200) * 0.01 + rand() }' \
    > "$1"
}

# best COMMAND...: wall seconds and processor seconds (user + system), each the best
# of three runs.
best() {
  local best_wall=999 best_cpu=999
  for _ in 1 2 3; do
    local out
    /usr/bin/time -o "$work/time" -f "%e %U %S" "$@" > /dev/null 2> /dev/null
    out=$(tail -1 "$work/time")
    best_wall=$(echo "$out $best_wall" | awk '{ print ($1 < $4 ? $1 : $4) }')
    best_cpu=$(echo "$out $best_cpu" | awk '{ c = $2 + $3; print (c < $4 ? c : $4) }')
  done
  echo "$best_wall $best_cpu"
}
