# shellcheck shell=bash
# What the tests written in bash share, sourced by each: a skip that ctest
# reports as one (their SKIP_REGULAR_EXPRESSION is "-- skipped: "), faults
# counted rather than ending the test at the first, so that one run names
# them all, and a scratch folder emptied for the run.

skip() {
  echo "-- skipped: $*"
  exit 0
}

failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

# Empties the folder, making it if need be, and prints its absolute path.
fresh_folder() {
  rm -rf -- "$1" && mkdir -p -- "$1" && (cd "$1" && pwd)
}
