#!/usr/bin/env bash
# A private MariaDB server for the tests: no system service, no TCP port.
#
#   scripts/mariadb-test-server.sh start DIR   starts it with its data folder and
#       socket in DIR (initialised on the first start), creates the database
#       `kelvane` and a user with a generated password, and prints the ODBC
#       connection string on its last line.
#   scripts/mariadb-test-server.sh stop DIR    stops it.
#
# The password is generated at the first start and kept in DIR/password,
# readable by its owner only.
set -euo pipefail

usage() { echo "usage: $0 start|stop DIR" >&2; exit 2; }
[ $# -eq 2 ] || usage
command="$1"
mkdir -p "$2"
dir="$(cd "$2" && pwd)"
data="$dir/data"
socket="$dir/mysqld.sock"
pidfile="$dir/mysqld.pid"
log="$dir/mysqld.log"
user="kelvane"

find_program() {
  for name in "$@"; do
    command -v "$name" 2>/dev/null && return 0
    [ -x "/usr/sbin/$name" ] && { echo "/usr/sbin/$name"; return 0; }
  done
  echo "$0: none of $* is installed (scripts/install-deps.sh installs mariadb-server)" >&2
  exit 1
}

running() { [ -f "$pidfile" ] && kill -0 "$(cat "$pidfile")" 2>/dev/null; }

# The install gives the user running it an account that logs in by its socket.
client() { "$(find_program mariadb mysql)" --no-defaults --protocol=socket --socket="$socket" -u"$(id -un)" "$@"; }

stop() {
  running || { rm -f "$pidfile"; return 0; }
  local pid
  pid="$(cat "$pidfile")"
  kill "$pid"
  for _ in $(seq 1 300); do
    kill -0 "$pid" 2>/dev/null || { rm -f "$pidfile"; return 0; }
    sleep 0.1
  done
  echo "$0: the server (pid $pid) did not stop within 30 seconds" >&2
  exit 1
}

start() {
  local server as_user=()
  server="$(find_program mariadbd mysqld)"
  # The server refuses to run as root unless told to.
  [ "$(id -u)" -ne 0 ] || as_user=(--user=root)
  if [ ! -d "$data/mysql" ]; then
    rm -rf "$data"
    mkdir -p "$data"
    "$(find_program mariadb-install-db mysql_install_db)" --no-defaults --datadir="$data" \
      --auth-root-authentication-method=socket --skip-test-db "${as_user[@]}" >"$dir/install.log" 2>&1 \
      || { cat "$dir/install.log" >&2; exit 1; }
  fi
  if ! running; then
    "$server" --no-defaults --datadir="$data" --socket="$socket" --pid-file="$pidfile" \
      --skip-networking --log-error="$log" --innodb-buffer-pool-size=32M \
      --character-set-server=utf8mb4 --collation-server=utf8mb4_unicode_ci "${as_user[@]}" \
      >/dev/null 2>&1 &
    for _ in $(seq 1 300); do
      [ -S "$socket" ] && client -e 'SELECT 1' >/dev/null 2>&1 && break
      sleep 0.1
    done
    client -e 'SELECT 1' >/dev/null 2>&1 || { echo "$0: the server did not start; see $log" >&2; tail -20 "$log" >&2; exit 1; }
  fi
  if [ ! -s "$dir/password" ]; then
    (umask 077; head -c 18 /dev/urandom | base64 | tr -d '/+=' >"$dir/password")
  fi
  local password
  password="$(cat "$dir/password")"
  client <<SQL
CREATE DATABASE IF NOT EXISTS kelvane CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci;
CREATE USER IF NOT EXISTS '$user'@'localhost' IDENTIFIED BY '$password';
ALTER USER '$user'@'localhost' IDENTIFIED BY '$password';
GRANT ALL PRIVILEGES ON kelvane.* TO '$user'@'localhost';
GRANT ALL PRIVILEGES ON \`kelvane\\_%\`.* TO '$user'@'localhost';
SQL
  echo "DRIVER={MariaDB Unicode};SERVER=localhost;SOCKET=$socket;DATABASE=kelvane;UID=$user;PWD=$password"
}

case "$command" in
  start) start ;;
  stop) stop ;;
  *) usage ;;
esac
