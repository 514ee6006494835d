#!/usr/bin/env bash
# Installs the built game into a scratch prefix, as a player's machine gets it, and plays a road
# from there: the installed programs must find their data in PREFIX/share/salon, not in the
# build or source tree. Usage: install_and_play.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$(cd "$1" && pwd) source=$(cd "$2" && pwd)
prefix=$(mktemp -d "${TMPDIR:-/tmp}/salon-install-XXXXXX")
trap 'rm -rf "$prefix"' EXIT
fail() { echo "install test: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null
for program in salon salon-sim; do
  [ -x "$prefix/bin/$program" ] || fail "bin/$program was not installed"
done
for file in levels.json decor.json mediation.json remote_config.json; do
  [ -f "$prefix/share/salon/$file" ] || fail "share/salon/$file was not installed"
done

# Both programs start from the prefix and say how to use them.
"$prefix/bin/salon" --help >/dev/null || fail "salon --help failed"
"$prefix/bin/salon-sim" --help >/dev/null || fail "salon-sim --help failed"

# A haircut level played to its end from the installed programs and data.
log="$prefix/road.log"
(cd "$prefix" && "$prefix/bin/salon-sim" --fresh --data-dir "$prefix/keep" \
  --script "$source/tests/scripts/play_haircut.sim") >"$log" 2>&1 || { cat "$log"; fail "the road failed"; }
grep -q "game data from $prefix/share/salon" "$log" || { cat "$log"; fail "the data did not come from the prefix"; }
# The simulated ad network reads the installed profile.
(cd "$prefix" && printf 'boot\nrun 5\n' | "$prefix/bin/salon-sim" --fresh --data-dir "$prefix/keep" --mediation sim) \
  >"$log" 2>&1 || { cat "$log"; fail "the start on the simulated network failed"; }
if grep -q "simulated ad network is off\|was refused" "$log"; then cat "$log"; fail "installed data was refused"; fi
echo "install test: played from $prefix"
