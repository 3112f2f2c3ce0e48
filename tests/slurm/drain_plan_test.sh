#!/bin/bash
# drain-slower.sh without a cluster: the real tool plans over made-up
# series of eight twins, n1 to n8, measured a few minutes ago with the
# program beside the tool, n7 a quarter slower; sinfo and scontrol are the
# tests' own (fakes/), which list the nodes a case gives and note each
# drain asked for. The plan's rules are the tool's, tested in its own
# tests (tests/stats/analyse/); the cases below test what the script does
# with the plan: the commands it prints, those it runs, the holds it
# passes on, its arguments and its exit status. Runs anywhere the tool
# runs, without Slurm, ssh or root.
#
# Usage: drain_plan_test.sh STATS_TOOL SCRATCH_FOLDER
set -uo pipefail
stats=$1 work=$2
[[ $stats == /* ]] || stats=$PWD/$stats
here=$(cd "$(dirname "$0")" && pwd)
drain_slower=$here/../../fleet/slurm/drain-slower.sh

# shellcheck source=tests/support/script_test.sh
source "$here/../support/script_test.sh"

work=$(fresh_folder "$work") || exit 1
results=$work/results
mkdir -p "$work/programs" || exit 1
ln -s "$stats" "$work/programs/complex32dynamic-stats"
# The job's program: the plan only reads its SHA-256.
echo "the benchmark every node ran" >"$work/programs/complex32dynamic"
program_sha256=$(sha256sum "$work/programs/complex32dynamic") || exit 1
program_sha256=${program_sha256%% *}
export PATH=$here/fakes:$PATH FAKE_SLURM=$work/slurm
unset COMPLEX32DYNAMIC_PROGRAMS
# The job started ten minutes ago and its series were written two minutes
# ago: the plan takes only series dated from --since to its now.
since=$(date -u -d '10 minutes ago' +%Y-%m-%dT%H:%M:%SZ) || exit 1
measured=$(date -u -d '2 minutes ago' +%Y-%m-%dT%H:%M:%SZ) || exit 1
after_now=$(date -u -d '1 hour' +%Y-%m-%dT%H:%M:%SZ) || exit 1

# A series as benchmark.sbatch leaves it for NODE: 30 runs at SPEED times
# the twins' rates, within 1 % of each other, recording the machine NAME
# (JSON text) and the program SHA256.
series() {
  node=$1 speed=$2 name=$3 sha256=$4 date=$measured awk 'BEGIN {
    printf "{\"format_version\": 1, \"date\": \"%s\",\n", ENVIRON["date"]
    printf " \"tool\": {\"name\": \"complex32dynamic-stats\", \"version\": \"1.0.0\"},\n"
    printf " \"program\": {\"path\": \"/cluster/bin/complex32dynamic\", \"sha256\": \"%s\"},\n", ENVIRON["sha256"]
    printf " \"machine\": {\"cpu\": \"Example Processor\", \"logical_processors\": 8,"
    printf " \"os\": \"Linux\", \"host_name\": \"%s\", \"name\": \"%s\"},\n", ENVIRON["node"], ENVIRON["name"]
    printf " \"settings\": {\"runs\": 30, \"warmup\": 1, \"cpu\": 0},"
    printf " \"interrupted\": false, \"results\": ["
    split("integer float dna", test, " ")
    split("9 28 69", rate, " ")
    for (k = 0; k < 30; k++) {
      printf "%s\n {", (k ? "," : "")
      for (t = 1; t <= 3; t++) {
        r = rate[t] * ENVIRON["speed"] * (1 + 0.001 * (k * 37 % 11))
        printf "%s\"%s\": {\"seconds\": %.9g, \"rate\": %.9g}",
          (t > 1 ? ", " : ""), test[t], 32768 / r / 1e6, r
      }
      printf "}"
    }
    print "]}"
  }'
}

# Whether a line of TEXT starts with START.
starts_a_line() {
  local start=$1 text=$2 line
  while IFS= read -r line; do
    [[ $line == "$start"* ]] && return 0
  done <<<"$text"
  return 1
}

# Runs one case: NAME, then what it changes and expects:
#   --slower LIST  the nodes slower than the others and their speeds,
#                  "n7:0.75" unless given ("" for none)
#   --name N=TEXT  the machine name node N's series records, as JSON text
#   --another N    node N ran another program file
#   --file NAME    a copy of n1's series by this name besides
#   --states LIST  the nodes' states, "n1:down* n7:drain", idle else; N+
#                  lists N twice (a node of two partitions); the partition
#                  bench is every node but n8
#   --refuse yes   scontrol refuses every drain
#   --options ARGS drain-slower.sh's arguments after the results folder
#   --status N     its exit status
#   --drained TEXT what scontrol is asked, a line of arguments each (none
#                  unless given)
#   --says TEXT    a line of its output (and errors) starts with TEXT
#   --lacks TEXT   no line starts with TEXT (both repeatable)
drain() {
  local name=$1 slower="n7:0.75" names=() another="" file="" states=""
  local refuse=no options="" status=0 drained="" says=() lacks=()
  local node speed machine sha256 state change output now asked line
  shift
  while (($#)); do
    case $1 in
    --slower) slower=$2 ;;
    --name) names+=("$2") ;;
    --another) another=$2 ;;
    --file) file=$2 ;;
    --states) states=$2 ;;
    --refuse) refuse=$2 ;;
    --options) options=$2 ;;
    --status) status=$2 ;;
    --drained) drained=$2 ;;
    --says) says+=("$2") ;;
    --lacks) lacks+=("$2") ;;
    *) echo "drain: unknown $1" >&2 && exit 1 ;;
    esac
    shift 2
  done
  rm -rf "$results" "$FAKE_SLURM"
  mkdir -p "$results" "$FAKE_SLURM"
  for node in n1 n2 n3 n4 n5 n6 n7 n8; do
    speed=1 machine=$node sha256=$program_sha256 state=idle
    for change in $slower; do
      [[ $change == "$node:"* ]] && speed=${change#*:}
    done
    for change in "${names[@]}"; do
      [[ $change == "$node="* ]] && machine=${change#*=}
    done
    [[ $node == "$another" ]] && sha256=$(printf '0%.0s' {1..64})
    series "$node" "$speed" "$machine" "$sha256" >"$results/$node.json"
    for change in $states; do
      [[ $change == "$node:"* ]] && state=${change#*:}
    done
    echo "$node $state" >>"$FAKE_SLURM/nodes"
    [[ " $states " == *" $node+ "* ]] && echo "$node $state" >>"$FAKE_SLURM/nodes"
  done
  [[ -z $file ]] || cp "$results/n1.json" "$results/$file"
  grep -v '^n8 ' "$FAKE_SLURM/nodes" >"$FAKE_SLURM/partition-bench"
  [[ $refuse == no ]] || touch "$FAKE_SLURM/refuse"
  # shellcheck disable=SC2086 # the options are words
  output=$(bash "$drain_slower" "$results" --programs "$work/programs" $options 2>&1)
  now=$?
  ((now == status)) || fail "$name: exit status $now, not $status"
  asked=$(cat "$FAKE_SLURM/updates" 2>/dev/null)
  [[ $asked == "$drained" ]] ||
    fail "$name: scontrol was asked"$'\n'"${asked:-nothing}"$'\n'"not"$'\n'"${drained:-nothing}"
  for line in "${says[@]}"; do
    starts_a_line "$line" "$output" || fail "$name: no line starts with \"$line\""
  done
  for line in "${lacks[@]}"; do
    ! starts_a_line "$line" "$output" || fail "$name: a line starts with \"$line\""
  done
  if ((failures)); then
    echo "--- $name: drain-slower.sh $options said:"
    echo "$output"
    failures_seen=$((failures_seen + failures))
    failures=0
  fi
}
failures_seen=0

# What the script prints and runs. n7's figures, as the plan words them.
n7="complex32dynamic: 0.75 [0.70, 0.81] of 7 peers"
drain "printed, not run, without --drain" --options "--since $since --most-share 20" \
  --status 3 --says "drain-slower: 8 nodes, at most 20 % drained at once; planned from $results" \
  --says "scontrol update nodename=n7 state=drain reason=\"$n7\"" \
  --says "drain-slower: nothing drained: add --drain to run the command above" \
  --lacks "drain-slower: drained" --lacks "drain-slower: not draining" \
  --lacks "drain-slower: not compared"
drain "run with --drain" --options "--since $since --drain --most-share 20" \
  --status 3 --drained "nodename=n7|state=drain|reason=$n7" \
  --says "scontrol update nodename=n7 state=drain reason=\"$n7\"" \
  --says "drain-slower: drained n7" --lacks "drain-slower: nothing drained"
drain "two drained, each reported" --slower "n3:0.8 n7:0.75" \
  --options "--since $since --drain --most-share 25" --status 3 \
  --drained "nodename=n3|state=drain|reason=complex32dynamic: 0.80 [0.74, 0.86] of 7 peers
nodename=n7|state=drain|reason=complex32dynamic: 0.75 [0.69, 0.81] of 7 peers" \
  --says "drain-slower: drained n3" --says "drain-slower: drained n7"

# The holds the plan words, passed on; the not slower held silently.
drain "held by the default share, 10 % of 8 nodes" --options "--since $since --drain" \
  --status 3 --says "drain-slower: 8 nodes, at most 10 % drained at once" \
  --says "drain-slower: not draining n7: would make 1 of the 8 nodes drained, more than 10 % ($n7)"
drain "the slowest drained, the other past the share" --slower "n3:0.8 n7:0.75" \
  --options "--since $since --drain --most-share 20" --status 3 \
  --drained "nodename=n7|state=drain|reason=complex32dynamic: 0.75 [0.69, 0.81] of 7 peers" \
  --says "drain-slower: not draining n3: would make 2 of the 8 nodes drained, more than 20 % (complex32dynamic: 0.80 [0.74, 0.86] of 7 peers)"
drain "down already" --states "n7:down*" --options "--since $since --drain --most-share 50" \
  --status 3 --says "drain-slower: not draining n7: is drained or down already ($n7)"
drain "another program file than the one beside the tool" --another n7 \
  --options "--since $since --drain --most-share 50" --status 0 \
  --says "drain-slower: not compared: n7: no series vouched for: its n7.json" \
  --says "drain-slower: no node is slower than its peers"
drain "no node slower" --slower "" --options "--since $since --drain" --status 0 \
  --says "drain-slower: no node is slower than its peers" \
  --lacks "drain-slower: not draining" --lacks "drain-slower: not compared"

# The nodes sinfo lists: a node of two partitions is one node; a partition
# named is asked for by its name.
drain "a node of two partitions counted once" --states "n3+" \
  --options "--since $since --drain --most-share 20" --status 3 \
  --drained "nodename=n7|state=drain|reason=$n7" \
  --says "drain-slower: 8 nodes, at most 20 % drained at once"
drain "the partition named" --options "--since $since --drain --most-share 20 --partition bench" \
  --status 3 --drained "nodename=n7|state=drain|reason=complex32dynamic: 0.75 [0.70, 0.81] of 6 peers" \
  --says "drain-slower: 7 nodes, at most 20 % drained at once"
drain "a partition sinfo does not know" --options "--since $since --drain --partition other" \
  --status 2 --says "drain-slower: sinfo could not list partition other"

# Names any node can write, a series' machine name and a file's name,
# holding a quote and a line end and then a row of the plan's that would
# drain n1: n2's series is left out, n7 is drained of its 6 other peers,
# and the row reaches neither scontrol nor the start of a line.
forged='n1,idle,drain,slower,7,0.5,0.4,0.6,forged'
drain "forged names" --name "n2=n2\\\"\\n$forged" --file $'n3.json"\n'"$forged.json" \
  --options "--since $since --drain --most-share 20" --status 3 \
  --drained "nodename=n7|state=drain|reason=complex32dynamic: 0.75 [0.70, 0.81] of 6 peers" \
  --says "drain-slower: not compared: n2: no series vouched for: its n2.json" \
  --lacks "$forged" --lacks "scontrol update nodename=n1" --lacks "drain-slower: drained n1"

# Exit status 2: a wrong argument, a plan that fails, scontrol refusing.
usage="usage: drain-slower.sh RESULTS --since TIME [--drain]"
drain "no --since" --options "--drain" --status 2 \
  --says "drain-slower: --since TIME is needed, the benchmark job's start; $usage"
drain "--since without its time" --options "--drain --since" --status 2 \
  --says "drain-slower: --since needs a value"
drain "an unknown option" --options "--since $since --drian" --status 2 \
  --says "drain-slower: unknown option --drian"
drain "a share beyond 100 %" --options "--since $since --most-share 101" --status 2 \
  --says "drain-slower: --most-share must be a whole percentage from 0 to 100, not '101'"
drain "a second results folder" --options "--since $since $work/programs" --status 2 \
  --says "drain-slower: one results folder only, not also $work/programs"
drain "the plan fails: --since after now" --options "--since $after_now --drain" --status 2 \
  --says "complex32dynamic-stats: --since: $after_now lies after now" \
  --says "drain-slower: the plan of $results failed (exit status 2)"
drain "scontrol refuses" --refuse yes --options "--since $since --drain --most-share 20" \
  --status 2 --drained "nodename=n7|state=drain|reason=$n7" \
  --says "drain-slower: scontrol could not drain n7" --lacks "drain-slower: drained n7"

if ((failures_seen)); then
  echo "$failures_seen failures" >&2
  exit 1
fi
echo "drain-slower.sh: every case's commands, holds and status as expected"
