#!/usr/bin/env bash
# Installs the Debian package on this machine and uses it as a user would, then
# removes it and checks nothing of it is left:
#   1. dpkg -i; systemd-analyze verify --user on the installed unit
#   2. /usr/bin/orvane --headless --pair as a throwaway user with a fresh home: a
#      loopback client pairs with the printed code and runs a tile
#   3. the windowed desktop and the phone side (offscreen): the autostart entry names
#      /usr/bin/orvane, and every QML module they load comes from a package Depends bring
#   4. the user service: systemctl --user enable --now orvane-headless in a user
#      manager of that user; the client comes back with its token and runs the tile;
#      a second desktop on the same configuration is refused
#   5. dpkg -r, then dpkg -P: no file the package listed is left, the user's
#      configuration is
# Needs root (it installs a package and makes a user); skips, saying so, otherwise.
# Everything it changes is put back when it ends, however it ends.
# Usage: package-test.sh [package.deb | build folder] (default build-package)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
arg=${1:-build-package}
if [ -d "$arg" ]; then
  debs=("$arg"/orvane_*.deb)
  deb=$(realpath "${debs[0]}")
else
  deb=$(realpath "$arg")
fi

say() { echo "package-test: $*"; }
if [ "$(id -u)" -ne 0 ]; then
  say "skipped: installs a package and makes a throwaway user, so it needs root (CI runs it as root)"
  exit 0
fi
[ -f "$deb" ] || { say "FAIL: no package at $arg (make package builds it)"; exit 1; }
if dpkg-query -W -f='${Status}' orvane 2>/dev/null | grep -q "installed"; then
  say "skipped: orvane $(dpkg-query -W -f='${Version}' orvane) is installed on this machine; the test installs and removes its own copy and leaves yours alone"
  exit 0
fi

version=$(dpkg-deb -f "$deb" Version)
upstream=${version%-*}
tmp=$(mktemp -d /tmp/orvane-package-test.XXXXXX)
chmod 0755 "$tmp"
user=orvpkg$$
home=$tmp/home
runtime=$tmp/runtime
# Discovery stays on loopback and on a port of its own.
export ORVANE_BROADCAST_ADDR=127.255.255.255
export ORVANE_DISCOVERY_PORT=$((40000 + $$ % 20000))
pids=()
manager_pid=
cgroups=()
installed=no
linger=no
status=0

cleanup() {
  set +e
  for pid in "${pids[@]}"; do
    kill -TERM "$pid" 2>/dev/null
  done
  for pid in "${pids[@]}"; do
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$pid" 2>/dev/null
  done
  if [ -n "$manager_pid" ]; then
    kill -TERM "$manager_pid" 2>/dev/null
    for _ in $(seq 100); do kill -0 "$manager_pid" 2>/dev/null || break; sleep 0.1; done
  fi
  # Whatever the user manager started and left: our own processes, by id.
  for cg in "${cgroups[@]}"; do
    find "$cg" -name cgroup.procs -exec cat {} + 2>/dev/null | while read -r pid; do kill -KILL "$pid"; done
    sleep 0.2
    find "$cg" -depth -type d -exec rmdir {} + 2>/dev/null
  done
  if [ "$linger" = yes ]; then
    loginctl disable-linger "$user"
    loginctl terminate-user "$user" 2>/dev/null
    for _ in $(seq 50); do pgrep -u "$user" >/dev/null || break; sleep 0.2; done
  fi
  if [ "$installed" = yes ] && dpkg-query -W -f='${Status}' orvane 2>/dev/null | grep -q installed; then
    dpkg_locked -P orvane >/dev/null
  fi
  id "$user" >/dev/null 2>&1 && userdel "$user"
  getent group "$user" >/dev/null && groupdel "$user"
  rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

fail() {
  say "FAIL: $*"
  status=1
}

# dpkg, waiting while another apt or dpkg holds the lock.
dpkg_locked() {
  local out
  for _ in $(seq 90); do
    if out=$(dpkg "$@" 2>&1); then
      echo "$out"
      return 0
    fi
    if ! grep -q "lock" <<<"$out"; then
      echo "$out" >&2
      return 1
    fi
    sleep 2
  done
  echo "$out" >&2
  return 1
}

# Waits up to $1 seconds for the command after it to succeed.
wait_for() {
  local limit=$1
  shift
  for _ in $(seq $((limit * 10))); do
    if "$@"; then return 0; fi
    sleep 0.1
  done
  return 1
}

# The one TCP port a process listens on (from /proc, as no journal may run here).
listening_port() {
  /usr/bin/python3 - "$1" <<'EOF'
import os, sys
pid = sys.argv[1]
inodes = set()
for fd in os.listdir("/proc/%s/fd" % pid):
    try:
        target = os.readlink("/proc/%s/fd/%s" % (pid, fd))
    except OSError:
        continue
    if target.startswith("socket:["):
        inodes.add(target[8:-1])
ports = set()
for table in ("tcp", "tcp6"):
    with open("/proc/%s/net/%s" % (pid, table)) as f:
        for line in f.readlines()[1:]:
            fields = line.split()
            if fields[3] == "0A" and fields[9] in inodes:
                ports.add(int(fields[1].split(":")[1], 16))
# The link port is the one that is not the screen stream's (served only while sharing).
print(min(ports) if ports else "")
EOF
}

# ---- 1. install ----
say "installing $(basename "$deb")"
dpkg_locked -i "$deb" >/dev/null || { say "FAIL: dpkg -i (the dependencies come from scripts/install-deps)"; exit 1; }
installed=yes
mapfile -t package_files < <(dpkg -L orvane)
[ "$(/usr/bin/orvane --version)" = "orvane $upstream" ] || fail "/usr/bin/orvane --version is not orvane $upstream"
mkdir -m 0700 "$tmp/root-runtime"
if out=$(XDG_RUNTIME_DIR=$tmp/root-runtime systemd-analyze verify --user /usr/lib/systemd/user/orvane-headless.service 2>&1) \
  && [ -z "$out" ]; then
  say "ok: systemd-analyze verify --user orvane-headless.service (installed: program and manual found)"
else
  fail "systemd-analyze verify: $out"
fi

useradd --home-dir "$home" --create-home --shell /bin/sh --user-group "$user"
uid=$(id -u "$user")
gid=$(id -g "$user")
mkdir -m 0700 "$runtime"
chown "$user:$user" "$runtime"
as_user() {
  setpriv --reuid="$uid" --regid="$gid" --init-groups env -i HOME="$home" USER="$user" LOGNAME="$user" \
    PATH=/usr/bin:/bin LANG=C.UTF-8 XDG_RUNTIME_DIR="$runtime" \
    ORVANE_BROADCAST_ADDR="$ORVANE_BROADCAST_ADDR" ORVANE_DISCOVERY_PORT="$ORVANE_DISCOVERY_PORT" "$@"
}
# spawn NAME COMMAND...: as_user in the background, output in $tmp/NAME.out and .err;
# the process id (setpriv and env exec into the program) in $spawned.
spawn() {
  local name=$1
  shift
  # setpriv itself, not as_user: a function in the background is a subshell of its own.
  setpriv --reuid="$uid" --regid="$gid" --init-groups env -i HOME="$home" USER="$user" LOGNAME="$user" \
    PATH=/usr/bin:/bin LANG=C.UTF-8 XDG_RUNTIME_DIR="$runtime" \
    ORVANE_BROADCAST_ADDR="$ORVANE_BROADCAST_ADDR" ORVANE_DISCOVERY_PORT="$ORVANE_DISCOVERY_PORT" "$@" \
    </dev/null >"$tmp/$name.out" 2>"$tmp/$name.err" &
  spawned=$!
  pids+=("$spawned")
}

# A deck with one tile that tells who runs it and where home is.
as_user mkdir -p "$home/.config/orvane"
as_user /usr/bin/python3 -c '
import json, sys
tile = {"id": "tile_who", "label": "Who", "icon": "terminal", "color": "ink", "actionType": "shell",
        "actionConfig": {"command": "echo \"$(id -un) $HOME\""}, "position": 0}
deck = {"id": "deck_pkg", "name": "Package", "icon": "grid", "tiles": [tile]}
doc = {"decks": [deck], "activeDeckId": "deck_pkg", "settings": {"macName": "Packaged"}}
with open(sys.argv[1], "w") as f:
    json.dump({"orvane.v1": json.dumps(doc)}, f)
' "$home/.config/orvane/preferences.json"
expected_who="$user $home"

check_run() { # client output file, what it was
  local result
  result=$(sed -n 's/^{"result": \(.*\)}$/\1/p' "$1")
  if [[ "$result" == *"\"status\": \"success\""*"\"message\": \"$expected_who\""* ]]; then
    say "ok: $2: the tile ran as $user with HOME=$home"
  else
    fail "$2: the tile's result was: ${result:-none} $(cat "$1")"
  fi
}

# ---- 2. the headless desktop at the command line ----
spawn headless /usr/bin/orvane --headless --pair --port 0
headless=$spawned
if wait_for 20 grep -q "Pairing code: [0-9]\{6\}" "$tmp/headless.out" && wait_for 10 grep -q "Link server listening on port" "$tmp/headless.err"; then
  port=$(sed -n 's/.*Link server listening on port \([0-9]*\).*/\1/p' "$tmp/headless.err" | head -n1)
  code=$(sed -n 's/.*Pairing code: \([0-9]\{6\}\).*/\1/p' "$tmp/headless.out" | tail -n1)
  /usr/bin/python3 "$here/deck_client.py" --port "$port" --code "$code" --run tile_who >"$tmp/pair.json" || true
  check_run "$tmp/pair.json" "orvane --headless --pair, paired with code $code on port $port"
  token=$(sed -n 's/.*"token": "\([^"]*\)".*/\1/p' "$tmp/pair.json")
  [ "$(listening_port "$headless")" = "$port" ] || fail "listening_port finds $(listening_port "$headless"), not the link port $port"
  /usr/bin/python3 "$here/runtime_deps.py" "$headless" orvane || fail "the headless desktop loads what its Depends do not bring"
else
  fail "the headless desktop did not come up: $(cat "$tmp/headless.out" "$tmp/headless.err")"
fi
kill -TERM "$headless"
wait "$headless" || fail "the headless desktop did not end cleanly on SIGTERM"
token=${token:-}

# ---- 3. the windowed desktop and the phone side ----
spawn window env QT_QPA_PLATFORM=offscreen /usr/bin/orvane --port 0
window=$spawned
autostart=$home/.config/autostart/orvane.desktop
if wait_for 30 grep -q "Link server listening on port" "$tmp/window.err" && wait_for 10 test -f "$autostart"; then
  sleep 1 # the root view is up before the link server: its QML modules are loaded
  if grep -qx 'Exec="/usr/bin/orvane"' "$autostart" && grep -qx 'TryExec=/usr/bin/orvane' "$autostart"; then
    say "ok: the launch-at-login entry starts /usr/bin/orvane"
  else
    fail "the autostart entry does not name the installed program: $(cat "$autostart")"
  fi
  /usr/bin/python3 "$here/runtime_deps.py" "$window" orvane || fail "the windowed desktop loads what its Depends do not bring"
else
  fail "the windowed desktop did not come up: $(cat "$tmp/window.err")"
fi
kill -TERM "$window"
wait "$window" || fail "the windowed desktop did not end cleanly on SIGTERM"

spawn phone env QT_QPA_PLATFORM=offscreen /usr/bin/orvane --phone
phone=$spawned
sleep 4
if kill -0 "$phone" 2>/dev/null; then
  /usr/bin/python3 "$here/runtime_deps.py" "$phone" orvane || fail "the phone side loads what its Depends do not bring"
  kill -TERM "$phone"
  wait "$phone" || fail "the phone side did not end cleanly on SIGTERM"
else
  fail "the phone side ended at once: $(cat "$tmp/phone.err")"
fi

# ---- 4. the user service ----
# A user manager for the throwaway user: the real one through lingering where
# systemd runs the machine; else one of its own in a private mount namespace (it
# only starts where /run/systemd/system exists), on a cgroup delegated to the user.
start_private_manager() {
  [ -d /run/systemd ] || return 1
  local dirs=()
  if [ -f /sys/fs/cgroup/cgroup.controllers ]; then
    dirs=(/sys/fs/cgroup)
  else
    [ -d /sys/fs/cgroup/systemd ] || return 1
    dirs=(/sys/fs/cgroup/systemd)
    [ -d /sys/fs/cgroup/unified ] && dirs+=(/sys/fs/cgroup/unified)
  fi
  local join=""
  for d in "${dirs[@]}"; do
    mkdir "$d/$user" || return 1
    cgroups+=("$d/$user")
    chown -R "$user:$user" "$d/$user"
    join+="echo \$\$ > $d/$user/cgroup.procs && "
  done
  unshare --mount --propagation private sh -c "mount -t tmpfs tmpfs /run/systemd && mkdir /run/systemd/system && $join \
    exec setpriv --reuid=$uid --regid=$gid --init-groups env -i HOME=$home USER=$user LOGNAME=$user \
      PATH=/usr/bin:/bin LANG=C.UTF-8 XDG_RUNTIME_DIR=$runtime /lib/systemd/systemd --user" \
    >"$tmp/manager.log" 2>&1 &
  manager_pid=$!
  wait_for 20 test -S "$runtime/systemd/private" || return 1
  user_ctl() { nsenter -t "$manager_pid" -m -- setpriv --reuid="$uid" --regid="$gid" --init-groups env -i HOME="$home" \
    PATH=/usr/bin:/bin XDG_RUNTIME_DIR="$runtime" ORVANE_BROADCAST_ADDR="$ORVANE_BROADCAST_ADDR" \
    ORVANE_DISCOVERY_PORT="$ORVANE_DISCOVERY_PORT" "$@"; }
  say "no systemd runs this machine (PID 1 is $(ps -p 1 -o comm=)): started a user manager of $user's own for the service"
}
start_lingering_manager() {
  [ "$(ps -p 1 -o comm=)" = systemd ] && [ -d /run/systemd/system ] || return 1
  loginctl enable-linger "$user" || return 1
  linger=yes
  runtime=/run/user/$uid
  wait_for 30 test -S "$runtime/systemd/private" || return 1
  user_ctl() { setpriv --reuid="$uid" --regid="$gid" --init-groups env -i HOME="$home" PATH=/usr/bin:/bin \
    XDG_RUNTIME_DIR="$runtime" ORVANE_BROADCAST_ADDR="$ORVANE_BROADCAST_ADDR" \
    ORVANE_DISCOVERY_PORT="$ORVANE_DISCOVERY_PORT" "$@"; }
  say "user manager of $user started through loginctl enable-linger"
}

service_pid=
if start_lingering_manager || start_private_manager; then
  # How a session hands the service its variables (DISPLAY, WAYLAND_DISPLAY, ...):
  # here the discovery ones, so that it too stays on loopback.
  user_ctl systemctl --user import-environment ORVANE_BROADCAST_ADDR ORVANE_DISCOVERY_PORT
  if user_ctl systemctl --user enable --now orvane-headless.service 2>"$tmp/enable.err"; then
    main_pid() { user_ctl systemctl --user show -p MainPID --value orvane-headless.service; }
    has_port() { service_pid=$(main_pid) && [ "$service_pid" != 0 ] && [ -n "$(listening_port "$service_pid" 2>/dev/null)" ]; }
    if wait_for 30 has_port; then
      say "ok: systemctl --user enable --now orvane-headless: running as process $service_pid"
      user_ctl systemd-analyze --user security orvane-headless.service 2>/dev/null | tail -n1 | sed 's/^/package-test: the unit'"'"'s exposure (systemd-analyze security): /' || true
    else
      fail "the service did not come up: $(user_ctl systemctl --user status --no-pager orvane-headless.service 2>&1)"
      service_pid=
    fi
  else
    fail "systemctl --user enable --now orvane-headless: $(cat "$tmp/enable.err")"
  fi
else
  # The unit's own command line, as the unit would run it.
  exec_line=$(sed -n 's/^ExecStart=//p' /usr/lib/systemd/user/orvane-headless.service)
  say "no user manager can run here (PID 1 is $(ps -p 1 -o comm=)): running the unit's ExecStart ($exec_line) as $user"
  # shellcheck disable=SC2086 # the command line's words
  spawn service $exec_line
  service_pid=$spawned
  wait_for 20 grep -q "Link server listening on port" "$tmp/service.err" || { fail "ExecStart did not come up"; service_pid=; }
fi

if [ -n "$service_pid" ]; then
  port=$(listening_port "$service_pid")
  /usr/bin/python3 "$here/deck_client.py" --port "$port" --token "$token" --run tile_who >"$tmp/resume.json" || true
  check_run "$tmp/resume.json" "the service on port $port, with the token from the command-line pairing (one configuration)"

  # The windowed or command-line desktop on the same configuration does not also serve.
  set +e
  as_user env QT_QPA_PLATFORM=offscreen /usr/bin/orvane --headless --port 0 </dev/null >"$tmp/second.out" 2>"$tmp/second.err"
  second=$?
  set -e
  if [ "$second" -eq 3 ] && grep -q "Another Orvane desktop (process $service_pid) already uses the configuration in $home/.config/orvane" "$tmp/second.err"; then
    say "ok: a second desktop on the configuration the service uses ends with status 3: $(head -n1 "$tmp/second.err")"
  else
    fail "a second desktop beside the service: status $second, $(cat "$tmp/second.err")"
  fi

  if [ -n "$manager_pid" ] || [ "$linger" = yes ]; then
    user_ctl systemctl --user disable --now orvane-headless.service 2>/dev/null
    wait_for 10 sh -c "! kill -0 $service_pid 2>/dev/null" && say "ok: systemctl --user disable --now stopped it" \
      || fail "the service's process $service_pid outlived systemctl --user stop"
  else
    kill -TERM "$service_pid"
    wait "$service_pid" || fail "the ExecStart line did not end cleanly on SIGTERM"
  fi
fi

# ---- 5. remove, then purge ----
dpkg_locked -r orvane >/dev/null || fail "dpkg -r orvane"
left=()
for f in "${package_files[@]}"; do
  if [ -e "$f" ] && [ ! -d "$f" ]; then left+=("$f"); fi
done
[ "${#left[@]}" -eq 0 ] && say "ok: dpkg -r removed all ${#package_files[@]} paths' files" || fail "dpkg -r left: ${left[*]}"
for d in /usr/share/doc/orvane; do
  [ -e "$d" ] && fail "dpkg -r left $d"
done
dpkg_locked -P orvane >/dev/null || fail "dpkg -P orvane"
if dpkg-query -W -f='${Status}' orvane 2>/dev/null | grep -q .; then
  fail "dpkg still knows orvane: $(dpkg-query -W -f='${Status}' orvane)"
else
  say "ok: dpkg -P purged it"
fi
installed=no
[ -f "$home/.config/orvane/preferences.json" ] && [ -f "$autostart" ] \
  && say "ok: the user's configuration and autostart entry are left alone" \
  || fail "removing the package touched the user's configuration"

if [ "$status" -eq 0 ]; then
  say "passed"
fi
exit "$status"
