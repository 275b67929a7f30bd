#!/usr/bin/env bash
# A design from typing to file and back, in a real X window: the example
# typed into Form1 and calculated, a woofer typed into the window
# "Високоговорители" (Ctrl+L) with the Zobel chosen, the response with its
# load (Ctrl+R), the design saved through the file dialog (Ctrl+S), the
# program ended with "Изход" and started again with the file, as a file
# manager starts it: the boxes, the results and the driver are back, and
# Ctrl+C repeats the design; a copy under a name that is not UTF-8 opens
# the same. Saves screenshots of the drivers window and
# the response with the driver.
#   usage: design-session.sh PROGRAM OUTPUT_DIR CLIPBOARD_READER
set -euo pipefail
program=$1
out=$2
reader=$3
mkdir -p "$out"
xvfb_screen=1920x1200x24
source "$(dirname "$0")/x11-session.sh"
# The file dialog starts in the home folder and remembers nothing of the
# user's own.
export HOME=$session_dir/home XDG_CONFIG_HOME=$session_dir/config
mkdir -p "$HOME"
design=$HOME/box.brelkot

visible() { # title
    timeout 10 xdotool search --sync --onlyvisible --name "$1" | head -n 1
}

LANG=C.UTF-8 "$program" &
program_pid=$!
id=$(window_id) || fail "no window appeared"
type_example "$id"
click "$id" Command1
# The pointer off the window, so that no button shows it hovering.
xdotool mousemove 1900 1180
sleep 0.3
import -window "$id" "$session_dir/typed.png"

xdotool key ctrl+l
drivers=$(visible '^Високоговорители$') || fail "Ctrl+L opened no drivers window"
# Beside the calculator window, as a user would drag it.
xdotool windowmove "$drivers" 0 0
sleep 0.5
# The woofer's Re is first in the window; Tab goes down its fields.
xdotool windowactivate --sync "$drivers" 2>/dev/null || xdotool windowfocus "$drivers"
for value in 5.6 0.42 38 0.39 3.1 87.5; do
    xdotool type --delay 20 "$value"
    xdotool key Tab
done
# The Zobel, bottom left.
xdotool mousemove --window "$drivers" 30 650 click 1
sleep 0.5
import -window "$drivers" "$out/drivers.png"
echo "drivers: the woofer typed in, $out/drivers.png"

xdotool mousemove --window "$id" 730 60 click 1
sleep 0.3
xdotool key ctrl+r
response=$(visible '^Честотна характеристика$') || fail "Ctrl+R opened no response window"
sleep 1
import -window "$response" "$out/response-drivers.png"
echo "response with the woofer: $out/response-drivers.png"
xdotool key Escape

xdotool mousemove --window "$id" 730 60 click 1
sleep 0.3
xdotool key ctrl+s
dialog=$(visible '^Запазване на проекта$') || fail "Ctrl+S opened no file dialog"
sleep 0.5
# The name box has the focus, its suggested name selected.
xdotool type --delay 10 "$design"
xdotool key Return
for _ in $(seq 50); do [ -s "$design" ] && break; sleep 0.1; done
[ -s "$design" ] || fail "the design was not saved to $design"
grep -q '"re": 5.6' "$design" && grep -q '"zobel": true' "$design" ||
    fail "the saved design lacks the woofer or the Zobel: $(cat "$design")"
echo "saved $design"

click "$id" Command5
for _ in $(seq 50); do kill -0 "$program_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$program_pid" 2>/dev/null && fail "the program is still running after Изход"
wait "$program_pid" || fail "the program exited with an error"

LANG=C.UTF-8 "$program" "$design" &
program_pid=$!
sleep 1
id=$(window_id) || fail "no window appeared with the design"
xdotool mousemove 1900 1180
sleep 0.5
import -window "$id" "$session_dir/opened.png"
changed=$(compare -metric AE "$session_dir/typed.png" "$session_dir/opened.png" null: 2>&1 || true)
[ "$changed" = 0 ] || {
    cp "$session_dir/typed.png" "$session_dir/opened.png" "$out/"
    fail "the design opened with $changed pixels changed; see $out/typed.png and opened.png"
}
xdotool mousemove --window "$id" 730 60 click 1
sleep 0.3
xdotool key ctrl+c
sleep 0.3
command="--slope 6 --woofer 500,8 --midrange 500,3000,8 --tweeter 3000,8"
command+=" --woofer-driver re=5.6,le=0.42,fs=38,qes=0.39,qms=3.1 --zobel --series E12"
"$reader" >"$session_dir/copied" 2>/dev/null || fail "nothing on the clipboard"
[ "$(head -n 1 "$session_dir/copied")" = "brelkot $command" ] ||
    fail "Ctrl+C copied $(head -n 1 "$session_dir/copied")"
echo "started with the design: the boxes, the results and the woofer are back"
click "$id" Command5
wait "$program_pid" || fail "the program exited with an error"

# A name that is not UTF-8, as an old file system may hold: opened all the same.
odd=$HOME/$'\xe4\xfc-box.brelkot'
cp "$design" "$odd"
LANG=C.UTF-8 "$program" "$odd" &
program_pid=$!
sleep 1
id=$(window_id) || fail "no window appeared with a design whose name is not UTF-8"
xdotool mousemove 1900 1180
sleep 0.5
import -window "$id" "$session_dir/odd.png"
changed=$(compare -metric AE "$session_dir/typed.png" "$session_dir/odd.png" null: 2>&1 || true)
[ "$changed" = 0 ] || {
    cp "$session_dir/typed.png" "$session_dir/odd.png" "$out/"
    fail "the design named in bytes that are not UTF-8 opened with $changed pixels changed"
}
echo "started with a design whose name is not UTF-8: the same window"
click "$id" Command5
wait "$program_pid" || fail "the program exited with an error"
program_pid=""
