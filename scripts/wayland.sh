#!/usr/bin/env bash
# The real program as a Wayland client (QT_QPA_PLATFORM=wayland) of weston,
# which draws through its X11 backend on an Xvfb server of its own, so that
# clicks reach the program through the compositor as a user's would. The
# window shows the program's own title bar (minimise and close, no maximise)
# above Form1's 794x568 client area; a double click on the title bar and a
# drag of the corner leave it as it was; dragging the title bar moves it; it
# switches through the three windows on clicks; Ctrl+C copies its results for
# a second client that has the focus; Ctrl+R opens its response in a window
# of its own, which Esc closes; "Изход" and the title bar's close button end
# the program; a design file it is started with opens in its window, the
# drivers with it, which Ctrl+L shows; one saved on the listener's view,
# with a measured response, boxes, places, the baffle and the listener,
# opens its response on that view, Ctrl+1 and Ctrl+2 switching away and
# back; the parts chosen there (Ctrl+E) and the design saved (Ctrl+S) come
# back alike with the file. Saves a screenshot of each window.
#   usage: wayland.sh PROGRAM PICTURES_DIR OUTPUT_DIR CLIPBOARD_READER
set -euo pipefail
program=$1
pictures=$2
out=$3
reader=$4
mkdir -p "$out"
# Weston's output covers the top left 1024x768 of a larger screen. Its X11
# backend follows the pointer by its moves from where it entered the output,
# so the pointer leaves the output and re-enters it for each click and shot.
xvfb_screen=1280x800x24
source "$(dirname "$0")/x11-session.sh"
xdotool mousemove 1200 780

export XDG_RUNTIME_DIR=$session_dir/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
cat >"$session_dir/weston.ini" <<'EOF'
[core]
idle-time=0
[shell]
background-color=0xff1f3f5f
panel-position=none
locking=false
animation=none
close-animation=none
startup-animation=none
focus-animation=none
EOF

# --debug lets weston-debug read the scene graph: where each window is.
weston --backend=x11-backend.so --use-pixman --width=1024 --height=768 --debug \
    --socket=wayland-brelkot --config="$session_dir/weston.ini" \
    --log="$session_dir/weston.log" >/dev/null 2>&1 &
weston_pid=$!
stop_wayland_session() {
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
    kill "$weston_pid" 2>/dev/null || true
    stop_session
}
trap stop_wayland_session EXIT
export WAYLAND_DISPLAY=wayland-brelkot

scene() { timeout 5 weston-debug scene-graph 2>/dev/null || true; }
for _ in $(seq 100); do scene | grep -q "background for output" && break; sleep 0.1; done
scene | grep -q "background for output" || fail "weston did not start; see $session_dir/weston.log"

# The program's top-level window in the scene graph: its role, then x y x2 y2
# of its surface, title bar included.
window_box() {
    scene | grep -A2 "top-level window 'Brelkot v:1.1'" | sed -n \
        -e 's/.*(role \([^,]*\),.*/\1/p' \
        -e 's/.*: (\(-*[0-9]*\), \(-*[0-9]*\)) -> (\(-*[0-9]*\), \(-*[0-9]*\)).*/\1 \2 \3 \4/p' |
        paste -sd ' '
}

surface() { window_box | cut -d ' ' -f 2-5; }

# Where another top-level window, titled $1, is: x y x2 y2 of its surface.
titled_box() { # title
    scene | grep -A2 "top-level window '$1'" |
        sed -n 's/.*: (\(-*[0-9]*\), \(-*[0-9]*\)) -> (\(-*[0-9]*\), \(-*[0-9]*\)).*/\1 \2 \3 \4/p'
}

shot() { # file [left]: weston's output, with the pointer beside the window, the
    # program's or the one whose left edge is given
    xdotool mousemove 1200 400
    if [ "${2:-$x}" -gt 10 ]; then xdotool mousemove 2 384; else xdotool mousemove 1021 384; fi
    sleep 0.5
    import -window root -crop 1024x768+0+0 +repage "$1"
}

# Whether the client area shows a window's emblem, drawn 688,24 into it.
shows() { # form
    local emblem=$pictures/$1/Image7.png
    shot "$session_dir/screen.png"
    convert "$session_dir/screen.png" \
        -crop "$(identify -format %wx%h "$emblem")+$((ox + 688))+$((oy + 24))" +repage \
        "$session_dir/emblem.png"
    [ "$(compare -metric AE "$emblem" "$session_dir/emblem.png" null: 2>&1)" = 0 ]
}

wait_for() { # form
    for _ in $(seq 30); do shows "$1" && return 0; done
    fail "$1 did not show"
}

click() { # x y, in the client area
    xdotool mousemove 1200 400 mousemove $((ox + $1)) $((oy + $2)) click 1
    sleep 0.5
}

# Ctrl+key in the program's window opens a window of its own, titled
# `title`, which is saved cut out of the screen as `file`.
open_with() { # key title file
    local bx by bx2 by2
    click 688 24
    xdotool key "ctrl+$1"
    for _ in $(seq 50); do [ -n "$(titled_box "$2")" ] && break; sleep 0.1; done
    read -r bx by bx2 by2 <<<"$(titled_box "$2")"
    [ -n "${bx:-}" ] || fail "Ctrl+$1 opened no window '$2'"
    sleep 1
    shot "$session_dir/screen.png" "$bx"
    convert "$session_dir/screen.png" -crop "$((bx2 - bx))x$((by2 - by))+$bx+$by" +repage "$3"
}

# The title bar the program draws above the client area.
title=28
start() { # [design file]
    QT_QPA_PLATFORM=wayland LANG=C.UTF-8 "$program" "$@" &
    program_pid=$!
    for _ in $(seq 100); do [ -n "$(window_box)" ] && break; sleep 0.1; done
    sleep 1
    box=$(window_box)
    read -r role x y x2 y2 <<<"$box"
    [ -n "$box" ] || fail "no window appeared"
    [ "$role" = xdg_toplevel ] || fail "the window is a $role, not a Wayland top-level window"
    [ $((x2 - x))x$((y2 - y)) = 794x$((568 + title)) ] ||
        fail "the window is $((x2 - x))x$((y2 - y)), not 794x568 and the title bar"
    ox=$x
    oy=$((y + title))
}
ended() { # what ended it
    for _ in $(seq 50); do kill -0 "$program_pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$program_pid" 2>/dev/null && fail "the program is still running after $1"
    wait "$program_pid" || fail "the program exited with an error after $1"
    program_pid=""
    echo "$1 ended the program"
}

start
wait_for form1
echo "window 794x$((568 + title)) at $x,$y with its own title bar, Form1 shows"

# A double click on the title bar and a drag of the corner leave the window
# as it was, pixel for pixel.
shot "$session_dir/before.png"
xdotool mousemove 1200 400 mousemove $((ox + 397)) $((oy - 14)) click --repeat 2 --delay 80 1
sleep 1
xdotool mousemove 1200 400 mousemove $((x2 - 1)) $((y2 - 1)) mousedown 1 sleep 0.3 mousemove $((x2 + 60)) $((y2 + 40)) \
    sleep 0.3 mousemove $((x2 + 100)) $((y2 + 60)) sleep 0.3 mouseup 1
sleep 1
[ "$(surface)" = "$x $y $x2 $y2" ] || fail "the window moved or changed size to $(surface)"
shot "$session_dir/after.png"
for name in before after; do
    convert "$session_dir/$name.png" -crop "$((x2 - x))x$((y2 - y))+$x+$y" +repage \
        "$out/wayland-$name.png"
done
changed=$(compare -metric AE "$out/wayland-before.png" "$out/wayland-after.png" null: 2>&1 || true)
[ "$changed" = 0 ] || fail "$changed pixels changed; see $out/wayland-before.png and -after.png"
echo "a double click on the title bar and a drag of the corner left it as it was"

cp "$session_dir/before.png" "$out/wayland-form1.png"

click 732 200
wait_for form2
cp "$session_dir/screen.png" "$out/wayland-form2.png"
click 732 232
wait_for form3
cp "$session_dir/screen.png" "$out/wayland-form3.png"
click 732 200
wait_for form1
[ "$(surface)" = "$x $y $x2 $y2" ] || fail "switching moved the window or changed its size"
echo "switched to Form2, Form3 and back to Form1 in place: $out/wayland-form*.png"

click 732 544
ended "Изход"

# Dragging the title bar moves the window; its close button ends the program.
start
xdotool mousemove 1200 400 mousemove $((x + 200)) $((y + 14)) mousedown 1 sleep 0.3 \
    mousemove $((x + 230)) $((y + 34)) sleep 0.3 mousemove $((x + 260)) $((y + 54)) sleep 0.3 mouseup 1
sleep 1
[ "$(surface)" = "$((x + 60)) $((y + 40)) $((x2 + 60)) $((y2 + 40))" ] ||
    fail "dragging the title bar by 60,40 moved the window from $x $y to $(surface)"
read -r x y x2 y2 <<<"$(surface)"
xdotool mousemove 1200 400 mousemove $((x + 778)) $((y + 14)) click 1
ended "the close button"

# Its minimise button takes the window off the screen.
start
xdotool mousemove 1200 400 mousemove $((x + 750)) $((y + 14)) click 1
sleep 1
[ -z "$(window_box)" ] || fail "minimise left the window on the screen"
kill -0 "$program_pid" 2>/dev/null || fail "the program ended when minimised"
kill "$program_pid"
wait "$program_pid" || true
echo "the minimise button took the window off the screen"

# The clipboard as a second client reads it, given the focus as it opens.
# A read can stall on a busy machine and never return: bounded, and tried
# once more with the program's window given the keyboard and Ctrl+C again.
read_clipboard() { # file
    for _ in 1 2; do
        QT_QPA_PLATFORM=wayland timeout 20 "$reader" >"$1" 2>/dev/null && return 0
        click 688 24
        xdotool key ctrl+c
        sleep 0.5
    done
    return 1
}

# The example typed through the compositor, calculated and copied; a second
# client, given the focus as it opens, reads the clipboard. Last of the
# sessions: weston places each new window by a sequence of its own, which
# the reader's window moves on.
start
wait_for form1
for entry in "112 366 500" "112 382 8" "344 366 500" "344 382 3000" "344 398 8" \
    "568 366 3000" "568 382 8"; do
    read -r ex ey text <<<"$entry"
    click "$ex" "$ey"
    xdotool type --delay 20 "$text"
done
click 732 136
xdotool key ctrl+c
sleep 0.5
command="--slope 6 --woofer 500,8 --midrange 500,3000,8 --tweeter 3000,8 --series E12"
{ echo "brelkot $command"; LANG=C.UTF-8 "$program" $command; } >"$session_dir/expected"
read_clipboard "$session_dir/copied" ||
    fail "the second client found nothing on the clipboard"
diff "$session_dir/expected" "$session_dir/copied" >&2 || fail "the clipboard holds something else"
echo "Ctrl+C copied the results to a second Wayland client"

# Ctrl+R opens the response in a Wayland window of its own, which Esc closes.
open_with r 'Честотна характеристика' "$out/wayland-response.png"
xdotool key Escape
for _ in $(seq 50); do [ -z "$(titled_box 'Честотна характеристика')" ] && break; sleep 0.1; done
[ -z "$(titled_box 'Честотна характеристика')" ] || fail "Esc left the response window open"
echo "Ctrl+R opened the response, $out/wayland-response.png; Esc closed it"
click 732 544
ended "Изход after copying"

# Started with a design file, as a file manager starts it: the design's
# window, its boxes typed and calculated, and its woofer, which Ctrl+C
# repeats and Ctrl+L shows in a Wayland window of its own.
cat >"$session_dir/box.brelkot" <<'DESIGN'
{
    "program": "brelkot",
    "format": 1,
    "slope": 12,
    "entries": {
        "woofer": ["500", "8"],
        "midrange": ["500", "3000", "8"],
        "tweeter": ["3000", "8"]
    },
    "series": "E12",
    "networks": {"zobel": true},
    "drivers": {"woofer": {"re": 5.6, "le": 0.42}}
}
DESIGN
start "$session_dir/box.brelkot"
wait_for form2
click 688 24
xdotool key ctrl+c
sleep 0.5
read_clipboard "$session_dir/copied" ||
    fail "the second client found nothing on the clipboard after the design"
[ "$(head -n 1 "$session_dir/copied")" = "brelkot --design $session_dir/box.brelkot" ] ||
    fail "the design copied $(head -n 1 "$session_dir/copied")"
open_with l 'Високоговорители' "$out/wayland-drivers.png"
echo "started with a design: Form2 typed in, its woofer copied; Ctrl+L: $out/wayland-drivers.png"
kill "$program_pid"
wait "$program_pid" || true
program_pid=""

# Started with a design of what a microphone will measure, saved on the
# listener's view: Ctrl+R opens the response on that view, which Ctrl+1
# leaves for the voltage and Ctrl+2 shows again as it was.
cat >"$session_dir/sound.brelkot" <<'DESIGN'
{
    "program": "brelkot",
    "format": 2,
    "slope": 12,
    "entries": {
        "woofer": ["500", "8"],
        "midrange": ["500", "3000", "8"],
        "tweeter": ["3000", "8"]
    },
    "series": "E12",
    "networks": {},
    "listening": {"baffle": 250, "distance": 2, "height": 900},
    "view": "sound",
    "drivers": {
        "woofer": {"re": 5.6, "le": 0.42, "fs": 38, "qes": 0.39, "qms": 3.1, "spl": 87.5,
                   "vas": 40, "vb": 20, "y": 300, "z": 25},
        "midrange": {
            "re": 5.8,
            "le": 0.3,
            "y": 650,
            "frd": {
                "name": "midrange.frd",
                "phase": true,
                "points": [[100, 78, 95], [300, 86, 40], [1000, 88, -10], [3000, 87.5, -70],
                           [10000, 81, -160]]
            }
        },
        "tweeter": {"re": 5.2, "le": 0.05, "fs": 800, "qes": 0.9, "qms": 2.5, "spl": 91,
                    "y": 900, "z": -25}
    }
}
DESIGN
response_title='Честотна характеристика'
response_shot() { # file: the response window cut out of the screen
    local bx by bx2 by2
    read -r bx by bx2 by2 <<<"$(titled_box "$response_title")"
    [ -n "${bx:-}" ] || fail "the response window is gone"
    shot "$session_dir/screen.png" "$bx"
    convert "$session_dir/screen.png" -crop "$((bx2 - bx))x$((by2 - by))+$bx+$by" +repage "$1"
}
differing() { # picture picture: how many pixels differ
    compare -metric AE "$1" "$2" null: 2>&1 || true
}
# The response window's view after Ctrl+key, once it has redrawn: polled
# until it looks as `expected` (same) or no longer does (other).
switched() { # key same|other expected
    xdotool key "ctrl+$1"
    for _ in $(seq 10); do
        response_shot "$session_dir/view.png"
        if [ "$(differing "$3" "$session_dir/view.png")" = 0 ]; then
            [ "$2" = same ] && return 0
        elif [ "$2" = other ]; then
            return 0
        fi
    done
    return 1
}
start "$session_dir/sound.brelkot"
wait_for form2
open_with r "$response_title" "$out/wayland-response-sound.png"
# Its first drawing, once it stays the same: later on a busy machine.
for _ in $(seq 10); do
    response_shot "$session_dir/view.png"
    [ "$(differing "$out/wayland-response-sound.png" "$session_dir/view.png")" = 0 ] && break
    mv "$session_dir/view.png" "$out/wayland-response-sound.png"
done
switched 1 other "$out/wayland-response-sound.png" ||
    fail "Ctrl+1 left the response as it opened: it opened on the voltage, not the listener's view"
switched 2 same "$out/wayland-response-sound.png" || {
    cp "$session_dir/view.png" "$out/wayland-response-again.png"
    fail "Ctrl+2 showed the listener's view other than it opened; see $out/wayland-response-again.png"
}
echo "started with a design saved on the listener's view: Ctrl+R opened it, $out/wayland-response-sound.png"

# The parts chosen for it (Ctrl+E): once the search has drawn them, the
# design saved through the file dialog (Ctrl+S), and the program started
# again with that file shows the same parts and curves.
settled_response() { # file: the response once it stays the same
    response_shot "$1"
    for _ in $(seq 30); do
        sleep 0.5
        response_shot "$session_dir/again.png"
        [ "$(differing "$1" "$session_dir/again.png")" = 0 ] && return 0
        mv "$session_dir/again.png" "$1"
    done
    fail "the response kept changing"
}
xdotool key ctrl+e
for _ in $(seq 50); do
    response_shot "$session_dir/view.png"
    [ "$(differing "$out/wayland-response-sound.png" "$session_dir/view.png")" = 0 ] || break
done
settled_response "$out/wayland-response-chosen.png"
echo "Ctrl+E chose the parts: $out/wayland-response-chosen.png"
xdotool key Escape
for _ in $(seq 50); do [ -z "$(titled_box "$response_title")" ] && break; sleep 0.1; done
chosen=$session_dir/chosen.brelkot
click 688 24
xdotool key ctrl+s
for _ in $(seq 50); do [ -n "$(titled_box 'Запазване на проекта')" ] && break; sleep 0.1; done
[ -n "$(titled_box 'Запазване на проекта')" ] || fail "Ctrl+S opened no file dialog"
sleep 1
xdotool type --delay 10 "$chosen"
xdotool key Return
for _ in $(seq 50); do [ -s "$chosen" ] && break; sleep 0.1; done
grep -q '"choice": {' "$chosen" 2>/dev/null || fail "the design was not saved with the parts chosen"
click 732 544
ended "Изход after choosing the parts"
start "$chosen"
wait_for form2
open_with r "$response_title" "$session_dir/reopened.png"
for _ in $(seq 20); do
    [ "$(differing "$out/wayland-response-chosen.png" "$session_dir/reopened.png")" = 0 ] && break
    sleep 0.3
    response_shot "$session_dir/reopened.png"
done
[ "$(differing "$out/wayland-response-chosen.png" "$session_dir/reopened.png")" = 0 ] || {
    cp "$session_dir/reopened.png" "$out/wayland-response-reopened.png"
    fail "started with the saved design, the response showed other parts; see $out/wayland-response-reopened.png"
}
echo "started with the saved design: the same parts and curves"
xdotool key Escape
for _ in $(seq 50); do [ -z "$(titled_box "$response_title")" ] && break; sleep 0.1; done
click 732 544
ended "Изход after the parts chosen"

# Left to choose for itself in a session that has an X server too, it takes
# the desktop's own border through X11, where a fixed size offers no maximise.
env -u QT_QPA_PLATFORM XDG_SESSION_TYPE=wayland LANG=C.UTF-8 "$program" &
program_pid=$!
timeout 10 xdotool search --sync --onlyvisible --name '^Brelkot v:1\.1$' >/dev/null ||
    fail "with both a Wayland and an X display, no X11 window appeared"
[ -z "$(window_box)" ] || fail "with both a Wayland and an X display, it took Qt's Wayland title bar"
echo "with both displays it opened as an X11 window"
