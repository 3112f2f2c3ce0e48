#!/usr/bin/env bash
# Builds the package complex32dynamic-fleet and this build's own Debian
# package, reads the fleet package's control data and contents, runs lintian
# on it and checks its archives against their checksums; then unpacks the
# packages into scratch roots (dpkg -x: the system's packages are untouched)
# and runs the fleet's playbook as it lies there, with the real
# ansible-playbook over ssh to an sshd of the test's own on 127.0.0.1, as an
# administrator would after installing the packages: each layout's playbook
# must find, for an x86-64 and a 32-bit host, the archive it is meant to,
# or say where it looked, without a warning; and the installed one must
# bring back a series from the x86-64 host.
# Usage: fleet_package_test.sh CPACK FLEET_CONFIG CONFIG X64_BUILD LINTIAN
#   VERSION OUTPUT_DIR
set -euo pipefail
cpack=$1 fleet_config=$2 config=$3 x64_build=$4 lintian=$5 version=$6
scratch=$7
source_dir=$(cd "$(dirname "$0")/../.." && pwd)

source "$source_dir/tests/support/script_test.sh"
[[ -f $x64_build/CPackConfig.cmake ]] ||
  skip "no portable-x64 build in $x64_build, whose archive the package carries"

scratch=$(fresh_folder "$scratch")

"$cpack" --config "$fleet_config" -B "$scratch/fleet" >"$scratch/fleet.log" 2>&1 ||
  { cat "$scratch/fleet.log" >&2; exit 1; }
"$cpack" --config "$config" -G DEB -B "$scratch/main" >"$scratch/main.log" 2>&1 ||
  { cat "$scratch/main.log" >&2; exit 1; }
package=$scratch/fleet/complex32dynamic-fleet_${version}_all.deb
main=$(echo "$scratch"/main/complex32dynamic_"$version"_*.deb)
[[ -f $package && -f $main ]] ||
  { echo "cpack made no $package or no complex32dynamic package" >&2; exit 1; }

info=$(dpkg-deb --info "$package")
for field in "Package: complex32dynamic-fleet" "Architecture: all" \
  "Depends: complex32dynamic (= $version)"; do
  grep -qxF " $field" <<<"$info" || fail "the control data lacks \"$field\""
done

# The archives with their checksums beside the playbook, and the package's
# own documents: no other file, and none that the main package has.
files() { dpkg-deb --contents "$1" | awk '!/^d/ { print $NF }' | sort; }
fleet=usr/share/doc/complex32dynamic/examples/fleet
expected=$(printf './%s\n' usr/share/doc/complex32dynamic-fleet/{copyright,changelog.gz} \
  "$fleet"/archives/complex32dynamic-"$version"-linux-{x86_64,i386}.tar.gz{,.sha256} | sort)
[[ $(files "$package") == "$expected" ]] ||
  fail "the package holds $(files "$package"), expected $expected"
shared=$(comm -12 <(files "$package") <(files "$main"))
[[ -z $shared ]] || fail "both packages hold $shared"

# Debian's own checks: errors and warnings fail, information may stay.
findings=$("$lintian" -EI --pedantic "$package" 2>&1 || true)
! grep -qE '^[EW]: ' <<<"$findings" ||
  fail "lintian finds faults in $package:"$'\n'"$findings"

root=$scratch/root bare=$scratch/bare checkout=$scratch/checkout
dpkg -x "$main" "$root"
dpkg -x "$package" "$root"
dpkg -x "$main" "$bare"
archives=$root/$fleet/archives
(cd "$archives" && sha256sum --quiet -c ./*.sha256) ||
  fail "the archives do not match their checksums"
for suffix in linux-x86_64 linux-i386; do
  name=complex32dynamic-$version-$suffix
  grep -qx "$name/bin/complex32dynamic-stats" <<<"$(tar -tzf "$archives/$name.tar.gz")" ||
    fail "$name.tar.gz holds no $name/bin/complex32dynamic-stats"
done
# A checkout that has built the x86-64 archive alone.
mkdir -p "$checkout/build/portable-x64"
cp -R "$source_dir/fleet" "$checkout/"
cp "$archives"/complex32dynamic-"$version"-linux-x86_64.tar.gz* \
  "$checkout/build/portable-x64/"

((failures == 0)) || { echo "$failures failures" >&2; exit 1; }

# shellcheck source=tests/fleet/scratch_sshd.sh
source "$source_dir/tests/fleet/scratch_sshd.sh"
reason=$(scratch_sshd_missing)
[[ -z $reason ]] || skip "the playbook is not run: $reason"
command -v ansible-playbook >/dev/null ||
  skip "the playbook is not run: no ansible-playbook (Debian's ansible-core)"
start_scratch_sshd "$scratch"
use_scratch_ansible_files "$scratch"
export ANSIBLE_CALLBACK_PLUGINS=$source_dir/tests/fleet/callback_plugins
export ANSIBLE_CALLBACKS_ENABLED=host_ends

# Two aliases of this machine: x86 is taken for a 32-bit host, whose
# archive it finds but cannot run here.
mkdir -p "$scratch/hosts"
cat >"$scratch/inventory.ini" <<INVENTORY
x64 ansible_host=127.0.0.1
x86 ansible_host=127.0.0.1 complex32dynamic_architecture=i686

[all:vars]
ansible_port=$ssh_port
ansible_user=$(id -un)
ansible_ssh_private_key_file=$scratch/client_key
ansible_ssh_common_args='$ssh_options'
ansible_python_interpreter=auto_silent
complex32dynamic_temporary=$scratch/hosts
complex32dynamic_runs=1
complex32dynamic_warmup=0
INVENTORY

# Runs the playbook PLAYBOOK with the arguments that follow, as typed from
# the scratch folder; how each host ended goes to $scratch/$name.json, the
# screen to $scratch/$name.log, its status to $status.
play() {
  local name=$1 playbook=$2
  shift 2
  status=0
  (cd "$scratch" && HOST_ENDS=$scratch/$name.json \
    ansible-playbook -i inventory.ini "$playbook" "$@") \
    >"$scratch/$name.log" 2>&1 || status=$?
  ! grep -q 'WARNING\|Traceback' "$scratch/$name.log" ||
    fail "$name: $(grep -A2 'WARNING\|Traceback' "$scratch/$name.log")"
}

# Checks that HOST ended as EXPECTED, after the play NAME: "ok"; "archive
# PATH", ok with that archive chosen (the play ran with -v); "failed TEXT",
# failed with TEXT in its message; or "-", whatever it did.
expect() {
  local name=$1 host=$2 expected=$3 end
  end=$(python3 - "$scratch/$name.json" "$host" <<'END'
import json, sys
end = json.load(open(sys.argv[1])).get(sys.argv[2], {"end": "absent"})
print(" ".join([end["end"], end.get("message", "")]).rstrip())
END
)
  case $expected in
  ok) [[ $end == ok ]] || fail "$name: $host did not end well: $end" ;;
  archive\ *)
    if [[ $end != ok ]] || ! grep -qF "ok: [$host] => {\"ansible_facts\": \
{\"complex32dynamic_archive\": \"${expected#archive }\"" "$scratch/$name.log"; then
      fail "$name: $host did not take ${expected#archive }: $end"
    fi
    ;;
  failed\ *)
    [[ $end == "failed "*"${expected#failed }"* ]] ||
      fail "$name: $host did not fail with \"${expected#failed }\": $end"
    ;;
  esac
}

# What each layout's playbook finds for each host, checked before anything
# is measured (--tags preflight): the packages installed; the main package
# alone, whose play stops before any host is touched; a checkout.
examples=usr/share/doc/complex32dynamic/examples
while IFS='|' read -r name playbook x64 x86; do
  play "$name" "$playbook" --tags preflight -v
  if [[ $x64$x86 == *failed* ]]; then
    ((status != 0)) || fail "$name: ansible-playbook succeeded"
  else
    ((status == 0)) || fail "$name: ansible-playbook ended with $status"
  fi
  expect "$name" x64 "$x64"
  expect "$name" x86 "$x86"
done <<CASES
installed|$root/$fleet/benchmark.yml|archive $archives/complex32dynamic-$version-linux-x86_64.tar.gz|archive $archives/complex32dynamic-$version-linux-i386.tar.gz
main-package-alone|$bare/$fleet/benchmark.yml|failed no complex32dynamic-*-linux-*.tar.gz in $bare/$fleet/archives or $bare/$examples/build/portable-x64 or $bare/$examples/build/portable-x86: install the package complex32dynamic-fleet|-
checkout|$checkout/fleet/benchmark.yml|archive $checkout/build/portable-x64/complex32dynamic-$version-linux-x86_64.tar.gz|failed x86: no complex32dynamic-*-linux-i386.tar.gz with its .sha256 in $checkout/fleet/archives or $checkout/build/portable-x86;
CASES

# The installed playbook measures the x86-64 host and brings its series.
play run "$root/$fleet/benchmark.yml" --limit x64
expect run x64 ok
python3 - "$scratch/results" "$version" <<'CHECK' || fail "no series as expected"
import json, pathlib, sys
results, version = pathlib.Path(sys.argv[1]), sys.argv[2]
names = sorted(path.name for path in results.iterdir())
assert names == ["x64.json"], names
series = json.loads((results / "x64.json").read_text())
assert len(series["results"]) == 1, series["results"]
assert f"/complex32dynamic-{version}-linux-x86_64/bin/" in series["program"]["path"], \
    series["program"]
CHECK

((failures == 0)) || { echo "$failures failures" >&2; exit 1; }
echo "complex32dynamic-fleet installs beside the playbook, which finds and runs its archives"
