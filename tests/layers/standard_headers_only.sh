# The layers written for every platform (base, ports, core) include only the
# C++ standard library: a library header in /usr/include would compile there
# without any include root, so this is checked on the sources.
# Usage: standard_headers_only.sh SOURCE_DIR
set -euo pipefail
src=$1/src
standard=" algorithm any array atomic barrier bit bitset cassert cctype cerrno cfenv cfloat
  charconv chrono cinttypes climits clocale cmath codecvt compare complex concepts
  condition_variable coroutine csetjmp csignal cstdarg cstddef cstdint cstdio cstdlib
  cstring ctime cuchar cwchar cwctype deque exception execution expected filesystem format
  forward_list fstream functional future initializer_list iomanip ios iosfwd iostream
  istream iterator latch limits list locale map memory memory_resource mutex new numbers
  numeric optional ostream queue random ranges ratio regex scoped_allocator semaphore set
  shared_mutex source_location span sstream stack stdexcept stop_token streambuf string
  string_view syncstream system_error thread tuple type_traits typeindex typeinfo
  unordered_map unordered_set utility valarray variant vector version "
standard=" $(echo $standard) "
bad=0
files=$(find "$src/base" "$src/app" "$src/gamefile" "$src/engine" "$src/ui" "$src/speech" \
  "$src/audio" -name '*.h' -o -name '*.cpp'; find "$src/platform" -maxdepth 1 -name '*.h' -o \
  -maxdepth 1 -name '*.cpp')
while IFS= read -r line; do
  header=${line#*<}
  header=${header%%>*}
  if [[ "$standard" != *" $header "* ]]; then
    echo "not a standard header: $line"
    bad=1
  fi
done < <(grep -H '^[[:space:]]*#[[:space:]]*include[[:space:]]*<' $files)
exit $bad
