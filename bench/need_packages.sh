# Sourced by the scripts that prepare the benchmarks' data: `need_packages pkg…` installs the
# Debian packages that are missing, or says how to when not run as root (and stops the script).
need_packages() {
    local missing="" pkg
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'ok installed' ||
            missing="$missing $pkg"
    done
    [ -n "$missing" ] || return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "Нужны пакеты:$missing. Установите их от имени root:" >&2
        echo "apt-get install -y$missing" >&2
        exit 1
    fi
    apt-get install -y $missing
}
