#!/usr/bin/env bash
# Runs every benchmark, prints the table of figures and writes it as JSON to
# BUILD_DIR/bench-results.json. The program measured is the installed one,
# stripped, put in place under BENCH_DIR/install.
#   usage: run.sh BUILD_DIR BENCH_DIR
set -euo pipefail
build=$1
bench=$2
json=$build/bench-results.json
results=$bench/results.tsv

cmake --install "$build" --prefix "$bench/install" --strip >/dev/null
program=$bench/install/bin/brelkot

# What the program aims at, as medians on the two-core development machine.
# Start-up, switching and memory are taken in two sessions: "desktop", with a
# session bus and the accessibility bus launcher, as users start the program,
# and "bare", with no bus. A switch is held to its ratio to the minimal Qt
# program's before the pictures came as pixels and the text boxes lost their
# style sheets (0.93 and 0.89, the medians of three runs): it must not get
# slower. Press and model figures are held to those of the release before
# (182 / 241 / 308 us, 153 / 306 / 447 ns) with a fifth more for the drift of
# this machine's speed from one hour to the next. The stripped executable
# stays within 1536 KiB, as desktop_deb also checks. The response, printed or
# drawn, into resistors or real drivers, is held to the same bound as the
# calculation, and so is what a microphone will measure, from data sheets or
# from measured files whose minimum phase is worked out; its window, opened
# from a fresh start, to no slower than that start's first switch. Opened on
# what a microphone will measure from a design of three measured responses
# without phase, whose minimum phase is worked out once for each response,
# to one and a half first switches; the drivers window, built only when
# asked, to three switches; a start with a design of 20 000 measured points
# to 1.6 plain starts: the bounds of their first measurement with room for
# the machine's drift. The optimiser, on both cores, to a hundred times
# --spl of the same design; its search in the windows, to show itself under
# way no later than a switch would. The room's curves of a design with
# off-axis sets, to three times --spl of it without them, and the parts
# chosen for the listening window to three times those for the axis.
targets='size.stripped_kib <= 1536
desktop.startup.text_frame_ratio <= 1.10
bare.startup.text_frame_ratio <= 1.20
desktop.switch.ratio <= 0.93
bare.switch.ratio <= 0.89
desktop.memory.text_ratio <= 1.10
bare.memory.text_ratio <= 1.10
press.form1_us <= 218
press.form2_us <= 289
press.form3_us <= 370
model.first_order_ns <= 184
model.second_order_ns <= 367
model.third_order_ns <= 536
cli.ratio <= 1.2
cli.parts_ratio <= 1.2
cli.response_ratio <= 1.2
cli.plot_ratio <= 1.2
cli.drivers_response_ratio <= 1.2
cli.zma_response_ratio <= 1.2
cli.spl_drivers_ratio <= 1.2
cli.spl_measured_ratio <= 1.2
cli.optimise_measured_ratio <= 100
cli.optimise_drivers_ratio <= 100
cli.spin_ratio <= 3
cli.aim_lw_ratio <= 3
desktop.response.window_switch_ratio <= 1.0
bare.response.window_switch_ratio <= 1.0
desktop.response.sound_switch_ratio <= 1.5
bare.response.sound_switch_ratio <= 1.5
desktop.drivers.window_switch_ratio <= 3.0
bare.drivers.window_switch_ratio <= 3.0
desktop.design.large_start_ratio <= 1.6
bare.design.large_start_ratio <= 1.6
desktop.choice.progress_switch_ratio <= 1.0
bare.choice.progress_switch_ratio <= 1.0'

{
    stat -c %s "$program" | awk '{ printf "size.stripped_kib\t%.1f\tKiB\n", $1 / 1024 }'
    "$bench/bench_model"
    QT_QPA_PLATFORM=offscreen "$bench/bench_press"
    "$bench/bench_cli" "$program" "$bench/bench_minimal_exit"
    # The build's executable, the installed one with its symbols, so that
    # the unpacking of the pictures can be told apart.
    "$(dirname "$0")/callgrind.sh" brelkot "$build/ui/brelkot" minimal_text "$bench/bench_minimal_text"
    "$bench/bench_x11" "$program" "$bench/bench_minimal_qt" "$bench/bench_minimal_text"
} >"$results"

awk -F'\t' -v json="$json" -v targets="$targets" '
BEGIN {
    n = split(targets, lines, "\n")
    for (i = 1; i <= n; i++) {
        split(lines[i], t, " ")
        op[t[1]] = t[2]
        limit[t[1]] = t[3]
    }
    heading["desktop"] = "Desktop session: a session bus and the accessibility bus launcher"
    heading["bare"] = "Bare session: no bus"
    print "{\n  \"figures\": [" >json
}
{
    split($1, name, ".")
    section = name[1] in heading ? name[1] : ""
    if (NR == 1 || section != last) {
        printf "%s%s\n", (NR > 1 ? "\n" : ""), (section == "" ? "Independent of the session" : heading[section])
        printf "%-40s %10s  %-4s %-9s %s\n", "figure", "value", "unit", "target", ""
        last = section
    }
    target = ""; verdict = ""; extra = ""
    if ($1 in op) {
        target = op[$1] " " limit[$1]
        met = op[$1] == "<" ? $2 < limit[$1] + 0 : $2 <= limit[$1] + 0
        verdict = met ? "met" : "MISSED"
        extra = sprintf(", \"target\": \"%s\", \"met\": %s", target, met ? "true" : "false")
    }
    printf "%-40s %10s  %-4s %-9s %s\n", $1, $2, $3, target, verdict
    printf "%s    {\"name\": \"%s\", \"value\": %s, \"unit\": \"%s\"%s}", (NR > 1 ? ",\n" : ""), $1, $2, $3, extra >json
}
END { print "\n  ]\n}" >json }
' "$results"
echo "written to $json"
