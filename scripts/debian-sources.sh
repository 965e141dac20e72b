# shellcheck shell=sh
# Sourced by the Windows build scripts. Fetches Debian source packages through apt with a private
# list of source suites, so the system's apt configuration stays as it is. Only bookworm and
# bookworm-updates: the security suite's source files are not served here.
#   debian_sources WORKDIR LOG PACKAGE...   unpacks the packages' sources into WORKDIR/src

private_apt() {
    apt_dir=$1
    shift
    apt-get -q -o Dir::Etc::SourceList="$apt_dir/sources.list" -o Dir::Etc::SourceParts="$apt_dir/parts" \
        -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache" "$@"
}

debian_sources() {
    sources_work=$1 sources_log=$2
    shift 2
    sources_apt="$sources_work/apt"
    mkdir -p "$sources_apt/lists/partial" "$sources_apt/cache/archives/partial" "$sources_apt/parts" \
        "$sources_work/src"
    cat >"$sources_apt/sources.list" <<'LIST'
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm-updates main
LIST
    (cd "$sources_work/src" && private_apt "$sources_apt" update && private_apt "$sources_apt" source "$@") \
        >>"$sources_log" 2>&1
}
