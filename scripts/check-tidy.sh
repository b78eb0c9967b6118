#!/usr/bin/env bash
# Runs clang-tidy with .clang-tidy (the bugprone and performance checks) over every source of the
# non-unity compile database (scripts/compile-db.sh), or with --changed [REF] over the sources changed
# against REF (default: the merge base with main), or over the named files. Any finding fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${MOWRACE_JOBS:-$(nproc 2>/dev/null || echo 2)}
bash scripts/compile-db.sh >/dev/null
db=${MOWRACE_COMPILE_DB_BUILD:-build/compdb}
files=()
if [ "${1:-}" = "--changed" ]; then
  ref=${2:-$(git merge-base HEAD main 2>/dev/null || echo HEAD)}
  while IFS= read -r f; do
    if [[ $f =~ \.cpp$ ]] && [ -f "$f" ]; then files+=("$PWD/$f"); fi
  done < <( (git diff --name-only --diff-filter=d "$ref"; git ls-files --others --exclude-standard) | sort -u)
  [ ${#files[@]} -gt 0 ] || { echo "check-tidy: no changed sources"; exit 0; }
elif [ $# -gt 0 ]; then
  for f in "$@"; do files+=("$(realpath "$f")"); done
fi
# run-clang-tidy takes regular expressions; an empty list means every file of the database.
patterns=()
for f in "${files[@]}"; do patterns+=("^$(printf '%s' "$f" | sed 's/[.[\*^$()+?{|]/\\&/g')\$"); done
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! run-clang-tidy -p "$db" -j "$jobs" -quiet "${patterns[@]}" >"$log" 2>&1 || grep -q "error: \|warning: " "$log"; then
  grep -E "(error|warning): " "$log" | grep -v "warnings generated" | sort -u >&2 || cat "$log" >&2
  echo "check-tidy: clang-tidy reports findings (see .clang-tidy for the checks)" >&2
  exit 1
fi
echo "check-tidy: clean (${#files[@]} files named; none means the whole database)"
