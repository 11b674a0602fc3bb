# What scripts/bench.sh and scripts/web-bench.sh share: the median of the samples on stdin, a ratio
# of two figures, the rows collected for the table and the table itself. Sourced, not run.

median() { sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) print "nan"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a == "nan" || b == "nan" || b == 0) print "—"; else printf "%.2f", a / b }'; }

# A row is "figure|old build|the game|baseline|ratio|old ratio".
rows=()
row() { rows+=("$1"); }

# The rows as one table; with WITH_OLD non-empty the old build's columns too.
#   print_table WITH_OLD
print_table() {
    if [ -n "$1" ]; then
        echo "| figure | old build | the game | baseline | ratio | old ratio |"
        echo "|---|---:|---:|---|---:|---:|"
        for r in "${rows[@]}"; do echo "| ${r//|/ | } |"; done
    else
        echo "| figure | the game | baseline | ratio |"
        echo "|---|---:|---|---:|"
        local f n p q
        for r in "${rows[@]}"; do
            IFS='|' read -r f _ n p q _ <<<"$r"
            echo "| $f | $n | $p | $q |"
        done
    fi
}
