#!/bin/sh
# An Orvane plugin in plain sh: a counter and a countdown with a live face.
# Orvane writes one JSON object a line to our standard input and reads our answers,
# one JSON object a line, from our standard output (see README, "Plugins").
set -u
state=$(mktemp -d)
trap 'rm -rf "$state"' EXIT

# The text value of "key" in a JSON line (enough for the flat lines Orvane writes).
text() { printf '%s' "$2" | sed -n "s/.*\"$1\":\"\([^\"]*\)\".*/\1/p"; }
number() { printf '%s' "$2" | sed -n "s/.*\"$1\":\(-\{0,1\}[0-9][0-9]*\).*/\1/p"; }

answer() { printf '{"type":"result","id":"%s","status":"%s","message":"%s"}\n' "$1" "$2" "$3"; }
face() { printf '{"type":"state","tile":"%s","value":"%s","label":"%s"}\n' "$1" "$2" "$3"; }

while IFS= read -r line; do
    [ "$(text type "$line")" = run ] || continue
    id=$(text id "$line")
    tile=$(text tile "$line")
    file="$state/$(printf '%s' "$tile" | tr -c 'A-Za-z0-9_' _)"
    case $(text action "$line") in
    count)
        step=$(number step "$line"); step=${step:-1}
        unit=$(text unit "$line")
        count=$(( $(cat "$file" 2>/dev/null || echo 0) + step ))
        echo "$count" > "$file"
        face "$tile" "$count" "Count $count"
        answer "$id" success "Counted $count${unit:+ $unit}"
        ;;
    countdown)
        seconds=$(number seconds "$line"); seconds=${seconds:-10}
        done=$(text done "$line")
        [ -f "$file" ] && kill "$(cat "$file")" 2>/dev/null
        (
            left=$seconds
            while [ "$left" -gt 0 ]; do face "$tile" "$left" "$left s"; sleep 1; left=$((left - 1)); done
            if [ "$done" = zero ]; then face "$tile" 0 "0 s"; else face "$tile" "" "Done"; fi
        ) &
        echo $! > "$file"
        answer "$id" success "Counting down from $seconds s"
        ;;
    *) answer "$id" failed "Unknown action" ;;
    esac
done
