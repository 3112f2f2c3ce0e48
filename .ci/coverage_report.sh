#!/usr/bin/env bash
# The line and branch coverage of the programs' sources, src/, by what the
# coverage preset's tests ran: the totals, then every file of which the
# tests ran less than 70 % of the lines, least covered first. It fails
# nothing on a figure: a test that runs a line does not show that the line
# is right, and a threshold would ask for tests that run lines rather than
# tests that catch faults. The tests' own sources and bench/ are left out.
#
# Branches are those gcov counts less the ones only an exception takes
# (every call that may throw has one) and those the compiler proved never
# taken, which no test can reach.
#
# gcov adds each run's counts to the last: measure a new build, or delete
# the build's .gcda files before its tests run again.
#
# Usage: .ci/coverage_report.sh [BUILD]   (default build/coverage, after
#   cmake --workflow --preset coverage; docs/building.md says more)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/coverage}
build=${build%/}
summary=$build/coverage-summary.json

gcovr -j 4 --root . --filter 'src/' --exclude-throw-branches \
  --exclude-unreachable-branches --json-summary-pretty --output "$summary" \
  "$build"

python3 - "$summary" <<'REPORT'
import json, sys

summary = json.load(open(sys.argv[1]))
least_line_share = 70


# "94.8 % 5774/6089", in columns; a dash where there is nothing to count.
def share(covered, total):
    if not total:
        return f"{'-':>7} {'':11}"
    return f"{100 * covered / total:5.1f} % {f'{covered}/{total}':<11}"


for name, kind in ("lines", "line"), ("branches", "branch"):
    figure = share(summary[kind + "_covered"], summary[kind + "_total"])
    print(f"{name + ':':<10}{figure.strip()}")
low = sorted((file for file in summary["files"]
              if 100 * file["line_covered"]
              < least_line_share * file["line_total"]),
             key=lambda file: (file["line_covered"] / file["line_total"],
                               file["filename"]))
print(f"{len(low)} of the {len(summary['files'])} files of src/ under "
      f"{least_line_share} % of their lines:")
if low:
    print(f"  {'lines':>7} {'':11} {'branches':>7} {'':10} file")
for file in low:
    print(f"  {share(file['line_covered'], file['line_total'])} "
          f"{share(file['branch_covered'], file['branch_total'])} "
          f"{file['filename']}")
REPORT
