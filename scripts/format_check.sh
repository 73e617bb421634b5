#!/usr/bin/env bash
# Checks C++ sources against the repository's .clang-format, changing nothing.
#   scripts/format_check.sh BASE   checks the sources changed since BASE (git diff BASE...HEAD)
#   scripts/format_check.sh        checks every tracked source of the project
# Exit status: 0 when every checked file is clean, 1 when some are not (they are listed with the
# command that fixes them), 2 for a bad argument or a missing clang-format.
set -euo pipefail
cd "$(dirname "$0")/.."

CLANG_FORMAT="${CLANG_FORMAT:-clang-format-14}"
FOLDERS=(engine game content platform app tests bench tools)
# Code we did not write and code a tool writes keeps its own layout.
EXCLUDED='(^|/)(third_party|thirdparty|external|vendor|generated)/'

if ! command -v "$CLANG_FORMAT" >/dev/null; then
  echo "format_check: $CLANG_FORMAT not found; run scripts/setup.sh" >&2
  exit 2
fi
if [ $# -gt 1 ]; then
  echo "usage: scripts/format_check.sh [BASE]" >&2
  exit 2
fi

is_source() {
  case "$1" in
    *.cpp | *.cc | *.cxx | *.h | *.hpp | *.hh | *.inl | *.ipp) ;;
    *) return 1 ;;
  esac
  local folder
  for folder in "${FOLDERS[@]}"; do
    case "$1" in "$folder"/*) return 0 ;; esac
  done
  return 1
}

if [ $# -eq 1 ]; then
  if ! git rev-parse --verify --quiet "$1^{commit}" >/dev/null; then
    echo "format_check: '$1' is not a commit" >&2
    exit 2
  fi
  # Files deleted since BASE have nothing left to check.
  listed=$(git diff --name-only --diff-filter=d "$1...HEAD")
else
  listed=$(git ls-files -- "${FOLDERS[@]}")
fi

files=()
while IFS= read -r f; do
  [ -n "$f" ] || continue
  is_source "$f" || continue
  [[ "$f" =~ $EXCLUDED ]] && continue
  files+=("$f")
done <<<"$listed"

if [ ${#files[@]} -eq 0 ]; then
  echo "format_check: no C++ sources to check"
  exit 0
fi

unformatted=()
for f in "${files[@]}"; do
  "$CLANG_FORMAT" --dry-run --Werror "$f" >/dev/null 2>&1 || unformatted+=("$f")
done

if [ ${#unformatted[@]} -ne 0 ]; then
  echo "format_check: ${#unformatted[@]} of ${#files[@]} files differ from .clang-format:" >&2
  printf '  %s\n' "${unformatted[@]}" >&2
  echo "fix with: $CLANG_FORMAT -i ${unformatted[*]}" >&2
  exit 1
fi
echo "format_check: ${#files[@]} files clean"
