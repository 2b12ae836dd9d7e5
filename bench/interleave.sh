# shellcheck shell=bash
# Sourced by the start-up benches: every variant named in NAMES started by
# the bench's start_one <name>, which prints the start-up probe's line
# ("first_frame_ms T vmhwm_kib R cpu_ms C"), in interleaved runs, so that a
# drift of the machine weighs on all alike; then the figures per variant.
declare -A TIMES RSS CPU

# One untimed run of each first, so all start warm (page cache, Wine's own
# DLLs and registry); then <runs> rounds, each round's figures on stderr
# (only the times with "times").
interleaved_runs() { # interleaved_runs <runs> [times]
  local i name line t r c
  for name in "${NAMES[@]}"; do start_one "$name" >/dev/null; done
  for i in $(seq "$1"); do
    line="run $i:"
    for name in "${NAMES[@]}"; do
      read -r _ t _ r _ c < <(start_one "$name")
      TIMES[$name]+="$t "
      RSS[$name]+="$r "
      CPU[$name]+="$c "
      if [ "${2:-}" = times ]; then
        line+=" $name $t ms;"
      else
        line+=" $name $t ms $r KiB cpu $c ms;"
      fi
    done
    echo "$line" >&2
  done
}

stats() { # values... -> median min max
  printf '%s\n' "$@" | sort -g | awk '{v[NR]=$1} END {
    m = (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2; printf "%s %s %s", m, v[1], v[NR] }'
}
median() { stats "$@" | cut -d' ' -f1; }

# "name median_ms min_ms max_ms median_vmhwm_kib median_cpu_ms" per
# variant; "name median_ms min_ms max_ms" with "times".
print_figures() { # print_figures [times]
  local name
  for name in "${NAMES[@]}"; do
    # shellcheck disable=SC2086
    if [ "${1:-}" = times ]; then
      echo "$name $(stats ${TIMES[$name]})"
    else
      echo "$name $(stats ${TIMES[$name]}) $(median ${RSS[$name]}) $(median ${CPU[$name]})"
    fi
  done
}
