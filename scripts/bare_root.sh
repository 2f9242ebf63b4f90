#!/usr/bin/env bash
# The README's two commands on a bare Debian machine. mmdebstrap makes a root
# of this machine's Debian release holding the essential packages and apt
# alone; this clone's files are copied into /root/factpow there, and inside
# it, as its root user with an empty environment, the run command is fed the
# largest inputs, g++-multilib is installed (as a developer's native 32-bit
# builds need it), and then the test command runs, which must leave
# g++-multilib installed and working. Whatever the commands need, they must
# install themselves. Needs root and mmdebstrap (setup.sh installs it:
# `bash scripts/setup.sh program mmdebstrap`).
# Usage: bare_root.sh [DIR]
#   DIR holds the root (default build-bare/root): removed when all passed,
#   kept for a look when something failed. The clone's files are taken when
#   the script starts, so builds in the clone meanwhile do not leak in.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" = --inside ]; then
    # mmdebstrap's customize hook, with the root mounted (/proc, /sys, /dev).
    root=$2
    mkdir -p "$root/root/factpow"
    tar -x -C "$root/root/factpow" -f "$3"
    env_in=(HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin)
    [ -z "${FACTPOW_FUZZ_SECONDS:-}" ] || env_in+=(FACTPOW_FUZZ_SECONDS="$FACTPOW_FUZZ_SECONDS")
    chroot "$root" /usr/bin/env -i "${env_in[@]}" /bin/bash -euo pipefail -c '
        cd ~/factpow
        echo "=== bare root: the run command (at $SECONDS s)"
        printf "400 300 999999999999\n" | bash scripts/run.sh >~/run.out
        echo "=== bare root: g++-multilib installed (at $SECONDS s)"
        DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends --no-remove g++-multilib \
            </dev/null >/dev/null
        echo "=== bare root: the test command (at $SECONDS s)"
        bash scripts/test.sh
        dpkg-query -W -f="\${Status}" g++-multilib | grep -q "install ok installed" || {
            echo "bare root: the test command removed g++-multilib"; exit 1; }
        # <cerrno> reads /usr/include/asm, the link g++-multilib brings.
        printf "#include <cerrno>\nint main() { return errno; }\n" | g++ -m32 -x c++ - -o /tmp/m32
        /tmp/m32
        echo "bare root: g++-multilib still installed, and a -m32 build runs"'
    out=$root/root/run.out
    result=$(sed -n 2p "$out")
    [ "$result" = 163316836682 ] || {
        echo "bare root: the run printed '$result' on its second line, not 163316836682"; exit 1; }
    tail -n 1 "$out" | grep -Eq '^Elapse time is [0-9]+\.[0-9]{6} minutes \([0-9]+ cycles\)$' || {
        echo "bare root: the run's last line is '$(tail -n 1 "$out")'"; exit 1; }
    exit 0
fi

root=$(realpath -m "${1:-build-bare/root}")
[ "$(id -u)" = 0 ] || { echo "bare_root.sh: needs root (chroot and mounts)" >&2; exit 1; }
command -v mmdebstrap >/dev/null || { echo "bare_root.sh: needs mmdebstrap" >&2; exit 1; }
. /etc/os-release
# A root left by a run that was stopped may still have /dev or /proc mounted:
# removal stays on the root's own file system, and fails on such a mount.
rm -rf --one-file-system "$root"
mkdir -p "$(dirname "$root")"
# A fresh clone's work tree: the tracked files and the new ones not ignored.
files=$(dirname "$root")/clone.tar
git ls-files -z --cached --others --exclude-standard \
    | tar --null --ignore-failed-read -T - -c -f "$files"
mirror=http://deb.debian.org/debian
if mmdebstrap --mode=root --variant=apt \
    --customize-hook="bash '$PWD/scripts/bare_root.sh' --inside \"\$1\" '$files'" \
    "$VERSION_CODENAME" "$root" \
    "deb $mirror $VERSION_CODENAME main" \
    "deb $mirror $VERSION_CODENAME-updates main" \
    "deb http://deb.debian.org/debian-security $VERSION_CODENAME-security main"; then
    rm -rf --one-file-system "$root" "$files"
    echo "bare root: 1 passed, 0 failed"
else
    echo "bare root: 0 passed, 1 failed (the root is kept in $root)"
    exit 1
fi
