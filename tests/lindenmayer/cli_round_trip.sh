#!/bin/sh
# velutone-cli end to end: a Lindenmayer vector saved as a ".l" file and read back gives the same file
# and the same elements; malformed and too-deep files are read into a vector without a drawing.
set -eu
cli="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$cli" vector Lindenmayer --set Depth=3 --set Angle=33.5 --save "$work/a.l" > "$work/a.txt"
"$cli" vector --from "$work/a.l" --save "$work/b.l" > "$work/b.txt"
cmp "$work/a.l" "$work/b.l"
cmp "$work/a.txt" "$work/b.txt"
grep -q '^# Lindenmayer "Lindenmayer" size 250 dimensions X Y$' "$work/a.txt"
grep -q '^Depth = 3' "$work/a.l"
grep -q '^Angle = 33.5' "$work/a.l"

# A rule set that fails at its depth: the read ignores it and the vector is added without a drawing.
sed 's/^Depth = 3/Depth = 30/' "$work/a.l" > "$work/deep.l"
"$cli" vector --from "$work/deep.l" > "$work/deep.txt"
grep -q '^# Lindenmayer "Lindenmayer" size -1 dimensions X Y$' "$work/deep.txt"
printf 'garbage\r\n[Start Rules]\r\n' > "$work/bad.l"
"$cli" vector --from "$work/bad.l" > "$work/bad.txt"
grep -q 'size -1' "$work/bad.txt"

# Rebuilding such a vector is an error the command reports, not a crash.
if "$cli" vector --from "$work/bad.l" --set Depth=2 > /dev/null 2> "$work/err.txt"; then exit 1; fi
grep -q 'has not been built' "$work/err.txt"
echo "cli round trip ok"
