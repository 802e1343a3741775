#!/usr/bin/env bash
# Runs the tests of a build (build/ or $1) with a private MariaDB server, whose
# ODBC connection string the tests read from KELVANE_TEST_MARIADB. Further
# arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${1:-build}"
shift || true
server="$dir/mariadb-test"
trap 'scripts/mariadb-test-server.sh stop "$server" >/dev/null || true' EXIT
KELVANE_TEST_MARIADB="$(scripts/mariadb-test-server.sh start "$server" | tail -n 1)"
export KELVANE_TEST_MARIADB
ctest --test-dir "$dir" --output-on-failure -j2 "$@"
