#!/usr/bin/env bash
# Remakes the manual's screenshots (docs/manual/img/*.png) from the real program.
#
# Starts build/release/src/gui/ondrel on a private Xvfb display, drives it with
# xdotool as a user would (the menus, the Anava dialogs, the table window) on the
# example table data/exemplos/dic_cultivares.csv, and saves each window with
# ImageMagick's `import`. There is no window manager, so every window opens at a
# fixed place and the clicks are given relative to the window they land in; if a
# dialog's layout changes, adjust the offsets below (each is commented with the
# control it hits).
#
# Usage: scripts/manual/screenshots.sh [build-dir]   (default build/release)
# Needs: Xvfb, xdotool, imagemagick; ondrel and ondrel-batch built.
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/../.." && pwd)
BUILD=${1:-$ROOT/build/release}
ONDREL=$BUILD/src/gui/ondrel
BATCH=$BUILD/src/cli/ondrel-batch
OUT=$ROOT/docs/manual/img
for tool in Xvfb xdotool import; do
  command -v "$tool" >/dev/null || { echo "falta o programa $tool" >&2; exit 2; }
done
[[ -x $ONDREL && -x $BATCH ]] || { echo "compile ondrel e ondrel-batch em $BUILD" >&2; exit 2; }
mkdir -p "$OUT"

WORK=$(mktemp -d)
XVFB_PID=
APP_PID=
cleanup() {
  [[ -n $APP_PID ]] && kill "$APP_PID" 2>/dev/null || true
  [[ -n $XVFB_PID ]] && kill "$XVFB_PID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

# The program opens tables in its own format: convert the example first.
TABLE=$WORK/dic_cultivares.fdt
"$BATCH" convert "$ROOT/data/exemplos/dic_cultivares.csv" "$TABLE" >/dev/null 2>&1

# A free display number.
DISPLAY_NUM=90
while [[ -e /tmp/.X11-unix/X$DISPLAY_NUM || -e /tmp/.X$DISPLAY_NUM-lock ]]; do
  DISPLAY_NUM=$((DISPLAY_NUM + 1))
done
Xvfb ":$DISPLAY_NUM" -screen 0 1024x768x24 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
XVFB_PID=$!
export DISPLAY=":$DISPLAY_NUM"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

# Private settings and documents folders, so nothing of the user's leaks in.
export HOME=$WORK/home XDG_CONFIG_HOME=$WORK/home/.config
mkdir -p "$HOME"
(cd "$WORK" && exec "$ONDREL") >"$WORK/ondrel.log" 2>&1 &
APP_PID=$!

# wait_window REGEX: the id of the newest mapped window whose title matches.
wait_window() {
  local id
  for _ in $(seq 100); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -1 || true)
    if [[ -n $id ]]; then
      sleep 0.4  # let it paint
      echo "$id"
      return 0
    fi
    sleep 0.2
  done
  echo "a janela \"$1\" não apareceu" >&2
  exit 1
}

# offset VALUE SIZE: VALUE pixels from the left/top edge, -VALUE from the right/bottom
# edge (buttons anchored there stay put when a dialog grows), or VALUE% of SIZE.
offset() {
  case $1 in
    *%) echo $(($2 * ${1%\%} / 100)) ;;
    -*) echo $(($2 + $1)) ;;
    *) echo "$1" ;;
  esac
}

# click WINDOW X Y: a left click at (X, Y) inside WINDOW.
click() {
  local x y
  eval "$(xdotool getwindowgeometry --shell "$1")"
  x=$((X + $(offset "$2" "$WIDTH")))
  y=$((Y + $(offset "$3" "$HEIGHT")))
  xdotool mousemove "$x" "$y" click 1
  sleep 0.4
}

shot() {  # shot WINDOW NAME
  import -window "$1" -strip "$OUT/$2.png"
  echo "docs/manual/img/$2.png"
}

# The file dialogs: type the path into the name field, which has the focus.
choose_file() {
  local dialog
  dialog=$(wait_window '^(Open|Abrir)')
  xdotool windowfocus "$dialog"
  xdotool type --delay 10 "$1"
  xdotool key Return
  sleep 1
}

# The main window is the largest window titled "Ondrel" (Qt keeps a tiny helper one).
wait_window '^Ondrel$' >/dev/null
MAIN=
for id in $(xdotool search --onlyvisible --name '^Ondrel$'); do
  eval "$(xdotool getwindowgeometry --shell "$id")"
  if ((WIDTH > 200)); then MAIN=$id; fi
done
[[ -n $MAIN ]] || { echo "a janela principal não apareceu" >&2; exit 1; }
shot "$MAIN" principal

# Análise > Anava.
click "$MAIN" 90 8     # menu "Análise"
click "$MAIN" 112 29   # item "Anava"
MODEL=$(wait_window '^TABELA DE AN')
click "$MODEL" 62% -119  # "Abrir arquivo"
choose_file "$TABLE"
click "$MODEL" 43% -71   # the line being typed (Edit_FV)
xdotool type --delay 10 cultivar
xdotool key Return
sleep 0.4
shot "$MODEL" modelo
click "$MODEL" -52 -43   # "Fim"
QUESTION=$(wait_window '^Confirma')
xdotool windowfocus "$QUESTION"
xdotool key Return      # Yes: close the model
OPTIONS=$(wait_window '^Opções do quadro')
click "$OPTIONS" 60 38  # the line "cultivar"
CHOICE=$(wait_window '^Escolha a op')
click "$CHOICE" 31 96   # "Teste Tukey"
shot "$CHOICE" opcoes
click "$CHOICE" -52 -23  # "Ok"
click "$OPTIONS" -52 -23  # "Ok"
RESPONSES=$(wait_window '^Variáveis a serem')
click "$RESPONSES" 40 67   # "producao"
click "$RESPONSES" -52 -23  # "Finalizar"
TRANSFORMS=$(wait_window '^Se desejar')
click "$TRANSFORMS" -52 -48  # "Finalizar": no transformation
REPORT=$(wait_window '^Relatórios em RTF1')
# With no window manager the report window opens at its minimum size.
xdotool windowsize "$REPORT" 760 560
xdotool windowmove "$REPORT" 0 0
xdotool windowraise "$REPORT"
sleep 0.5
click "$REPORT" 300 300  # into the text, then to its top
xdotool key ctrl+Home
sleep 0.5
shot "$REPORT" relatorio

# Arquivo > Manipular, then the table window's Arquivo > Abrir.
xdotool windowraise "$MAIN"
sleep 0.3
click "$MAIN" 33 8     # menu "Arquivo"
click "$MAIN" 45 29    # item "Manipular"
TABLES=$(wait_window '^Arquivos')
xdotool windowraise "$TABLES"
xdotool windowfocus "$TABLES"
xdotool key alt+a      # "Arquivo"
sleep 0.4
xdotool key a          # "Abrir"
choose_file "$TABLE"
xdotool windowsize "$TABLES" 520 480
sleep 0.5
shot "$TABLES" tabela
