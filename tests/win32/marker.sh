# The Windows runtime and its copy dd.dat never hold the marker of a game
# section: every game compiled from them would load the bytes after it.
# Usage: marker.sh DIST_DIR
set -euo pipefail
marker='*CO''DE*'
for name in vantorel.exe dd.dat; do
  file=$1/$name
  [ "$(stat -c %s "$file")" -gt 10000 ] || { echo "FAIL: $file is missing or too small"; exit 1; }
  if grep -qF -- "$marker" "$file"; then echo "FAIL: $file holds the marker"; exit 1; fi
done
cmp -s "$1/vantorel.exe" "$1/dd.dat" || { echo "FAIL: dd.dat is not a copy of vantorel.exe"; exit 1; }
echo "runtime_marker: ok"
