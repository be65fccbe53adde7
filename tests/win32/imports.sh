# The Windows program imports only DLLs that every Windows has: linked
# statically, it needs nothing installed beside it.
# Usage: imports.sh PROGRAM.exe
set -euo pipefail
exe=$1
system=" KERNEL32.dll USER32.dll GDI32.dll msvcrt.dll ole32.dll OLEAUT32.dll DSOUND.dll WINMM.dll
  ADVAPI32.dll SHELL32.dll "
dlls=$(x86_64-w64-mingw32-objdump -p "$exe" | awk '/DLL Name:/ {print $3}')
[ -n "$dlls" ] || { echo "FAIL: no import table read from $exe"; exit 1; }
bad=0
for dll in $dlls; do
  # Names of DLLs are compared without regard to case, as Windows does.
  if ! grep -qi " $dll " <<<"$system"; then
    echo "FAIL: $exe imports $dll"
    bad=1
  fi
done
grep -qi kernel32 <<<"$dlls" || { echo "FAIL: KERNEL32.dll missing from the imports: $dlls"; exit 1; }
[ $bad -eq 0 ] && echo "imports: $(echo $dlls)"
exit $bad
