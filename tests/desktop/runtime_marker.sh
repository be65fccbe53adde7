# The packaged runtime and its copy dd.dat never hold the marker of a game
# section: every game compiled from them would load the bytes after it.
source "$(dirname "$0")/common.sh"
marker='*CO''DE*'
for name in vantorel dd.dat; do
  [ "$(stat -c %s "$VT_DIST/$name")" -gt 10000 ] || fail "$name is missing or too small"
  if grep -qF -- "$marker" "$VT_DIST/$name"; then fail "$name holds the marker"; fi
done
echo "runtime_marker: ok"
