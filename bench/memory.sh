#!/usr/bin/env bash
# Peak memory (and time) of the author tool on big inputs: long key scripts,
# long waits, huge card texts, files of nothing but line ends, a huge
# progress.ini. `play` on the sample game stays under 100 MB for any of
# these scripts; files over the 64 MiB game-file limit are refused at once.
# Usage: bench/memory.sh [BUILD]   (default build; about 400 MB of files in
# the temporary folder while it runs)
set -euo pipefail
BUILD=$(cd "${1:-$(dirname "$0")/../build}" && pwd)
TOOL=$BUILD/vantorel-author
SAMPLE=$(cd "$(dirname "$0")/../assets/sample" && pwd)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"

# measure LABEL ARGS...: the tool's peak resident memory and elapsed time.
measure() {
  local label=$1
  shift
  local status=0
  /usr/bin/time -v "$TOOL" "$@" >/dev/null 2>time.txt || status=$?
  awk -v label="$label" -v status="$status" '
    /Maximum resident/ { rss = $6 }
    /Elapsed/ { elapsed = $8 }
    END { printf "%-44s %6d MB  %s  (exit %d)\n", label, rss / 1024, elapsed, status }' time.txt
}

repeat() { awk -v n="$1" -v word="$2" 'BEGIN { for (i = 0; i < n; i++) print word }'; }

cp -r "$SAMPLE" sample
repeat 2000000 Down >down.keys
echo "wait 10000000 wait 10000000" >wait.keys
mkdir tinymp3
head -c 1500 "$SAMPLE/theme.mp3" >tinymp3/t.mp3
printf 'Title=T\r\nMP3=t.mp3\r\nCard=A\r\nText=a\r\nOption1=o\r\nAction1=[Start]\r\n' >tinymp3/cards.txt
mkdir bigtext
{ printf 'Title=T\r\nCard=A\r\nText='; head -c 10000000 /dev/zero | tr '\0' x
  printf '\r\nOption1=o\r\nAction1=[Start]\r\n'; } >bigtext/cards.txt
{ echo Space Down; repeat 10 R; } >r10.keys
mkdir crs60 crs100
head -c 60000000 /dev/zero | tr '\0' '\r' >crs60/cards.txt
head -c 100000000 /dev/zero | tr '\0' '\r' >crs100/cards.txt
cp -r "$SAMPLE" progress
head -c 200000000 /dev/zero | tr '\0' '\n' >progress/progress.ini

measure "play sample, 2 million Down" play sample --keys down.keys
measure "play 1.5 KB MP3, wait 10000000 twice" play tinymp3 --keys wait.keys
measure "play 10 MB card text, 10 R" play bigtext --keys r10.keys
measure "play sample, 200 MB progress.ini" play progress
for size in 60 100; do
  for command in check play randomtest; do
    measure "$command, $size MB of CRs" "$command" "crs$size"
  done
  measure "compile, $size MB of CRs" compile "crs$size" --runtime "$TOOL" --output "$WORK/out.exe"
done
