# Shared by the benchmark scripts that compare canopy with a baseline
# program, sourced after they have set $tmp: each run appends one line of
# figures to $tmp/bare.txt or $tmp/canopy.txt.

# One uncounted run of each; then the two in turns, so that a change in the
# machine's load falls on both.
in_turns() {  # runs, the two run functions
  local runs=$1 first=$2 second=$3
  "$first"; "$second"
  : > "$tmp/bare.txt"; : > "$tmp/canopy.txt"
  for _ in $(seq "$runs"); do
    "$first"
    "$second"
  done
}

median() {  # one column of numbers
  sort -n | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'
}
col() { awk -v c="$2" '{ print $c }' "$tmp/$1.txt" | median; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2fx", a / b }'; }
goal() { awk -v a="$1" -v b="$2" -v g="$3" 'BEGIN { print (a <= g * b ? "met" : "missed") }'; }
