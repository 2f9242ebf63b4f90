#!/usr/bin/env bash
# Installs, with apt-get and only when missing, what building and testing need.
# Usage: setup.sh [PACKAGE...]   (extra Debian packages wanted by the caller)
set -euo pipefail
wanted=(cmake g++ make libgtest-dev libgmp-dev "$@")
missing=()
for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "installing: ${missing[*]}"
    sudo=""
    [ "$(id -u)" = 0 ] || sudo=sudo
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
fi
