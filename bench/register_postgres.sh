#!/usr/bin/env bash
# The purchase register's benchmarks on PostgreSQL (one refresh over 20,000 documents of 200,000 lines, and
# the load driver: 32 workstations refreshing while one saves lines) on a private PostgreSQL 15 server that
# lives only for this run, then the embedded register against its bare SQLite loop. Extra arguments go to
# qo_bench (for instance --benchmark_filter=BM_PgRegisterLoad).
set -euo pipefail
. "$(dirname "$0")/../scripts/lib.sh"

ensure_packages "${QO_BUILD_PACKAGES[@]}" postgresql-15
build="$QO_ROOT/build-release"
build_tree "$build" Release qo_bench
export QT_QPA_PLATFORM=offscreen

# --- private PostgreSQL: own data folder and socket under a temporary folder, no TCP.
pgbin=/usr/lib/postgresql/15/bin
pgtmp=$(mktemp -d /tmp/qo-bench-pg.XXXXXX)
chmod 755 "$pgtmp"
me=$(id -un)
pguser=$me
run_pg() { "$@"; }
if [ "$(id -u)" -eq 0 ]; then
    pguser=qopgtest
    id "$pguser" >/dev/null 2>&1 || useradd --system --no-create-home --shell /usr/sbin/nologin "$pguser"
    chown "$pguser" "$pgtmp"
    run_pg() { runuser -u "$pguser" -- "$@"; }
fi
port=$(( 40000 + RANDOM % 20000 ))
stop_pg() { run_pg "$pgbin/pg_ctl" -D "$pgtmp/data" -m immediate stop >/dev/null 2>&1 || true; rm -rf "$pgtmp"; }
trap stop_pg EXIT
run_pg "$pgbin/initdb" -D "$pgtmp/data" -U "$pguser" --auth-local=peer -E UTF8 --locale=C.UTF-8 >/dev/null
cat > "$pgtmp/hba" <<HBA
local all $pguser peer
local all $me peer
HBA
run_pg cp "$pgtmp/hba" "$pgtmp/data/pg_hba.conf"
run_pg "$pgbin/pg_ctl" -D "$pgtmp/data" -l "$pgtmp/data/server.log" -w -t 60 \
    -o "-k $pgtmp -p $port -c listen_addresses= -c max_connections=100" start >/dev/null
if [ "$pguser" != "$me" ]; then
    run_pg "$pgbin/psql" -h "$pgtmp" -p "$port" -d postgres -qc "CREATE ROLE \"$me\" SUPERUSER LOGIN" >/dev/null
fi

echo "== PostgreSQL $("$pgbin/postgres" --version | awk '{print $3}'), $(nproc) cores: the p95 bound of the load run is $(awk "BEGIN {print 8 / $(nproc)}") s"
QO_BENCH_PG="$pgtmp:$port" "$build/bench/qo_bench" --benchmark_filter='BM_PgRegister' "$@"
echo "== The embedded register against its bare loop"
"$build/bench/qo_bench" --benchmark_filter='BM_Register(SelectBareSqlite|Refresh)$' "$@"
