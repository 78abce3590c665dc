#!/usr/bin/env bash
# Installs the Debian 12 packages that building and testing Truvex needs,
# and any further packages named as arguments.
set -euo pipefail
packages=(cmake g++ make pkgconf libgtest-dev libbenchmark-dev poppler-utils
          qt6-base-dev libqt6opengl6-dev qt6-svg-dev libxlsxwriter-dev libminizip-dev python3-openpyxl nlohmann-json3-dev
          libglu1-mesa-dev libgl1-mesa-dri xvfb xauth xdotool fonts-dejavu-core
          pandoc weasyprint desktop-file-utils shared-mime-info dpkg-dev
          pybind11-dev python3-dev python3-numpy python3-pytest python3-pandas
          python3-scipy python3-distributed python3-openturns "$@")
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get update -qq
$sudo apt-get install -y --no-install-recommends -o DPkg::Lock::Timeout=300 "${missing[@]}"
