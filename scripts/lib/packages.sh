# Installs, with apt-get, the packages that building and testing need and that
# this machine lacks, and the NC program checker's npm packages (pinned by its
# lock file) when they are missing. Installer output goes to stderr.
ensure_packages() {
  local wanted=(cmake ninja-build g++ clang libclang-rt-dev lld libgtest-dev libgmock-dev libbenchmark-dev libxml2-dev tcl8.6-dev libpolyclipping-dev pkg-config nodejs)
  local missing=() p
  for p in "${wanted[@]}"; do
    dpkg -s "$p" 2>/dev/null | grep -q '^Status: install ok installed' || missing+=("$p")
  done
  if ((${#missing[@]} > 0)); then
    echo "installing: ${missing[*]}" >&2
    apt_install "${missing[@]}"
  fi
  # Some builds of Node.js bring npm with them; Debian's is a package of its own.
  command -v npm >/dev/null 2>&1 || apt_install npm
}

apt_install() {
  local sudo=()
  [[ $(id -u) -eq 0 ]] || sudo=(sudo)
  "${sudo[@]}" apt-get update >&2
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "$@" >&2
}

# The NC program checker (tests/nc_check): its npm packages as its lock file
# pins them, installed with `npm ci` when they are missing or older than the
# lock file.
ensure_nc_checker() {
  local dir="$1/tests/nc_check"
  if [[ -f "$dir/node_modules/.package-lock.json" && ! "$dir/package-lock.json" -nt "$dir/node_modules/.package-lock.json" ]]; then
    return 0
  fi
  echo "installing the NC program checker's packages (npm ci in tests/nc_check)" >&2
  (cd "$dir" && npm ci --no-audit --no-fund >&2)
}
