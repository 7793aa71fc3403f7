#!/bin/sh
# Every roster scenario plays a level by what a player's hands can do. In each one the
# set-up (the lines before its first input) only sets values, stores prefs, unlocks levels and
# loads; from the first press, touch, pointer, key or autoplay on, nothing is called, set,
# moved, triggered, damaged or killed. Prints each offending line; exits 1 if there is one.
dir=${1:?usage: roster_inputs_only.sh ROSTER_DIR}
status=0
found=0
for f in "$dir"/*.scn; do
    [ -e "$f" ] || continue
    found=1
    awk -v file="$f" '
        # The first offending line of a file, and how many more there are.
        function bad(why) { if (!failed) { at = NR; what = why } failed++ }
        { sub(/^[ \t]+/, "") }
        $0 == "" || /^#/ { next }
        $1 ~ /^(press|touch|pointer|key|autoplay)$/ { if (!first) first = NR; next }
        $1 ~ /^(kill|damage|trigger|move|call|set)$/ && first {
            bad($1 " after the level'\''s first input (line " first ")"); next }
        $1 ~ /^(kill|damage|trigger|move)$/ { bad($1 " in the set-up"); next }
        $1 == "call" && $2 !~ /^GameData\.UnlockLevel\(/ {
            bad("call in the set-up other than GameData.UnlockLevel"); next }
        END {
            if (failed)
                printf "%s:%d: %s%s\n", file, at, what,
                    (failed > 1 ? " (and " failed - 1 " more)" : "")
            if (!first) { printf "%s: no input at all\n", file; failed = 1 }
            exit (failed > 0)
        }
    ' "$f" || status=1
done
[ "$found" = 1 ] || { echo "no roster scenarios in $dir"; exit 1; }
exit $status
