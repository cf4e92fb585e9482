# Shared by scripts/run and scripts/test: installing missing Debian packages and building.

QO_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Packages every build needs.
QO_BUILD_PACKAGES=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite
    libqt6sql6-psql libsqlite3-dev libpq-dev libboost-dev libgtest-dev libgmock-dev libbenchmark-dev
    libxlsxwriter-dev libxml2-dev libxcb1-dev libfreexl-dev libminizip-dev mdbtools-dev
    libshp-dev fonts-dejavu-core fonts-liberation xdg-utils)

# What the windows' tests on a real display need: a virtual X server, a small window manager and the
# tools that find and close windows as a user would.
QO_DISPLAY_PACKAGES=(xvfb openbox xdotool wmctrl x11-utils)

as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    elif command -v sudo >/dev/null 2>&1; then
        sudo "$@"
    else
        echo "Need root rights to run: $*" >&2
        return 1
    fi
}

# ensure_packages pkg...: installs, through apt-get, only the packages that are not installed yet.
ensure_packages() {
    local missing=()
    local p
    for p in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$p")
        fi
    done
    if [ ${#missing[@]} -gt 0 ]; then
        echo "Installing: ${missing[*]}"
        as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
        as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
    fi
}

# build_tree dir type [target...]: configures and builds the given targets (default: everything).
build_tree() {
    local dir=$1 type=$2
    shift 2
    cmake -S "$QO_ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" >/dev/null
    if [ $# -gt 0 ]; then
        cmake --build "$dir" --target "$@"
    else
        cmake --build "$dir"
    fi
}
