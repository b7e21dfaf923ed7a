#!/usr/bin/env bash
# Kills the game with SIGKILL at random moments of save-heavy runs and checks
# what each kill left in the data folder.
#
#   scripts/killtest.sh [KILLS] [BINARY] [MODE]   (defaults: 100, build/heartbox, random)
#
# MODE "random" kills at a random moment; MODE "steps" kills at exact save
# steps instead: under gdb, just before or just after the k-th rename of the
# round (k at random, every other round among the round's last saves, where
# the record and its board entry are written). Steps mode needs gdb.
#
# Each round runs a headless script that makes many saves: twenty fresh keys
# through `pref`, then either a timed arena run that ends in a defeat (the
# record "Rec"/"m"/"s" and its leaderboard entry) or the menu's switches
# pressed over and over. The game is killed at a random moment of the round
# (uniform over the round's own length, or, every other round, over the part
# after the start-up, where the play and its saves fall), then the folder is checked:
#   - every file is valid JSON (one object) and nothing was set aside;
#   - no value written before the kill is lost: keys of earlier rounds are all
#     there, this round's keys are a prefix of the order they were written in,
#     no key that was there before is gone and the record never went down;
#   - the record agrees with itself: "Rec", "m" and "s" all there or none, and
#     "Rec" is the clock text of m:s;
# then the game is started once more on the folder, and after that start
#   - no temporary file is left, and the start logged no trouble;
#   - the record has its leaderboard entry (the board's best is not below it).
#
# MODE "endings" (needs gdb) kills at every rename of the first boss's beast
# ending on Hard (reached through the debug panel's skip), just before and just
# after each, and checks that the next start leaves every trophy of the ending
# with its achievement and no achievement without its trophy; KILLS is ignored.
# The same folder carries over for five rounds, so each kill also meets what
# the earlier ones left; then a fresh one starts, so records keep being set. Needs jq. Exit 0 when every count is 0.
set -uo pipefail
cd "$(dirname "$0")/.."

kills=${1:-100}
bin=${2:-build/heartbox}
mode=${3:-random}
case $mode in random) ;; steps | endings) command -v gdb >/dev/null || { echo "$mode mode needs gdb" >&2; exit 2; } ;;
    *) echo "MODE is random, steps or endings" >&2; exit 2 ;; esac
[ -x "$bin" ] || { echo "no game binary at $bin (build first, or pass its path)" >&2; exit 2; }
command -v jq >/dev/null || { echo "killtest needs jq: sudo apt-get install -y jq" >&2; exit 2; }
case $kills in '' | *[!0-9]*) echo "KILLS must be a whole number" >&2; exit 2 ;; esac

work=$(mktemp -d "${TMPDIR:-/tmp}/heartbox-killtest.XXXXXX")
trap 'rm -rf "$work"' EXIT
data=$work/data
mkdir -p "$data"
settings=$data/settings.json
services=$data/services.json
board=leaderboard_top_of_drelintime
keys_per_round=20
epoch=5  # rounds per data folder

invalid=0 lost=0 torn=0 tmp_left=0 no_board=0 trouble=0 set_aside=0
killed=0 finished=0 rounds=0 tmp_after_kill=0 records=0 best_all=0

# The script of round $1 ("timed" or "menu") into $2.
make_script() {
    local round=$1 kind=$2 out=$3 i
    {
        echo "pref int Was 1"
        for ((i = 0; i < keys_per_round; ++i)); do echo "pref int kt${round}_$i $((i + 1))"; done
        if [ "$kind" = timed ]; then
            printf 'wait 0.5\ntap\nframes 2\ntap\n'
            # A random walk: each round survives a different time.
            for ((i = 0; i < 40; ++i)); do
                echo "stick $((RANDOM % 3 - 1)) $((RANDOM % 3 - 1))"
                echo "wait 0.$((RANDOM % 9 + 1))"
            done
            echo "stick 0 0"
            echo "wait 60"
        else
            printf 'wait 0.2\nclick Settings\nframes 3\n'
            for ((i = 0; i < 25; ++i)); do
                printf 'click Difficulty\nframes 2\nclick Sound\nframes 2\nclick Culture\nframes 2\nclick Stick\nframes 2\n'
            done
        fi
    } >"$out"
}

gdb_run() {  # extra gdb commands..., then -- and the command
    local ex=(-q -batch -ex 'set pagination off' -ex 'set breakpoint pending on' -ex 'break rename')
    while [ "$1" != -- ]; do ex+=(-ex "$1"); shift; done
    shift
    gdb "${ex[@]}" --args "$@" 2>&1
}

run_round() {  # round kind seed [kill-after-seconds | step:K:before|after | count]
    local round=$1 kind=$2 seed=$3 after=${4:-}
    local scene=0
    [ "$kind" = timed ] && scene=TimedArena
    make_script "$round" "$kind" "$work/script.txt"
    local cmd=("$bin" --headless --scene "$scene" --seed "$seed" --data-dir "$data" --script "$work/script.txt")
    if [ "$after" = count ]; then
        # How many renames the round makes when nobody kills it (on a copy of the folder).
        rm -rf "$work/copy" && cp -a "$data" "$work/copy"
        local c=("${cmd[@]}")
        c[7]=$work/copy
        gdb_run 'ignore 1 1000000' run 'info breakpoints' -- "${c[@]}" | sed -n 's/.*already hit \([0-9]*\) time.*/\1/p'
        rm -rf "$work/copy"
    elif [ "${after%%:*}" = step ]; then
        local k=${after#step:} when=${after##*:}
        k=${k%%:*}
        local finish=()
        [ "$when" = after ] && finish=(finish)
        if gdb_run "ignore 1 $((k - 1))" run "${finish[@]}" kill -- "${cmd[@]}" | grep -q 'exited normally'; then
            return 0
        fi
        return 137
    elif [ -n "$after" ]; then
        timeout --foreground -s KILL "$after" "${cmd[@]}" >/dev/null 2>"$work/round.err"
    else
        "${cmd[@]}" >/dev/null 2>"$work/round.err"
    fi
}

json_ok() { [ "$(jq -s 'length == 1 and (.[0] | type) == "object"' "$1" 2>/dev/null)" = true ]; }

clock_text() {  # minutes seconds
    local m=$1 s=$2
    [ "$m" -lt 10 ] && m="0$m"
    [ "$s" -lt 10 ] && s="0$s"
    echo "$m:$s"
}

# The ending's kill points: every rename from the last menu of the battle to the end.
if [ "$mode" = endings ]; then
    ending_script() {  # file, with the ending or without
        {
            printf 'pref int Df 2\npref int Was 1\nwait 1\n'
            for ((i = 0; i < 16; ++i)); do printf 'click BetaSkip\nframes 2\n'; done
            if [ "$2" = with ]; then
                printf 'click FIGHT\nwait 0.9\ntap\n'
                for ((i = 0; i < 12; ++i)); do printf 'wait 5\ntap\n'; done
                printf 'wait 2\n'
            fi
        } >"$1"
    }
    ending_cmd() { echo "$bin" --headless --debug --scene Vurdalak --seed 1 --data-dir "$data" --script "$1"; }
    renames() {  # how many renames a whole run of the script makes, on a fresh folder
        rm -rf "$data" && mkdir -p "$data"
        gdb_run 'ignore 1 1000000' run 'info breakpoints' -- $(ending_cmd "$1") |
            sed -n 's/.*already hit \([0-9]*\) time.*/\1/p'
    }
    ending_script "$work/before.txt" without
    ending_script "$work/ending.txt" with
    from=$(renames "$work/before.txt")
    to=$(renames "$work/ending.txt")
    from=${from:-0} to=${to:-0}
    [ "$to" -gt "$from" ] || { echo "the ending made no saves ($from, then $to renames)" >&2; exit 2; }
    pairs='{"Ez":"achievement_beast_not_human","Ph":"achievement_buyvol","Pf":"achievement_xl_too_many",
            "Pnf":"achievement_look_how_i_can","Ek":"achievement_rat"}'
    # Trophies without their achievement and achievements without their trophy, in $data.
    tears() {
        jq -n --argjson pairs "$pairs" --slurpfile s "$settings" --slurpfile v "$services" '
            ($s[0] // {}) as $set | [($v[0].achievements // [])[].id] as $ach |
            [$pairs | to_entries[] | . as $e | select((($set[$e.key] // 0) == 1) != any($ach[]; . == $e.value))] | length' \
            2>/dev/null || echo 1
    }
    points=0 torn_now=0 torn_after=0
    for ((k = from + 1; k <= to; ++k)); do
        for when in before after; do
            rm -rf "$data" && mkdir -p "$data"
            finish=()
            [ "$when" = after ] && finish=(finish)
            gdb_run "ignore 1 $((k - 1))" run "${finish[@]}" kill -- $(ending_cmd "$work/ending.txt") >/dev/null
            points=$((points + 1))
            [ -e "$settings" ] || printf '{}\n' >"$settings"
            [ -e "$services" ] || printf '{}\n' >"$services"
            # Trophies are written first: an achievement without its trophy is a tear even before the next start.
            now=$(jq -n --argjson pairs "$pairs" --slurpfile s "$settings" --slurpfile v "$services" '
                ($s[0] // {}) as $set | [($v[0].achievements // [])[].id] as $ach |
                [$pairs | to_entries[] | . as $e | select(any($ach[]; . == $e.value) and (($set[$e.key] // 0) != 1))] | length')
            "$bin" --headless --scene 0 --data-dir "$data" --frames 1 >/dev/null 2>"$work/start.err"
            after=$(tears)
            [ "$now" -gt 0 ] && torn_now=$((torn_now + 1))
            if [ "$after" -gt 0 ]; then
                torn_after=$((torn_after + 1))
                echo "rename $k ($when): $after trophies and achievements apart after the next start" >&2
            fi
        done
    done
    echo "ending kill points $points (renames $((from + 1)) to $to, before and after each)"
    echo "achievements without their trophy right after a kill: $torn_now; torn endings after the next start: $torn_after"
    [ $((torn_now + torn_after)) -eq 0 ]
    exit
fi

# How long each kind of round runs when nobody kills it.
declare -A length_ms
for kind in timed menu; do
    rm -rf "$data" && mkdir -p "$data"
    t0=$(date +%s%N)
    run_round 0 "$kind" 1 || { echo "the $kind round fails on its own: $(head -c 300 "$work/round.err")" >&2; exit 2; }
    length_ms[$kind]=$((($(date +%s%N) - t0) / 1000000))
done
rm -rf "$data" && mkdir -p "$data"
t0=$(date +%s%N)
"$bin" --headless --scene TimedArena --data-dir "$data" --frames 1 >/dev/null 2>&1
startup_ms=$((($(date +%s%N) - t0) / 1000000))
rm -rf "$data" && mkdir -p "$data"
echo "round lengths without a kill: timed ${length_ms[timed]} ms, menu ${length_ms[menu]} ms (start-up ${startup_ms} ms)"

prev_keys=""
prev_best=0
declare -A written  # round -> how many of its keys were on disk right after its kill
round=0
while [ "$killed" -lt "$kills" ] && [ "$rounds" -lt $((kills * 3)) ]; do
    round=$((round + 1))
    rounds=$((rounds + 1))
    # A fresh folder every few rounds, so new records (and their saves) keep coming.
    if [ $((rounds % epoch)) -eq 1 ] && [ "$rounds" -gt 1 ]; then
        rm -rf "$data" && mkdir -p "$data"
        round=1 prev_keys="" prev_best=0
        written=()
    fi
    kind=timed
    [ $((round % 3)) -eq 0 ] && kind=menu
    len=${length_ms[$kind]}
    # Every other round aims past the start-up, where the play and its saves fall.
    from=0
    [ $((rounds % 2)) -eq 0 ] && [ "$startup_ms" -lt "$len" ] && from=$startup_ms
    ms=$((from + (RANDOM * 32768 + RANDOM) % (len - from + 1)))
    seed=$((RANDOM + 2))
    if [ "$mode" = steps ]; then
        total=$(run_round "$round" "$kind" "$seed" count)
        total=${total:-1}
        k=$((1 + RANDOM % total))
        [ $((rounds % 2)) -eq 0 ] && [ "$total" -gt 4 ] && k=$((total - RANDOM % 4))
        when=before
        [ $((RANDOM % 2)) -eq 0 ] && when=after
        run_round "$round" "$kind" "$seed" "step:$k:$when"
    else
        run_round "$round" "$kind" "$seed" "$(printf '%d.%03d' $((ms / 1000)) $((ms % 1000)))"
    fi
    rc=$?
    # 137: killed; 124: the kill fell as the run was ending (timeout's own code).
    if [ "$rc" -eq 137 ] || [ "$rc" -eq 124 ]; then
        killed=$((killed + 1))
    elif [ "$rc" -eq 0 ]; then
        finished=$((finished + 1))
    else
        echo "round $round ($kind) failed with exit $rc: $(head -c 300 "$work/round.err")" >&2
        exit 2
    fi

    # What the kill left.
    for f in "$data"/*; do
        case $f in *.tmp) tmp_after_kill=$((tmp_after_kill + 1)) ;; esac
    done
    if ls "$data" | grep -q 'corrupt'; then set_aside=$((set_aside + 1)); fi
    for f in "$settings" "$services"; do
        [ -e "$f" ] || continue
        json_ok "$f" || { invalid=$((invalid + 1)); echo "round $round: $f is not valid JSON" >&2; }
    done
    keys=""
    if [ -e "$settings" ] && json_ok "$settings"; then
        keys=$(jq -r 'keys[]' "$settings" | sort)
        # Each round's keys are a prefix of the order they were written in (with
        # their values), and an earlier round keeps the prefix its kill left.
        prefixes=$(jq -r 'to_entries[] | select(.key | test("^kt[0-9]+_[0-9]+$")) | "\(.key) \(.value)"' "$settings" |
            awk -v round="$round" -v per="$keys_per_round" '
                { split(substr($1, 3), p, "_"); r = p[1] + 0; i = p[2] + 0
                  if ($2 == i + 1) ok[r, i] = 1; else ++bad }
                END { for (r = 1; r <= round; ++r) {
                          n = 0; while (n < per && ((r, n) in ok)) ++n
                          for (i = n; i < per; ++i) if ((r, i) in ok) ++bad
                          printf "%d ", n }
                      print bad + 0 }')
        read -r -a pre <<<"$prefixes"
        missing=${pre[$round]}
        for ((r = 1; r < round; ++r)); do
            [ "${pre[$((r - 1))]}" -ge "${written[$r]:-0}" ] || missing=$((missing + written[$r] - pre[r - 1]))
        done
        written[$round]=${pre[$((round - 1))]}
        gone=$(comm -23 <(echo "$prev_keys") <(echo "$keys") | grep -c . || true)
        missing=$((missing + gone))
        # The record: all three or none, and Rec is the clock text of m:s.
        rec=$(jq -r '.Rec // empty' "$settings")
        m=$(jq -r '.m // empty' "$settings")
        s=$(jq -r '.s // empty' "$settings")
        best=0
        if [ -n "$rec$m$s" ]; then
            if [ -z "$rec" ] || [ -z "$m" ] || [ -z "$s" ] || [ "$rec" != "$(clock_text "$m" "$s")" ]; then
                torn=$((torn + 1))
                echo "round $round: torn record Rec=$rec m=$m s=$s" >&2
            else
                best=$((m * 60 + s))
            fi
        fi
        if [ "$best" -lt "$prev_best" ]; then missing=$((missing + 1)); echo "round $round: record went down" >&2; fi
        [ "$best" -gt "$prev_best" ] && records=$((records + 1))
        [ "$best" -gt "$best_all" ] && best_all=$best
        prev_best=$best
        if [ "$missing" -gt 0 ]; then lost=$((lost + missing)); echo "round $round: $missing values lost" >&2; fi
    elif [ -n "$prev_keys" ]; then
        lost=$((lost + $(echo "$prev_keys" | grep -c .)))
        echo "round $round: the settings file is gone" >&2
    fi
    prev_keys=$keys

    # The next start: it cleans up after the kill and mends a record the board lacks.
    "$bin" --headless --scene 0 --data-dir "$data" --frames 1 >/dev/null 2>"$work/start.err"
    if grep -qiE 'could not|moved it to|not valid|in use' "$work/start.err"; then
        trouble=$((trouble + 1))
        echo "round $round: the next start said: $(head -c 300 "$work/start.err")" >&2
    fi
    for f in "$data"/*; do
        case $f in *.tmp) tmp_left=$((tmp_left + 1)); echo "round $round: $f left after the next start" >&2 ;; esac
    done
    if [ "$prev_best" -gt 0 ]; then
        top=$(jq --arg b "$board" '[.leaderboards[]? | select(.id == $b) | .scores[].score] | max // 0' "$services" 2>/dev/null || echo 0)
        if [ "${top:-0}" -lt "$prev_best" ]; then
            no_board=$((no_board + 1))
            echo "round $round: record $prev_best s but the board's best is ${top:-none}" >&2
        fi
    fi
    prev_keys=$(jq -r 'keys[]' "$settings" 2>/dev/null | sort)
done

echo "rounds $rounds: killed $killed, finished before the kill $finished; records set $records (best ${best_all} s)"
echo "kills that left a temporary file (removed by the next start): $tmp_after_kill"
echo "invalid files $invalid, files set aside $set_aside, lost values $lost, torn records $torn,"
echo "temporary files left after the next start $tmp_left, records without a board entry $no_board, troubled starts $trouble"
[ $((invalid + set_aside + lost + torn + tmp_left + no_board + trouble)) -eq 0 ] && [ "$killed" -ge "$kills" ]
