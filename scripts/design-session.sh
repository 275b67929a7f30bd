#!/usr/bin/env bash
# A design from typing to file and back, in a real X window: the example
# typed into Form1 and calculated, a woofer typed into the window
# "Високоговорители" (Ctrl+L) with the Zobel chosen, the response with its
# load (Ctrl+R), the design saved through the file dialog (Ctrl+S), the
# program ended with "Изход" and started again with the file, as a file
# manager starts it: the boxes, the results and the driver are back, and
# Ctrl+C names the design's file; a copy under a name that is not UTF-8 opens
# the same. Saves screenshots of the drivers window and
# the response with the driver.
# Then what a microphone will measure: in Form2 a woofer with its box and
# place typed in, its response file loaded through the file dialog, the
# baffle and the listener; the response switched to the listener's view
# (Ctrl+2), the parts chosen for it (Ctrl+E), and the design saved, ended
# and started again from the file alone: Ctrl+R opens the same view with the
# same parts, pixel for pixel, and the drivers window shows the response
# file's line and the same parts. Saves screenshots of both windows.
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

# A point of the drivers window at `above` pixels over its bottom edge: the
# rows under the groups keep their place there, however tall the groups'
# notes make the window.
click_above_bottom() { # window x above
    local HEIGHT
    eval "$(xdotool getwindowgeometry --shell "$1" | grep HEIGHT)"
    xdotool mousemove --window "$1" "$2" $((HEIGHT - $3)) click 1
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
for value in 5.6 0.42 "" "" 38 0.39 3.1 87.5; do
    [ -z "$value" ] || xdotool type --delay 20 "$value"
    xdotool key Tab
done
# The Zobel, bottom left.
click_above_bottom "$drivers" 30 51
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
# The design by its file, which holds its drivers and its series.
"$reader" >"$session_dir/copied" 2>/dev/null || fail "nothing on the clipboard"
[ "$(head -n 1 "$session_dir/copied")" = "brelkot --design $design" ] ||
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

# What a microphone will measure, designed in the windows and saved.
sound_design=$HOME/sound.brelkot
cp "$(dirname "$0")/../tests/data/woofer.frd" "$HOME/"
frd_line="woofer.frd: 10.132–39739.45 Hz, 574 точки, измерена фаза"

# Whether the drivers window shows the woofer's response file as `frd_line`,
# copied from its field to the clipboard. On a busy machine the keys can
# come before the click has given the window the keyboard: tried again.
shows_frd() { # drivers window
    for _ in 1 2 3; do
        xdotool mousemove --window "$1" 170 352 click 1
        sleep 0.3
        xdotool key ctrl+a ctrl+c
        [ "$("$reader" 2>/dev/null)" = "$frd_line" ] && return 0
    done
    return 1
}

closed() { # title
    for _ in $(seq 50); do
        [ -z "$(xdotool search --onlyvisible --name "$1" 2>/dev/null)" ] && return 0
        sleep 0.1
    done
    return 1
}

differing() { # picture picture: how many pixels differ
    compare -metric AE "$1" "$2" null: 2>&1 || true
}

# A window draws, and grows to a view's height, some time after a key,
# later on a busy machine: its screenshot once it stays the same.
settled_shot() { # window file
    import -window "$1" "$2"
    for _ in $(seq 20); do
        sleep 0.3
        import -window "$1" "$session_dir/again.png"
        [ "$(differing "$2" "$session_dir/again.png")" = 0 ] && return 0
        mv "$session_dir/again.png" "$2"
    done
    fail "the window $(xdotool getwindowname "$1") kept changing"
}

# The same once it has changed from `before`.
changed_shot() { # window file before
    for _ in $(seq 30); do
        import -window "$1" "$2"
        [ "$(differing "$3" "$2")" = 0 ] || break
        sleep 0.2
    done
    settled_shot "$1" "$2"
}

# Waits for the response window's search to end: its button "Избери
# частите" drawn enabled again as in `before`, after it was greyed or once
# the window shows the choice. The search's last descent may not repaint
# for seconds on a slow build.
search_button() { # picture crop
    convert "$1" -gravity SouthWest -crop 84x18+6+21 +repage "$2"
}
searched() { # window before
    search_button "$2" "$session_dir/button-before.png"
    local started=
    for _ in $(seq 600); do
        import -window "$1" "$session_dir/searching.png"
        search_button "$session_dir/searching.png" "$session_dir/button.png"
        if [ "$(differing "$session_dir/button-before.png" "$session_dir/button.png")" != 0 ]; then
            started=1
        elif [ -n "$started" ] || [ "$(differing "$2" "$session_dir/searching.png")" != 0 ]; then
            return 0
        fi
        sleep 0.2
    done
    fail "the search did not end in two minutes"
}

# Waits up to some seconds for a window to look as `expected`; the pixels
# that differ at the end.
shot_like() { # window file expected
    local changed
    for _ in $(seq 20); do
        import -window "$1" "$2"
        changed=$(differing "$3" "$2")
        [ "$changed" = 0 ] && break
        sleep 0.3
    done
    echo "$changed"
}

LANG=C.UTF-8 "$program" &
program_pid=$!
id=$(window_id) || fail "no window appeared for the sound"
click "$id" Command3
id=$(window_id) || fail "no window after the switch to Form2"
type_example "$id"
click "$id" Command1
xdotool key ctrl+l
drivers=$(visible '^Високоговорители$') || fail "Ctrl+L opened no drivers window"
xdotool windowmove "$drivers" 0 0
sleep 0.5
xdotool windowactivate --sync "$drivers" 2>/dev/null || xdotool windowfocus "$drivers"
# Re, Le, no coil's losses, fs to Qms, no sensitivity (the file gives it),
# then Vas, Vb, no port, y and z; past the impedance's buttons and line to
# "Зареди…" of the response.
for value in 5.6 0.42 "" "" 38 0.39 3.1 "" 40 20 "" "" 300 25; do
    [ -z "$value" ] || xdotool type --delay 20 "$value"
    xdotool key Tab
done
xdotool key Tab Tab Tab space
visible '^Измерена характеристика: Ниски$' >/dev/null || fail "Зареди… opened no file dialog"
sleep 0.5
xdotool type --delay 10 "$HOME/woofer.frd"
xdotool key Return
closed '^Измерена характеристика: Ниски$' || fail "the file dialog stayed open"
shows_frd "$drivers" ||
    fail "the drivers window shows no response file's line after loading it"
for entry in "250 200" "610 2.5" "1030 950"; do # the baffle, the listener's distance and height
    read -r ex text <<<"$entry"
    click_above_bottom "$drivers" "$ex" 236
    sleep 0.3
    xdotool type --delay 20 "$text"
done
xdotool mousemove 1900 1180
sleep 0.5
import -window "$drivers" "$out/drivers-sound.png"
echo "drivers: a woofer with its box, place and response file, the baffle and the listener, $out/drivers-sound.png"

xdotool mousemove --window "$id" 730 60 click 1
sleep 0.3
xdotool key ctrl+r
response=$(visible '^Честотна характеристика$') || fail "Ctrl+R opened no response window"
xdotool mousemove 1900 1180
settled_shot "$response" "$session_dir/voltage.png"
xdotool key ctrl+2
changed_shot "$response" "$session_dir/sound.png" "$session_dir/voltage.png"
# The parts chosen for it: the search's progress, then the choice solid
# beside the nearest parts dashed.
xdotool key ctrl+e
searched "$response" "$session_dir/sound.png"
settled_shot "$response" "$out/response-sound.png"
echo "the listener's view with the parts chosen: $out/response-sound.png"
# The build sheet of the parts chosen, as a PDF from the response window.
xdotool key ctrl+p
visible '^Запис на листа за сглобяване$' >/dev/null || fail "Ctrl+P opened no file dialog"
sleep 0.5
xdotool type --delay 10 "$session_dir/sheet.pdf"
xdotool key Return
for _ in $(seq 50); do [ -s "$session_dir/sheet.pdf" ] && break; sleep 0.1; done
[ -s "$session_dir/sheet.pdf" ] || fail "Ctrl+P wrote no sheet to $session_dir/sheet.pdf"
pdftotext "$session_dir/sheet.pdf" - | grep -q "усилвател 100 W" ||
    fail "the sheet's PDF has no parts list for an amplifier of 100 W"
pdftoppm -png -r 60 -f 1 -l 1 "$session_dir/sheet.pdf" "$out/sheet"
echo "the build sheet of the parts chosen: $out/sheet-1.png"
xdotool mousemove --window "$id" 730 60 click 1
sleep 0.3
xdotool key ctrl+l
xdotool mousemove 1900 1180
settled_shot "$drivers" "$out/drivers-chosen.png"
echo "the drivers window with the parts chosen: $out/drivers-chosen.png"

xdotool mousemove --window "$id" 730 60 click 1
sleep 0.3
xdotool key ctrl+s
visible '^Запазване на проекта$' >/dev/null || fail "Ctrl+S opened no file dialog"
sleep 0.5
xdotool type --delay 10 "$sound_design"
xdotool key Return
for _ in $(seq 50); do [ -s "$sound_design" ] && break; sleep 0.1; done
[ -s "$sound_design" ] || fail "the design was not saved to $sound_design"
for key in '"format": 6' '"frd": {' '"vas": 40' '"y": 300' '"baffle": 200' '"height": 950' \
    '"view": "sound"' '"stopped": false' '"woofer": {' '"C": ['; do
    grep -qF "$key" "$sound_design" || fail "the saved design lacks $key: $(cat "$sound_design")"
done
echo "saved $sound_design with the response file, the box, the place, the listener and the view"
click "$id" Command5
for _ in $(seq 50); do kill -0 "$program_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$program_pid" 2>/dev/null && fail "the program is still running after Изход"
wait "$program_pid" || fail "the program exited with an error"

# The design alone, as a mailed file: without the response file beside it.
rm "$HOME/woofer.frd"
LANG=C.UTF-8 "$program" "$sound_design" &
program_pid=$!
id=$(window_id) || fail "no window appeared with the sound design"
sleep 0.5
xdotool mousemove --window "$id" 730 60 click 1
sleep 0.3
xdotool key ctrl+r
response=$(visible '^Честотна характеристика$') || fail "Ctrl+R opened no response window"
xdotool mousemove 1900 1180
changed=$(shot_like "$response" "$session_dir/reopened.png" "$out/response-sound.png")
[ "$changed" = 0 ] || {
    cp "$session_dir/reopened.png" "$out/response-reopened.png"
    fail "Ctrl+R showed the design other than $out/response-sound.png ($changed); see response-reopened.png"
}
xdotool mousemove --window "$id" 730 60 click 1
sleep 0.3
xdotool key ctrl+l
drivers=$(visible '^Високоговорители$') || fail "Ctrl+L opened no drivers window with the design"
xdotool windowmove "$drivers" 0 0
sleep 0.5
xdotool mousemove 1900 1180
# The groups' fields, files and parts: the window may have grown in the
# first run with a field's message, and its groups with it.
convert "$out/drivers-chosen.png" -crop 1280x560+0+0 +repage "$session_dir/parts-chosen.png"
for _ in $(seq 20); do
    import -window "$drivers" "$session_dir/drivers-reopened.png"
    convert "$session_dir/drivers-reopened.png" -crop 1280x560+0+0 +repage \
        "$session_dir/parts-reopened.png"
    changed=$(differing "$session_dir/parts-chosen.png" "$session_dir/parts-reopened.png")
    [ "$changed" = 0 ] && break
    sleep 0.3
done
[ "$changed" = 0 ] || {
    cp "$session_dir/drivers-reopened.png" "$out/"
    fail "the drivers window showed the parts other than $out/drivers-chosen.png ($changed)"
}
shows_frd "$drivers" ||
    fail "the drivers window shows no response file's line with the design"
echo "started with the sound design: the listener's view is back with the parts chosen, and the drivers window with them"
click "$id" Command5
wait "$program_pid" || fail "the program exited with an error"
program_pid=""
