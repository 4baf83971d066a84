#!/bin/sh
# velutone-cli end to end: a Lindenmayer vector saved as a ".l" file and read back gives the same file
# and the same elements; malformed and too-deep files are read into a vector without a drawing, which
# the vector list then refuses as it refuses every vector without different values.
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

# A rule set that fails at its depth: the read ignores it, and a vector without a drawing is not kept.
sed 's/^Depth = 3/Depth = 30/' "$work/a.l" > "$work/deep.l"
printf 'garbage\r\n[Start Rules]\r\n' > "$work/bad.l"
for file in deep bad; do
  if "$cli" vector --from "$work/$file.l" > "$work/$file.txt" 2> "$work/$file.err"; then exit 1; fi
  test ! -s "$work/$file.txt"
  grep -q 'has the same minimum and maximum' "$work/$file.err"
done

# Rebuilding such a vector is an error the command reports, not a crash.
if "$cli" vector --from "$work/bad.l" --set Depth=2 > /dev/null 2> "$work/err.txt"; then exit 1; fi
grep -q 'has not been built' "$work/err.txt"
echo "cli round trip ok"
