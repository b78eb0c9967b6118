#!/usr/bin/env bash
# Checks that C++ sources follow .clang-format; changes nothing. Lists each file that drifts and fails.
#   scripts/check-format.sh                 every tracked source of the tree (what CI runs)
#   scripts/check-format.sh --changed [REF] only files changed against REF (default: the merge base
#                                           with main), committed or not
#   scripts/check-format.sh FILE...         just these files
# To fix a file: clang-format -i FILE.
set -euo pipefail
cd "$(dirname "$0")/.."
format=${CLANG_FORMAT:-clang-format}
command -v "$format" >/dev/null || { echo "check-format: $format not found (apt-get install clang-format)" >&2; exit 2; }

is_source() { [[ $1 =~ \.(cpp|h|hpp|cc)$ ]]; }
files=()
if [ "${1:-}" = "--changed" ]; then
  ref=${2:-$(git merge-base HEAD main 2>/dev/null || echo HEAD)}
  while IFS= read -r f; do
    if is_source "$f" && [ -f "$f" ]; then files+=("$f"); fi
  done < <( (git diff --name-only --diff-filter=d "$ref"; git ls-files --others --exclude-standard) | sort -u)
elif [ $# -gt 0 ]; then
  files=("$@")
else
  while IFS= read -r f; do files+=("$f"); done < <(git ls-files '*.cpp' '*.h' '*.hpp' '*.cc')
fi
if [ ${#files[@]} -eq 0 ]; then
  echo "check-format: no C++ files to check"
  exit 0
fi

# One clang-format per file (--dry-run -Werror fails on the first line it would change); the file's name
# is printed whole, so parallel runs cannot interleave it.
drift=$(printf '%s\0' "${files[@]}" | xargs -0 -P "$(nproc 2>/dev/null || echo 2)" -n 1 \
  sh -c '"$0" --dry-run -Werror --ferror-limit=1 "$1" >/dev/null 2>&1 || echo "$1"' "$format" | sort)
if [ -n "$drift" ]; then
  echo "check-format: $(wc -l <<<"$drift") of ${#files[@]} files differ from .clang-format:" >&2
  sed 's/^/  /' <<<"$drift" >&2
  echo "check-format: clang-format -i <file> fixes one" >&2
  exit 1
fi
echo "check-format: ${#files[@]} files follow .clang-format"
