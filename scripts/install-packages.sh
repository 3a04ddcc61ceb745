#!/usr/bin/env bash
# Installs the Debian 12 packages the build and the tests need (skipped when all are present).
set -euo pipefail

packages=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-base-dev-tools
          libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev
          fonts-dejavu-core python3 poppler-utils
          libgsf-1-dev libfreexl-dev mdbtools-dev libglib2.0-dev libshp-dev
          libqt6sql6-sqlite libqt6sql6-odbc sqlite3 libsqliteodbc)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get -o DPkg::Lock::Timeout=600 update -qq
$sudo apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
