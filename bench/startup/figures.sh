# The start-up report's figures, read from the "startup.NAME VALUE" lines a run printed; sourced
# by the scripts here.

value() {  # value FILE NAME
  awk -v name="$2" '$1 == name { print $2 }' "$1"
}
phase() {  # phase FILE PHASE...
  local file=$1
  shift
  awk -v name="$*" '$1 == "startup.phase_ms" { p = $2; for (i = 3; i < NF; ++i) p = p " " $i;
    if (p == name) print $NF }' "$file"
}
# The median of NAME over the runs $WORK/KIND.1 to $WORK/KIND.$RUNS.
med() {  # med KIND NAME
  for ((i = 1; i <= RUNS; ++i)); do value "$WORK/$1.$i" "$2"; done | median
}
median() {
  sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) print "-"; else if (NR % 2) print v[(NR + 1) / 2];
    else printf "%.1f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
